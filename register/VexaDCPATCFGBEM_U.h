#pragma once
// Lookup of the depreciation configurations (PATCFGBEM), and the columns the
// configuration modules share: labels, value lists and hints.

#include "TnDMClientDataSet.h"

class TVexaDCPATCFGBEM : public TnDMClientDataSet {
    Q_OBJECT
public:
    TVexaDCPATCFGBEM();
    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override;
    int PegarTipoObjeto() const override;
    QString ChavePrimaria() const override;
    void DataModuleCreate() override;
};

namespace VexaPatCfgBem {
// The columns of PATCFGBEM, in order, as the configuration modules read them.
QString Colunas();
// Labels, value lists, hints and the charge account's lookup of the columns.
void DefinirCampos(TnDMClientDataSet &dm);
// The actions of the configuration classes for modules 12 and 4.
void GerarAcoes(TnActionList &lista, const TnDM *classe, const TnNotifyAction &onExecute,
                const TnConjuntoModulos &modulos, const QString &categoria, int menuIndex, bool controlaDireito,
                quint32 pai);
} // namespace VexaPatCfgBem
