#pragma once
// The assets' description, quantity and value, for the split (no menu entry).

#include "TnDMTabela.h"

class TVexaDMDesmembrarBem : public TnDMTabela
{
    Q_OBJECT
public:
    explicit TVexaDMDesmembrarBem(QObject *parent = nullptr);
};
