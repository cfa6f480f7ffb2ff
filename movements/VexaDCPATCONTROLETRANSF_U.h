#pragma once
// The lookup of the transfer operations: one line per allocation moved, limited
// to the selected company.
#include "TnDMTabela.h"

class TVexaDCPATCONTROLETRANSF : public TnDMTabela {
    Q_OBJECT
public:
    explicit TVexaDCPATCONTROLETRANSF(QObject *parent = nullptr);
};
