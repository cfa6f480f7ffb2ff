#pragma once
// Merge cancellation: the sources of a merged asset given back as they were
// and the merged asset deleted, in one transaction (VexaAglutinacao). Results
// and failures go to the message tree; a failure is not raised.

#include "TDPParam.h"
#include "TnDMPowerParam.h"

#include <QDate>

struct TnParametro;

class TVexaDPCancelarAglutinacaoBem : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPCancelarAglutinacaoBem(QObject *parent = nullptr);

    static const QList<TnParametro> &Parametros();
    struct TParams : TDPParam {
        QString pCodigoEmpresa;
        QString pCodigoBem;
        TParams();
    };

    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override;
    QString PegarVerificaSelecao() const override;
    void ValidarDado() override;
    void Executar() override;
    void DepoisConfigurar(QObject *form) override;
    void DataModuleCreate() override;

private:
    qint64 GetCodigobem() const;
    int GetCodigoEmpresa() const;
    int CodigoEstab() const;

    TParams FParams;
    QDate FDataAglutinacao;
};
