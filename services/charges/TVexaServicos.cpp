#include "TVexaServicos.h"

#include "Nutil.h"

double TVexaServicos::CalcularQuotaMensalFiscal(double valor, double percentualAnual)
{
    if (percentualAnual <= 0)
        return 0;
    return Nutil::RoundValor(valor * percentualAnual / 1200, 2);
}

double TVexaServicos::CalcularQuotaMensalLinhaReta(double valor, int vidaUtilMeses)
{
    if (vidaUtilMeses <= 0)
        return 0;
    return Nutil::RoundValor(valor / vidaUtilMeses, 2);
}
