#pragma once
// The consult form of the physical-location chart: the locations shown as a tree
// by their classification, synthetic locations as headings.

#include "TnFrmConGridPlanos.h"

class TVexaFCLocalFisico : public TnFrmConGridPlanos {
    Q_OBJECT
public:
    using TnFrmConGridPlanos::TnFrmConGridPlanos;
    void FormCreate() override;
};
