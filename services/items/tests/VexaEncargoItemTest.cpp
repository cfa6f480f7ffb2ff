// The item charge computation without a database: day counts, the rows of an
// account-level and an allocation-level month, merging and the end of life.

#include "VexaEncargoItem.h"
#include "VexaTestKit.h"

#include <gtest/gtest.h>
#include <numeric>

using namespace VexaEncargoItem;
using VexaTest::D;

namespace {

Currency C(double x)
{
    return Currency::FromDouble(x);
}

// 12,000.00 at 10 % a year (100.00 a month), limit 100, acquired 10/01/2024.
TItem Item(const QDate &mes)
{
    TItem i;
    i.CodigoEmpresa = 1;
    i.CodigoPatrimonioObjCtb = 7;
    i.ContaCtb = 201;
    i.DataInicial = Nutil::StartOfTheMonth(mes);
    i.DataFinal = Nutil::EndOfTheMonth(mes);
    i.DataAquisicao = D(10, 1, 2024);
    i.Quantidade = 1;
    i.PercentEncargo = C(10);
    i.ValorPatrimonio = C(12000);
    i.LimiteEncargo = C(100);
    return i;
}

TLinha Normal(const QDate &inicio, const QDate &fim)
{
    TLinha l;
    l.Codigo = 201;
    l.DataInicial = inicio;
    l.DataFinal = fim;
    l.ValorPatrimonio = 12000;
    l.Quantidade = 1;
    l.TaxaMensal = Nutil::TruncateValor(10.0 / 12, 6);
    return l;
}

// "first-last: charge" of each row.
QString Resumo(const std::vector<TLinha> &linhas)
{
    QStringList t;
    for (const TLinha &l : linhas)
        t << Nutil::FormatarData(l.DataInicial) + QLatin1Char('-') + Nutil::FormatarData(l.DataFinal)
                 + QStringLiteral(": ") + QString::number(l.Encargo, 'f', 2);
    return t.join(QStringLiteral("; "));
}

} // namespace

TEST(EncargoItem, DiasDaLinhaNormal)
{
    struct Caso {
        QDate Inicio, Fim;
        double Encargo;
    };
    const Caso casos[] = {
        {D(15, 3, 2024), D(31, 3, 2024), 51.61},   // 16 of 31
        {D(15, 4, 2024), D(30, 4, 2024), 50.00},   // 15 of 30
        {D(15, 2, 2023), D(28, 2, 2023), 50.00},   // 15 of 30
        {D(1, 5, 2024), D(14, 5, 2024), 45.16},    // 14 of 31
        {D(1, 2, 2024), D(29, 2, 2024), 100.00},   // a whole February
        {D(31, 3, 2024), D(31, 3, 2024), 0.00},    // acquired on the 31st
        {D(28, 2, 2023), D(28, 2, 2023), 6.67},    // 2 of 30
    };
    for (const Caso &c : casos) {
        std::vector<TLinha> linhas{Normal(c.Inicio, c.Fim)};
        Calcular(linhas, Item(c.Inicio), 1);
        ASSERT_EQ(linhas.size(), 1u);
        EXPECT_DOUBLE_EQ(linhas[0].Encargo, c.Encargo) << Nutil::FormatarData(c.Inicio).toStdString();
    }
}

TEST(EncargoItem, MesesDaVidaUtil)
{
    const auto mes = [](const QDate &d) {
        std::vector<TLinha> l = LinhasConta(Item(d), 100, {}, {});
        Calcular(l, Item(d), 1);
        return Resumo(l);
    };
    EXPECT_EQ(mes(D(1, 1, 2024)), "10/01/2024-31/01/2024: 67.74");
    EXPECT_EQ(mes(D(1, 2, 2024)), "01/02/2024-29/02/2024: 100.00");
    EXPECT_EQ(mes(D(1, 12, 2033)), "01/12/2033-31/12/2033: 100.00");
    EXPECT_EQ(mes(D(1, 1, 2034)), "01/01/2034-10/01/2034: 32.26");
    EXPECT_EQ(mes(D(1, 2, 2034)), "");
    EXPECT_EQ(VidaUtilMeses(C(10), {}), 120);
    EXPECT_EQ(VidaUtilMeses(C(6.67), {}), 179);
    EXPECT_EQ(VidaUtilMeses(C(0), 1.0), 100);
}

