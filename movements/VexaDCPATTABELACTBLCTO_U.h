#pragma once
// Lookup of the accounting tables' entry templates.

#include "TnDMTabela.h"

class TVexaDCPATTABELACTBLCTO : public TnDMTabela
{
    Q_OBJECT
public:
    explicit TVexaDCPATTABELACTBLCTO(QObject *parent = nullptr);
};
