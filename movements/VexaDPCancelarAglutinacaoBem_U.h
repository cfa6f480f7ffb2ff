#pragma once
// Merge cancellation: the sources of a merged asset given back as they were
// and the merged asset deleted, in one transaction (VexaAglutinacao). Results
// and failures go to the message tree; a failure is not raised.

#include "TnDMPowerParam.h"

#include <QDate>

class TVexaDPCancelarAglutinacaoBem : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPCancelarAglutinacaoBem(QObject *parent = nullptr);

    struct TParams {
        qint64 pCodigoEmpresa = 0;
        qint64 pCodigoBem = 0;
    };

    void ValidarDado() override;
    void Executar() override;
    void DepoisConfigurar(QObject *form) override;
    void DataModuleCreate() override;

private:
    qint64 GetCodigobem() const;
    int GetCodigoEmpresa() const;

    TParams FParams;
    QDate FDataAglutinacao;
};
