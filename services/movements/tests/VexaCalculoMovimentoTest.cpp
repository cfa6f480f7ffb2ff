// The arithmetic of write-offs and transfers over current allocations.

#include "EnErro.h"
#include "VexaCalculoMovimento.h"
#include "VexaTestKit.h"

#include <gtest/gtest.h>

using namespace VexaTest;

namespace {

// When vs is below 0 (default -1), the corporate value copies v. qb and vb are what earlier
// write-offs took.
TAlocacaoMovimento Aloc(qint64 codigo, double q, double v, double qb = 0, double vb = 0, double vs = -1)
{
    TAlocacaoMovimento a;
    a.Codigo = codigo;
    a.Quantidade = q;
    a.Valor = v;
    a.ValorSocietario = vs < 0 ? v : vs;
    a.QuantidadeBaixada = qb;
    a.ValorBaixado = vb;
    return a;
}

// Each line becomes "code:quantity:value" with two decimals, so a whole result compares as one
// string.
QString Texto(const std::vector<TLinhaBaixaMovimento> &linhas)
{
    QStringList t;
    for (const auto &l : linhas)
        t << QStringLiteral("%1:%2:%3").arg(l.CodigoAlocacao).arg(l.Quantidade).arg(l.Valor, 0, 'f', 2);
    return t.join(QLatin1Char(' '));
}

} // namespace

TEST(CalculoMovimento, BaixaTotalEParcialPorQuantidade)
{
    // In `duas`, allocation 1 has 1 unit and 90000 left; allocation 2 has 3 units at 100 each.
    const std::vector<TAlocacaoMovimento> uma{Aloc(1, 5, 1200)};
    const std::vector<TAlocacaoMovimento> duas{Aloc(1, 2, 180000, 1, 90000), Aloc(2, 3, 300)};
    struct Caso {
        const char *nome;
        std::vector<TAlocacaoMovimento> alocacoes;
        bool total;
        double quantidade, valor;
        QString esperado;
    } casos[] = {
        {"total: everything that remains", uma, true, 0, -1, "1:5:1200.00"},
        {"total ignores the request's figures", duas, true, 2, 180000, "1:1:90000.00 2:3:300.00"},
        {"partial: the unit value", uma, false, 2, -1, "1:2:480.00"},
        {"partial: the value asked", uma, false, 2, 500, "1:2:500.00"},
        {"partial over two allocations, first code first", duas, false, 2, -1, "1:1:90000.00 2:1:100.00"},
        // A value asked is shared by what each row is worth; their own sum leaves them as they are.
        {"partial over two: the value they come to", duas, false, 2, 90100, "1:1:90000.00 2:1:100.00"},
        {"partial over two: another value, by their worth", duas, false, 2, 45050, "1:1:45000.00 2:1:50.00"},
        {"the last unit takes the remainder", {Aloc(1, 3, 100)}, false, 3, -1, "1:3:100.00"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(Texto(VexaCalculoMovimento::CalcularBaixa(c.alocacoes, c.total, c.quantidade, c.valor)), c.esperado)
            << c.nome;
}

TEST(CalculoMovimento, BaixaRecusaQuantidadeOuValorAlemDoQueResta)
{
    // After 3 of 5 units, 2 units and 480 remain.
    const std::vector<TAlocacaoMovimento> uma{Aloc(1, 5, 1200, 3, 720)};
    EXPECT_EQ(ErroDe([&] { VexaCalculoMovimento::CalcularBaixa(uma, false, 3, -1); }),
              Erro(QStringLiteral("A quantidade da baixa é maior que a quantidade atual do bem!")));
    EXPECT_EQ(ErroDe([&] { VexaCalculoMovimento::CalcularBaixa(uma, false, 0, -1); }),
              Erro(QStringLiteral("A quantidade da baixa deve ser maior que zero.")));
    // 480.01 exceeds the 480 that remains.
    EXPECT_EQ(ErroDe([&] { VexaCalculoMovimento::CalcularBaixa(uma, false, 1, 480.01); }),
              Erro(QStringLiteral("O valor da baixa é maior que o valor atual do bem!")));
    // A quantity-0 allocation has nothing to give by quantity.
    EXPECT_EQ(ErroDe([&] { VexaCalculoMovimento::CalcularBaixa({Aloc(1, 0, 500)}, false, 1, 0); }),
              Erro(QStringLiteral("A quantidade da baixa é maior que a quantidade atual do bem!")));
    // Everything is already written off, so a total write-off has nothing left.
    EXPECT_EQ(ErroDe([&] { VexaCalculoMovimento::CalcularBaixa({Aloc(1, 5, 1200, 5, 1200)}, true, 0, -1); }),
              Erro(QStringLiteral("O bem não possui saldo para baixar.")));
}

TEST(CalculoMovimento, EsgotarETransferirOQueResta)
{
    const std::vector<TAlocacaoMovimento> duas{Aloc(1, 2, 180000, 1, 90000, 150000), Aloc(2, 3, 300)};
    // Allocation 2 still has all 3 units, so the asset is not exhausted.
    EXPECT_FALSE(VexaCalculoMovimento::BaixaEsgotaBem(duas, {{1, 1, 90000}}));
    EXPECT_TRUE(VexaCalculoMovimento::BaixaEsgotaBem(duas, {{1, 1, 90000}, {2, 3, 300}}));

    // Allocation 2, fully written off, is left out. Allocation 3 (1 unit, value 0) still moves.
    const auto t = VexaCalculoMovimento::CalcularTransferencia(
        {Aloc(1, 2, 180000, 1, 90000, 150000), Aloc(2, 3, 300, 3, 300), Aloc(3, 1, 0, 0, 0, 0)});
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].CodigoAlocacao, 1);
    EXPECT_EQ(t[0].Quantidade, 1);
    EXPECT_EQ(t[0].Valor, 90000);
    // 150000 × 90000 / 180000 = 75000.
    EXPECT_EQ(t[0].ValorSocietario, 75000);   // in proportion to the value that moves
    EXPECT_EQ(t[1].CodigoAlocacao, 3);        // quantity left, nothing written off
}