TEST(EncargoItem, PercentualEspecialCobraOMesInteiro)
{
    const TItem i = Item(D(1, 3, 2024));
    std::vector<TLinha> l = LinhasConta(i, 100, {}, {{D(16, 3, 2024), D(31, 12, 2024), 12}});
    Calcular(l, i, 1);
    EXPECT_EQ(Resumo(l), "01/03/2024-15/03/2024: 48.39; 16/03/2024-31/03/2024: 120.00");
    ASSERT_EQ(l.size(), 2u);
    EXPECT_FALSE(l[1].TaxaMensal);
    EXPECT_DOUBLE_EQ(*l[1].Percentual, 1.0);
}

// A special rate charges what is left when that is less than its month: 12 % of
// 12,000.00 is 120.00, with 11,950.00 charged 50.00 are left.
TEST(EncargoItem, PercentualEspecialLimitadoAoQueResta)
{
    TItem i = Item(D(1, 3, 2024));
    i.ValorEncargoAcum = C(11900);
    i.ValorEncTotal = C(50);
    std::vector<TLinha> l = LinhasConta(i, 100, {}, {{D(1, 3, 2024), D(31, 3, 2024), 12}});
    Calcular(l, i, 1);
    EXPECT_EQ(Resumo(l), "01/03/2024-31/03/2024: 50.00");
}

TEST(EncargoItem, BaixaContaDoDiaSeguinte)
{
    const TItem i = Item(D(1, 3, 2024));
    // A total write-off of 3,000.00 on the 20th; a partial one zeroes the rest of the month.
    std::vector<TLinha> total = LinhasConta(i, 100, {{D(20, 3, 2024), 3000, 0, 1}}, {});
    Calcular(total, i, 1);
    // 20 and 10 days of 31: the split month counts 30 days.
    EXPECT_EQ(Resumo(total), "01/03/2024-20/03/2024: 64.52; 21/03/2024-31/03/2024: 24.19");
    EXPECT_DOUBLE_EQ(total[1].ValorPatrimonio, 9000);
    std::vector<TLinha> parcial = LinhasConta(i, 100, {{D(20, 3, 2024), 3000, 0, 2}}, {});
    Calcular(parcial, i, 1);
    EXPECT_EQ(Resumo(parcial), "01/03/2024-20/03/2024: 64.52; 21/03/2024-31/03/2024: 0.00");
}

TEST(EncargoItem, CadaLinhaLimitadaSozinhaPodeFicarNegativa)
{
    TItem i = Item(D(1, 3, 2024));
    i.LimiteEncargo = C(80);            // 9,600.00
    i.ValorEncargoAcum = C(9550);
    i.ValorEncTotal = C(100);
    std::vector<TLinha> l = LinhasConta(i, 80, {}, {{D(16, 3, 2024), D(31, 3, 2024), 12}});
    Calcular(l, i, 1);
    // Each row, normal or special, is capped at 9,600 - 9,650.
    EXPECT_EQ(Resumo(l), "01/03/2024-15/03/2024: -50.00; 16/03/2024-31/03/2024: -50.00");
    // Under control by residual value nothing is cut at the end of life.
    i = Item(D(1, 3, 2034));
    std::vector<TLinha> depois = LinhasConta(i, 100, {}, {});
    Calcular(depois, i, 2);
    EXPECT_EQ(Resumo(depois), "01/03/2034-31/03/2034: 100.00");
}

