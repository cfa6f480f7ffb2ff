#pragma once
// Lookup of the asset groups chart (PATGRUPO): each row shown as its
// classification, a marker for analytic rows and its description. Its
// maintenance module (VexaDMPatGrupo) lives in the process package.

#include "TnDCPlano.h"

class TVexaDCPatGrupo : public TnDCPlano {
    Q_OBJECT
public:
    explicit TVexaDCPatGrupo(QObject *parent = nullptr);

    void DataModuleCreate() override;
};
