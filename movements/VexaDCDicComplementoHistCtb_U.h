#pragma once
// Lookup of the placeholders of a posting template's history complement, each
// with what it stands for.

#include "VexaDCDicionario.h"

#include <memory>

class TVexaDCDicComplementoHistCtb : public TVexaDCDicionario
{
    Q_OBJECT
public:
    TVexaDCDicComplementoHistCtb();
    ~TVexaDCDicComplementoHistCtb() override;

    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override;
    void DataModuleCreate() override;
    void ProcessarLista() override;

    // The placeholders as fields: name without brackets, display label the
    // description.
    TnClientDataSet *cdsVarComplemento() const { return FVarComplemento.get(); }

private:
    std::unique_ptr<TnClientDataSet> FVarComplemento;
};
