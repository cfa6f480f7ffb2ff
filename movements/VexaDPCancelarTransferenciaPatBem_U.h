#pragma once
// Cancellation of an asset's transfer, named by its operation number: refused
// when later movements or posted periods follow its date; carried out by the
// asset services (which refuse another asset's operation) in one transaction,
// a failure reported in the message tree.

#include "VexaDPCancelarOperacaoBem.h"

struct TnParametro;

class TVexaDPCancelarTransferenciaPatBem : public TVexaDPCancelarOperacaoBem
{
    Q_OBJECT
public:
    explicit TVexaDPCancelarTransferenciaPatBem(QObject *parent = nullptr);

    static const QList<TnParametro> &Parametros();

    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override;
    void ValidarDado() override;
    void Executar() override;

private:
    int CodigoEstab() const;
};
