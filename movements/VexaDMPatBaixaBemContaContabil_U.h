#pragma once
// The write-offs of allocations (PATBAIXABEMCONTACONTABIL).
#include "TnDMTabela.h"

class TVexaDMPatBaixaBemContaContabil : public TnDMTabela {
    Q_OBJECT
public:
    explicit TVexaDMPatBaixaBemContaContabil(QObject *parent = nullptr);
};
