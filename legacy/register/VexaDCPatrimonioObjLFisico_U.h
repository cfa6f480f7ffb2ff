#pragma once
// The lookup of the item allocations per physical locations.

#include "TnDMTabela.h"

class TVexaDCPatrimonioObjLFisico : public TnDMTabela {
    Q_OBJECT
public:
    explicit TVexaDCPatrimonioObjLFisico(QObject *parent = nullptr);
};
