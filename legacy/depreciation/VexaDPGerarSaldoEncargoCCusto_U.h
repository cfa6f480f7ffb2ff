#pragma once
// The item charge balance by cost centre, with the detail by ledger account on request.

#include "VexaDPGerarSaldoEncargo_U.h"

class TVexaDPGerarSaldoEncargoCCusto : public TVexaDPGerarSaldoEncargo
{
    Q_OBJECT
public:
    explicit TVexaDPGerarSaldoEncargoCCusto(QObject *parent = nullptr);

protected:
    TDimensao Dimensao() const override { return TDimensao::CentroCusto; }
};
