#pragma once
// The lookup of the items per ledger account (PATRIMONIOOBJCTB) with their
// header's description and date; written-off items are its inactive rows.

#include "TnDMTabela.h"

class TVexaDCPatrimonioObjCtb : public TnDMTabela {
    Q_OBJECT
public:
    explicit TVexaDCPatrimonioObjCtb(QObject *parent = nullptr);
    void DepoisConfigurar(QObject *form) override;
};
