#pragma once
// Depreciation charges and balances of the assets per allocation, period, book
// and kind (PATENCCONTACONTABIL), as the charge services write them.

#include "TnDMTabela.h"

class TVexaDMPATENCCONTACONTABIL : public TnDMTabela {
    Q_OBJECT
public:
    explicit TVexaDMPATENCCONTACONTABIL(QObject *parent = nullptr);
};
