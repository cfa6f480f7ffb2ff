/*
 * Checks TVexaServicos' two monthly quota calculations against a table: fiscal takes value times
 * rate percent over twelve, straight-line divides value by life; zero or negative inputs give
 * zero.
 */
#include "TVexaServicos.h"

#include <gtest/gtest.h>

TEST(QuotasMensais, FiscalELinhaReta)
{
    struct Caso {
        double valor, taxa;
        int vida;
        double fiscal, linhaReta;
    };
    const Caso casos[] = {
        {1200, 10, 12, 10.00, 100.00},
        {12000, 10, 120, 100.00, 100.00},
        {1000, 7, 7, 5.83, 142.86},
        {100.05, 12, 3, 1.00, 33.35},
        {1000, 0, 0, 0, 0},
        {1000, -5, -1, 0, 0},
    };
    for (const auto &c : casos) {
        // Exact equality requires cent-rounded results, e.g. 100.05 at 12% gives 1.0005, expected
        // 1.00.
        EXPECT_EQ(TVexaServicos::CalcularQuotaMensalFiscal(c.valor, c.taxa), c.fiscal) << c.valor << " " << c.taxa;
        EXPECT_EQ(TVexaServicos::CalcularQuotaMensalLinhaReta(c.valor, c.vida), c.linhaReta) << c.valor << " " << c.vida;
    }
}
