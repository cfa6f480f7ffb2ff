#pragma once
// Lookup of the accounting tables.

#include "TnDMTabela.h"

class TVexaDCPATTABELACTB : public TnDMTabela
{
    Q_OBJECT
public:
    explicit TVexaDCPATTABELACTB(QObject *parent = nullptr);
};