// "code first-last: charge" of each allocation row.
QString ResumoAlocacao(const std::vector<TLinha> &linhas)
{
    QStringList t;
    for (const TLinha &l : linhas)
        t << QString::number(l.Codigo) + QLatin1Char(' ') + Nutil::FormatarData(l.DataInicial) + QLatin1Char('-')
                 + Nutil::FormatarData(l.DataFinal) + QStringLiteral(": ") + QString::number(l.Encargo, 'f', 2);
    return t.join(QStringLiteral("; "));
}

TEST(EncargoItem, RateioEmCentavosOMaiorFicaComOResto)
{
    const struct {
        double Total;
        std::vector<double> Pesos;
        const char *Partes;
    } casos[] = {
        {100.00, {1, 1, 1}, "33.34 33.33 33.33"},          // the first of equals takes the cent
        {100.00, {1, 2}, "33.33 66.67"},
        {3833.33, {12000, 8000}, "2300.00 1533.33"},
        {0.05, {1, 1, 1, 1, 1, 1}, "0.00 0.01 0.01 0.01 0.01 0.01"},
        {-50.00, {1, 2}, "-16.67 -33.33"},
        {10.00, {0, 0}, "0.00 0.00"},
        {10.00, {}, ""},
    };
    for (const auto &c : casos) {
        QStringList partes;
        double soma = 0;
        for (double p : Ratear(c.Total, c.Pesos)) {
            partes << QString::number(p, 'f', 2);
            soma += p;
        }
        EXPECT_EQ(partes.join(QLatin1Char(' ')), QLatin1String(c.Partes)) << c.Total;
    }
}

