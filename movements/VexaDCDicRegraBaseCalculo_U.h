#pragma once
// Lookup of the variables that accounting-table value rules are written in, in
// the order of the rule module's variable set.

#include "VexaDCDicionario.h"

class TVexaDCDicRegraBaseCalculo : public TVexaDCDicionario
{
    Q_OBJECT
public:
    explicit TVexaDCDicRegraBaseCalculo(QObject *parent = nullptr);

    void ProcessarLista() override;
};
