#pragma once
// The lookup of the item allocations per cost centres.

#include "TnDMTabela.h"

class TVexaDCPatrimonioObjCCusto : public TnDMTabela {
    Q_OBJECT
public:
    explicit TVexaDCPatrimonioObjCCusto(QObject *parent = nullptr);
};
