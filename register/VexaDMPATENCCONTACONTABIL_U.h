#pragma once
// Depreciation charges and balances of the assets per allocation, period, book
// and kind (PATENCCONTACONTABIL), as the charge services write them.

#include "TnDMClientDataSet.h"

class TVexaDMPATENCCONTACONTABIL : public TnDMClientDataSet {
    Q_OBJECT
public:
    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override;
    int PegarTipoObjeto() const override;
    QString ChavePrimaria() const override;
    void DataModuleCreate() override;
};
