#pragma once
// The transferred-assets reports ("Relação de Bens Transferidos"): the transfers
// of a period for one company, the origin and destination of each in one
// allocation dimension, with the destination's branch. nClientDataSet holds one
// row per asset, nClientDataSetReg one row per transfer and destination and a
// closing total row (TIPOREGISTRO 1); the report prints each asset followed by
// its transfers, then the total.
//
// Abstract: the dimension comes from the four getters of the concrete reports.

#include "TDPParam.h"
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

    struct TParams : TDPParam {
        QString pCodigoEmpresa, pCodigoEstab, pCodigoLocal;
        QDate pDataInicial, pDataFinal;
        TParams();
    };
    // The panel of a concrete report: its caption and the dictionary of pCodigoLocal.
    static QList<TnParametro> ParametrosPainel(const QString &dicionarioLocal);

    void ValidarDado() override;
    void Executar() override;
    std::optional<TnRelatorio> Relatorio() override;

    QString GetSQLTransf() const;

protected:
    TVexaDPRelacBensTransf(const QString &caption, const QString &dicionarioLocal, QObject *parent);
    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override;

private:
    TParams FParams;
    qint64 FCodigoEmpresa = 0;
    QString FFiltroEstab, FFiltroConta;
    // The printed lines: each asset, its transfers, the total.
    TnClientDataSet *cdsRelatorio;
    void MontarRelatorio();
};
