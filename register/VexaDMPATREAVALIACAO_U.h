#pragma once
// Residual-value changes of the depreciation configurations (PATREAVALIACAO).

#include "TnDMClientDataSet.h"

class TVexaDMPATREAVALIACAO : public TnDMClientDataSet {
    Q_OBJECT
public:
    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override;
    int PegarTipoObjeto() const override;
    void DataModuleCreate() override;
};
