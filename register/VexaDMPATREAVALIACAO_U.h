#pragma once
// Residual-value changes of the depreciation configurations (PATREAVALIACAO).

#include "TnDMTabela.h"

class TVexaDMPATREAVALIACAO : public TnDMTabela {
    Q_OBJECT
public:
    explicit TVexaDMPATREAVALIACAO(QObject *parent = nullptr);
};
