#pragma once
// The asset services' general operations. This unit holds the full-month quotas
// used by the charge engine and by the queries.

class TVexaServicos {
public:
    // RoundValor(value x annual rate / 1200, 2); 0 when the rate is not positive.
    static double CalcularQuotaMensalFiscal(double valor, double percentualAnual);
    // RoundValor(value / months, 2); 0 when the life is not positive.
    static double CalcularQuotaMensalLinhaReta(double valor, int vidaUtilMeses);
};
