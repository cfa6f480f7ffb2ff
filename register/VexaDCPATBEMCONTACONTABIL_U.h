#pragma once
// The lookup of the asset allocations (PATBEMCONTACONTABIL), and the captions
// of the table's columns that the lookup and the register share.

#include "TnDMTabela.h"

namespace VexaPatBemContaContabil {
// Labels, hints and formats of the columns.
QList<TnCampoTabela> Campos();
} // namespace VexaPatBemContaContabil

class TVexaDCPATBEMCONTACONTABIL : public TnDMTabela {
    Q_OBJECT
public:
    explicit TVexaDCPATBEMCONTACONTABIL(QObject *parent = nullptr);
};
