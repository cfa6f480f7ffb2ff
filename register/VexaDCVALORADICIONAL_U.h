#pragma once
// The lookup of the kinds of additional values (VALORADICIONAL).

#include "TnDMTabela.h"

class TVexaDCVALORADICIONAL : public TnDMTabela {
    Q_OBJECT
public:
    explicit TVexaDCVALORADICIONAL(QObject *parent = nullptr);
};
