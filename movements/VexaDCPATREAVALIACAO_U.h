#pragma once
// The lookup of the residual value changes, one line per change with its
// asset, limited to the selected company: the cancellation chooses in it.
#include "TnDMTabela.h"

class TVexaDCPATREAVALIACAO : public TnDMTabela
{
    Q_OBJECT
public:
    explicit TVexaDCPATREAVALIACAO(QObject *parent = nullptr);
};
