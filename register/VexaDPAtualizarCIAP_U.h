#pragma once
// The CIAP references of a converted company's assets brought up to date from
// the conversion log (TVexaServicos::AtualizarBensCIAPFiscal).

#include "TnDMPowerParam.h"

class TVexaDPAtualizarCIAP : public TnDMPowerParam
{
    Q_OBJECT
public:
    explicit TVexaDPAtualizarCIAP(QObject *parent = nullptr);

    struct TParams {
        qint64 pCodigoEmpresa = 0;
    };

    void ValidarDado() override;
    void Executar() override;

private:
    TParams FParams;
};
