#pragma once
// The transferred-assets reports ("Relação de Bens Transferidos"): the transfers
// of a period for one company, the origin and destination of each in one
// allocation dimension, with the destination's branch. nClientDataSet holds one
// row per asset, nClientDataSetReg one row per transfer and destination and a
// closing total row (TIPOREGISTRO 1); the report prints each asset followed by
// its transfers, then the total.
//
// Abstract: the dimension comes from the four getters of the concrete reports.

#include "TnAcaoMenu.h"
#include "TnDMPowerParam.h"

#include <QDate>

class TnClientDataSet;

class TVexaDPRelacBensTransf : public TnDMPowerParam {
    Q_OBJECT
public:
    ~TVexaDPRelacBensTransf() override;

    TnClientDataSet *nClientDataSet;
    TnClientDataSet *nClientDataSetReg;

    // Allocation column reported, transfer table, allocation table and its key.
    virtual QString GetCampoCodigoLocal() const = 0;
    virtual QString GetTabelaTransf() const = 0;
    virtual QString GetTabelaAlocacao() const = 0;
    virtual QString GetCampoChave() const = 0;

    struct TParams {
        QString pCodigoEmpresa, pCodigoEstab, pCodigoLocal;
        QDate pDataInicial, pDataFinal;
    };

    void ValidarDado() override;
    void Executar() override;
    std::optional<TnRelatorio> Relatorio() override;

    QString GetSQLTransf() const;

protected:
    // A concrete report: its caption, the dictionary of pCodigoLocal and its
    // menu entry's place under "Relatórios" (order, separator).
    TVexaDPRelacBensTransf(const QString &caption, const QString &dicionarioLocal, TnAcaoMenu lugar, QObject *parent);

private:
    TParams FParams;
    qint64 FCodigoEmpresa = 0;
    QString FFiltroEstab, FFiltroConta;
    // The printed lines: each asset, its transfers, the total.
    TnClientDataSet *cdsRelatorio;
    void MontarRelatorio();
};
