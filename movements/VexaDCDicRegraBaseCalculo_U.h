#pragma once
// Lookup of the variables that accounting-table value rules are written in, in
// the order of the rule module's variable set.

#include "VexaDCDicionario.h"

class TVexaDCDicRegraBaseCalculo : public TVexaDCDicionario
{
    Q_OBJECT
public:
    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override;
    void DataModuleCreate() override;
    void ProcessarLista() override;
};