// The allocation level shares each account-level row's charge over the
// allocations in force on its days, by value and days, so that the allocations
// add up to the account level.
TEST(EncargoItem, AlocacoesRepartemOEncargoDaConta)
{
    const TItem marco = Item(D(1, 3, 2024));
    const TItem abril = Item(D(1, 4, 2024));
    TItem jaCobrado = marco;
    jaCobrado.ValorEncTotal = C(100);
    const struct {
        const char *Caso;
        TItem Item;
        QDate InicioUso;
        std::vector<TAlocacao> NoPeriodo, Anteriores;
        std::vector<TEncargoCtb> Conta;
        const char *Linhas;
    } casos[] = {
        {"one allocation: the whole month", marco, {}, {}, {{D(10, 1, 2024), 32, 12000, 1}},
         {{D(1, 3, 2024), D(31, 3, 2024), 201, 100.00}}, "32 01/03/2024-31/03/2024: 100.00"},
        {"value changed on the 16th: 6,000 x 15 days against 4,000 x 16", marco, {}, {{D(16, 3, 2024), 32, 4000, 1}},
         {{D(10, 1, 2024), 32, 6000, 1}}, {{D(1, 3, 2024), D(31, 3, 2024), 201, 100.00}},
         "32 01/03/2024-15/03/2024: 58.44; 32 16/03/2024-31/03/2024: 41.56"},
        // A special rate charges the whole month at account level: the centres
        // share it by their days (14 and 16 of April's 30), nothing charged twice.
        {"special rate, moved on the 15th", abril, {}, {{D(15, 4, 2024), 22, 74000, 1}},
         {{D(10, 1, 2024), 21, 74000, 1}}, {{D(1, 4, 2024), D(30, 4, 2024), 201, 1850.00}},
         "21 01/04/2024-14/04/2024: 863.33; 22 15/04/2024-30/04/2024: 986.67"},
        // Sold on the 20th: the rest of the month charges nothing, nor do the centres.
        {"write-off month", marco, {}, {}, {{D(10, 1, 2024), 22, 9300, 1}},
         {{D(1, 3, 2024), D(20, 3, 2024), 201, 50.00}, {D(21, 3, 2024), D(31, 3, 2024), 201, 0.00}},
         "22 01/03/2024-20/03/2024: 50.00"},
        {"split over two codes by value", marco, {}, {},
         {{D(10, 1, 2024), 11, 12000, 6}, {D(10, 1, 2024), 12, 8000, 4}},
         {{D(1, 3, 2024), D(31, 3, 2024), 202, 166.67}},
         "11 01/03/2024-31/03/2024: 100.00; 12 01/03/2024-31/03/2024: 66.67"},
        // Each account-level row is shared on its own days.
        {"two account rows, moved inside the second", marco, {}, {{D(25, 3, 2024), 12, 12000, 1}},
         {{D(10, 1, 2024), 11, 12000, 1}},
         {{D(1, 3, 2024), D(15, 3, 2024), 201, 48.39}, {D(16, 3, 2024), D(31, 3, 2024), 201, 120.00}},
         "11 01/03/2024-15/03/2024: 48.39; 11 16/03/2024-24/03/2024: 67.50; 12 25/03/2024-31/03/2024: 52.50"},
        // Allocations counted from the 10th: the days before keep their part at
        // account level (9 of 20 days).
        {"use of the allocations from the 10th", marco, D(10, 3, 2024), {}, {{D(10, 1, 2024), 32, 6000, 1}},
         {{D(1, 3, 2024), D(20, 3, 2024), 201, 64.52}}, "32 10/03/2024-20/03/2024: 35.49"},
        // After 100.00 charged (33.34, 33.33, 33.33), 200.00 is shared 66.66,
        // 66.67, 66.67: the month takes the difference, not its own cents.
        {"three alike, what each carries follows the total", jaCobrado, {}, {},
         {{D(10, 1, 2024), 11, 4000, 1}, {D(10, 1, 2024), 12, 4000, 1}, {D(10, 1, 2024), 13, 4000, 1}},
         {{D(1, 3, 2024), D(31, 3, 2024), 201, 100.00}},
         "11 01/03/2024-31/03/2024: 33.32; 12 01/03/2024-31/03/2024: 33.34; 13 01/03/2024-31/03/2024: 33.34"},
        // No allocation value: shared by days alone.
        {"allocations of no value", marco, {}, {{D(16, 3, 2024), 12, 0, 1}}, {{D(10, 1, 2024), 11, 0, 1}},
         {{D(1, 3, 2024), D(31, 3, 2024), 201, 100.00}},
         "11 01/03/2024-15/03/2024: 48.39; 12 16/03/2024-31/03/2024: 51.61"},
    };
    for (const auto &c : casos) {
        const std::vector<TLinha> l = CalcularMes(TEntradaAlocacao{.Item = c.Item,
                                                                   .InicioUso = c.InicioUso,
                                                                   .NoPeriodo = c.NoPeriodo,
                                                                   .Anteriores = c.Anteriores,
                                                                   .EncargosCtb = c.Conta});
        EXPECT_EQ(ResumoAlocacao(l), QLatin1String(c.Linhas)) << c.Caso;
        for (const TLinha &x : l)
            EXPECT_EQ(x.ContaCtb, c.Conta.front().ContaCtb) << c.Caso;
    }
}

TEST(EncargoItem, AgruparSoJuntaLinhasIguaisDoMesmoCodigo)
{
    std::vector<TLinha> dias;
    for (int d : {1, 2, 3}) {
        TLinha a = Normal(D(d, 3, 2024), {});
        a.Codigo = d == 2 ? 32 : 31;   // code 31 on days 1 and 3, adjacent in the index
        dias.push_back(a);
    }
    TLinha unico = Normal(D(5, 3, 2024), {});
    unico.Codigo = 40;
    dias.push_back(unico);
    Agrupar(dias);
    ASSERT_EQ(dias.size(), 3u);
    EXPECT_EQ(dias[0].Codigo, 31);
    EXPECT_EQ(dias[0].DataFinal, D(3, 3, 2024));
    EXPECT_EQ(dias[1].DataFinal, D(2, 3, 2024));
    EXPECT_EQ(dias[2].DataFinal, D(5, 3, 2024));   // a group of one day ends on it
}
