#pragma once
// The crossed charge balance of the items: a first-level plan (ledger accounts,
// cost centres or locations) and under each analytic code the codes of the other
// dimension that hold charges for it, with the charges before and within the
// period and their sum, for all branches and per branch. Internal: created by
// class name, driven by its panel, read through "nClientDataSet". Reads only.

#include "TnDMPowerParam.h"

#include <QDate>
#include <QString>

class TVexaDPGerarSaldoEncCtbGer : public TnDMPowerParamInterno
{
    Q_OBJECT
public:
    explicit TVexaDPGerarSaldoEncCtbGer(QObject *parent = nullptr);
    ~TVexaDPGerarSaldoEncCtbGer() override;

    void Executar() override;

private:
    struct TParams {
        qint64 pCodigoEmpresa = 0;
        QString pCodigoPatrimonio;
        QString pCodigoEstab;
        QString pContaCtb;
        QString pCodigoCentroCusto;
        QString pCodigoLocalFisico;
        QDate pDataInicial;
        QDate pDataFinal;
        int pRelacionarEstab = 0;
        bool pTotalizarSintetica = true;
        bool pListarContasMovimentoZero = false;
        int pTipoPlano = 1;
    } FParams;
};
