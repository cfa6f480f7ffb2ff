#pragma once
// Cancellation of an asset's write-off, named by its operation number: refused
// when the operation is not the asset's, when item calculations, a residual
// value change or revaluation, later movements or posted periods follow its
// date; carried out by the asset services in one transaction, a failure
// reported in the message tree.

#include "VexaDPCancelarOperacaoBem.h"


class TVexaDPCancelarBaixaPatBem : public TVexaDPCancelarOperacaoBem
{
    Q_OBJECT
public:
    explicit TVexaDPCancelarBaixaPatBem(QObject *parent = nullptr);


    void ValidarDado() override;
    void Executar() override;

private:
    void ValidaCodigoControleBaixa();
    void ValidarPeriodoApuradoAposABaixa();
    void AtualizarDMConsultaControleBaixa();

    QDate FDataBaixa;
};
