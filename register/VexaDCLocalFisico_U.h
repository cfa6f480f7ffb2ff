#pragma once
// Lookup of the physical locations chart (LOCALFISICO): each row shown as its
// classification, a marker for analytic rows and its description. Its
// maintenance module (VexaDMLocalFisico) lives in the process package.

#include "TnDCPlano.h"

class TVexaDCLocalFisico : public TnDCPlano {
    Q_OBJECT
public:
    explicit TVexaDCLocalFisico(QObject *parent = nullptr);

    void ConfigurarCampo(TnField *campo) override;
    static void nClientDataSetDESCRLOCALFISICOGetText(TnField *campo, QString &texto, bool displayText);
};
