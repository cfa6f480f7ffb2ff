// The figures suggested while an item is typed.

#include "VexaSugestoesItem.h"
#include "VexaTestKit.h"

#include <gtest/gtest.h>

using namespace VexaTest;
using VexaSugestoesItem::DataFinalCredito;
using VexaSugestoesItem::EncargoAcumulado;

TEST(SugestoesItem, EncargoAcumuladoAntesDoExercicio)
{
    // 12,000.00 at 10%: 100.00 a month; two whole months to 31/03/2020, less the
    // first, plus 22 days of January at 100.00/31.
    EXPECT_DOUBLE_EQ(EncargoAcumulado(12000, 10, D(10, 1, 2020), D(1, 4, 2020)), 170.97);
    // February counts 30 less the days since the 1st (21 from the 10th), 1 on its last day.
    EXPECT_DOUBLE_EQ(EncargoAcumulado(12000, 10, D(10, 2, 2021), D(1, 4, 2021)), 70.00);
    EXPECT_DOUBLE_EQ(EncargoAcumulado(12000, 10, D(28, 2, 2021), D(1, 4, 2021)), 3.33);
    // Never more than the value.
    EXPECT_DOUBLE_EQ(EncargoAcumulado(1000, 50, D(1, 1, 2010), D(1, 1, 2020)), 1000.00);
}

TEST(SugestoesItem, FimDoCreditoPorRegra)
{
    const QDate inicio = D(15, 3, 2020);
    struct TCaso {
        int Regra;
        double Taxa;
        QDate Fim;
    } casos[] = {
        {2, 10, D(28, 2, 2021)}, {3, 10, D(28, 2, 2022)}, {4, 10, D(29, 2, 2024)}, {5, 10, D(31, 3, 2020)},
        {6, 10, D(14, 3, 2030)}, {6, 8, D(14, 3, 2032)},  {6, 0, D(14, 3, 2120)},
    };
    for (const TCaso &c : casos)
        EXPECT_EQ(DataFinalCredito(c.Regra, inicio, c.Taxa), c.Fim) << c.Regra << " " << c.Taxa;
}
