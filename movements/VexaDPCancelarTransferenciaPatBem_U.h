#pragma once
// Cancellation of an asset's transfer, named by its operation number: refused
// when no transfer has that number, when a residual value change or
// revaluation, later movements or posted periods follow its date; carried out
// by the asset services (which refuse another asset's operation) in one
// transaction, a failure reported in the message tree.

#include "VexaDPCancelarOperacaoBem.h"


class TVexaDPCancelarTransferenciaPatBem : public TVexaDPCancelarOperacaoBem
{
    Q_OBJECT
public:
    explicit TVexaDPCancelarTransferenciaPatBem(QObject *parent = nullptr);


    void ValidarDado() override;
    void Executar() override;
};
