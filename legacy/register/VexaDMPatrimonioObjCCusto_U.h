#pragma once
// The item allocations per cost centres (PATRIMONIOOBJCCUSTO): see the base.

#include "VexaDMObjetoCCustoLFisico_U.h"

class TVexaDMPatrimonioObjCCusto : public TVexaDMObjetoCCustoLFisico {
    Q_OBJECT
public:
    explicit TVexaDMPatrimonioObjCCusto(QObject *parent = nullptr);
};
