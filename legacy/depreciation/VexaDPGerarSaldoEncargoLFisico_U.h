#pragma once
// The item charge balance by physical location, with the detail by ledger account on request.

#include "VexaDPGerarSaldoEncargo_U.h"

class TVexaDPGerarSaldoEncargoLFisico : public TVexaDPGerarSaldoEncargo
{
    Q_OBJECT
public:
    explicit TVexaDPGerarSaldoEncargoLFisico(QObject *parent = nullptr);

protected:
    TDimensao Dimensao() const override { return TDimensao::LocalFisico; }
};
