#pragma once
// The lookup of the item headers (PATRIMONIOOBJ); their register is
// TVexaDMPatrimonioObj.

#include "TnDMTabela.h"

class TVexaDCPatrimonioObj : public TnDMTabela {
    Q_OBJECT
public:
    explicit TVexaDCPatrimonioObj(QObject *parent = nullptr);
};
