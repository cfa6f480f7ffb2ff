#pragma once
// Units produced by an asset under one depreciation configuration in one month
// (PATCFGBEMUNIDADEPRODUZIDA), one row per configuration and month.

#include "TnDMClientDataSet.h"

class TVexaDMPATCFGBEMUNIDADEPRODUZIDA : public TnDMClientDataSet {
    Q_OBJECT
public:
    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override;
    int PegarTipoObjeto() const override;
    QString ChavePrimaria() const override;
    void DataModuleCreate() override;
};
