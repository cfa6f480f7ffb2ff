#pragma once
// The lookup of the items' charge percentages (PATRIMONIOOBJPERC); its
// register is TVexaDMPatrimonioObjPerc.

#include "TnDMTabela.h"

class TVexaDCPatrimonioObjPerc : public TnDMTabela {
    Q_OBJECT
public:
    explicit TVexaDCPatrimonioObjPerc(QObject *parent = nullptr);
};
