#pragma once
// The item allocations per physical locations (PATRIMONIOOBJLFISICO): see the base.

#include "VexaDMObjetoCCustoLFisico_U.h"

class TVexaDMPatrimonioObjLFisico : public TVexaDMObjetoCCustoLFisico {
    Q_OBJECT
public:
    explicit TVexaDMPatrimonioObjLFisico(QObject *parent = nullptr);
};
