#pragma once
// The item charge balance by ledger account.

#include "VexaDPGerarSaldoEncargo_U.h"

class TVexaDPGerarSaldoEncargoCtb : public TVexaDPGerarSaldoEncargo
{
    Q_OBJECT
public:
    explicit TVexaDPGerarSaldoEncargoCtb(QObject *parent = nullptr);

protected:
    TDimensao Dimensao() const override { return TDimensao::Conta; }
};
