#pragma once
// Merge links (PATAGLUTINACAO): each asset merged (CODIGOBEM) and the asset the
// merge produced (CODIGOBEMAGLUTINADO).

#include "TnDMClientDataSet.h"

class TVexaDMPATAGLUTINACAO : public TnDMClientDataSet {
    Q_OBJECT
public:
    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override;
    int PegarTipoObjeto() const override;
    QString ChavePrimaria() const override;
    void DataModuleCreate() override;
};
