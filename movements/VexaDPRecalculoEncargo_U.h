#pragma once
// Charge recalculation: regenerates the monthly depreciation charges of the
// chosen assets of a company from a month on, in one transaction. Refused when
// a period from that month on is already posted; merged assets are never
// recalculated.

#include "TDPParam.h"
#include "TnDMPowerParam.h"

#include <QDate>
#include <memory>

struct TnParametro;

class TnProgresso;

class TVexaDPRecalculoEncargo : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPRecalculoEncargo(QObject *parent = nullptr);
    ~TVexaDPRecalculoEncargo() override;

    static const QList<TnParametro> &Parametros();
    struct TParams : TDPParam {
        qint64 pCodigoEmpresa = 0;
        QString pCodigoBem;
        QDate pPeriodoInicial;
        TParams();
    };

    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override;
    QString PegarVerificaSelecao() const override;
    void ValidarDado() override;
    void Executar() override;
    void DataModuleCreate() override;

    // The statement that selects the assets to recalculate.
    QString PegarSQLBens() const;

private:
    void CarregarInfoRecalculo();
    void ValidarPeriodoContabilizado();
    TnProgresso &Progresso();

    TParams FParams;
    std::unique_ptr<TnProgresso> FProgresso;
};
