#pragma once
// The lookup of the item posting table (TABELACTBPAT): the key and the first
// six posting roles; its register is TVexaDMTabelaCtbPat.

#include "TnDMTabela.h"

class TVexaDCTabelaCtbPat : public TnDMTabela {
    Q_OBJECT
public:
    explicit TVexaDCTabelaCtbPat(QObject *parent = nullptr);
};
