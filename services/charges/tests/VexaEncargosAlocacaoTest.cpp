// Whose charges the rows of a place are, on both engines: an allocation's charges
// follow it down its transfers, shared among what continues it by VALOR, and
// the allocations of one place share by what their write-offs left of them, in
// cents, the last by code taking the remainder; what an allocation emptied by
// its write-offs took goes to its asset's nearest allocations held in its
// branch and account, else stays with it; day by
// day, an allocation a sale empties takes what left with it.

#include "VexaEncargosAlocacao.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"

#include <gtest/gtest.h>

using namespace VexaTest;

namespace {

class EncargosAlocacao : public TesteEsquema {};

// Asset 1 in branch 1, from 01/01/2025, by account (cost centre and location none):
//   allocation 1  300.00 in account 100, left on 10/03 for 2 (100.00, account 200)
//                 and 3 (200.00, account 300); 3 left on 20/03 for 4 (account 400);
//   allocation 5  200.00 in account 200 beside 2, 100.00 of it written off on 20/03.
// Asset 2, from 01/01/2025, its allocations 6 and 8 emptied by write-offs on 20/03:
//   allocation 6  100.00 in account 500 beside 7 (300.00);
//   allocation 8  100.00 in account 600 alone, 9 (200.00) in account 600, cost centre 1.
// Asset 3, from 01/01/2025, its allocation 10 (100.00 in account 700) emptied by a
// write-off on 20/03: 11 (200.00) is in account 700 of branch 2, 12 (300.00) in
// account 800.
TEST_F(EncargosAlocacao, PartesPorAlocacao)
{
    TBemTeste(1, {{"VALOR", 500.0}, {"DATAAQUISICAO", D(1, 1, 2025)}})
        .Alocacoes({"CODIGOBEMCONTACONTABIL", "CODIGOORIGEM", "CODIGOESTAB", "CONTACTB", "DATAINICIAL", "DATAFINAL",
                    "QUANTIDADE", "VALOR"},
                   {{1, NuloInteiro, 1, 100, D(1, 1, 2025), D(10, 3, 2025), 3, 300.0},
                    {2, 1, 1, 200, D(11, 3, 2025), NuloData, 1, 100.0},
                    {3, 1, 1, 300, D(11, 3, 2025), D(20, 3, 2025), 2, 200.0},
                    {4, 3, 1, 400, D(21, 3, 2025), NuloData, 2, 200.0},
                    {5, NuloInteiro, 1, 200, D(1, 1, 2025), NuloData, 2, 200.0}});
    Inserir("PATBAIXABEMCONTACONTABIL",
            {"CODIGOBAIXABEMCONTACONTABIL", "CODIGOBEMCONTACONTABIL", "DATABAIXA", "QUANTIDADE", "VALOR"},
            {{1, 5, D(20, 3, 2025), 1, 100.0}});
    TBemTeste(2, {{"VALOR", 700.0}, {"DATAAQUISICAO", D(1, 1, 2025)}})
        .Alocacoes({"CODIGOBEMCONTACONTABIL", "CODIGOESTAB", "CONTACTB", "CODIGOCENTROCUSTO", "DATAINICIAL",
                    "QUANTIDADE", "VALOR"},
                   {{6, 1, 500, NuloInteiro, D(1, 1, 2025), 1, 100.0},
                    {7, 1, 500, NuloInteiro, D(1, 1, 2025), 3, 300.0},
                    {8, 1, 600, NuloInteiro, D(1, 1, 2025), 1, 100.0},
                    {9, 1, 600, 1, D(1, 1, 2025), 2, 200.0}});
    Inserir("PATBAIXABEMCONTACONTABIL",
            {"CODIGOBAIXABEMCONTACONTABIL", "CODIGOBEMCONTACONTABIL", "DATABAIXA", "QUANTIDADE", "VALOR"},
            {{2, 6, D(20, 3, 2025), 1, 100.0}, {3, 8, D(20, 3, 2025), 1, 100.0}});
    TBemTeste(3, {{"VALOR", 600.0}, {"DATAAQUISICAO", D(1, 1, 2025)}})
        .Alocacoes({"CODIGOBEMCONTACONTABIL", "CODIGOESTAB", "CONTACTB", "DATAINICIAL", "QUANTIDADE", "VALOR"},
                   {{10, 1, 700, D(1, 1, 2025), 1, 100.0},
                    {11, 2, 700, D(1, 1, 2025), 2, 200.0},
                    {12, 1, 800, D(1, 1, 2025), 3, 300.0}});
    Inserir("PATBAIXABEMCONTACONTABIL",
            {"CODIGOBAIXABEMCONTACONTABIL", "CODIGOBEMCONTACONTABIL", "DATABAIXA", "QUANTIDADE", "VALOR"},
            {{4, 10, D(20, 3, 2025), 1, 100.0}});
    const VexaEncargosAlocacao::TRepartidor repartidor({{QStringLiteral("E"), 1}}, D(31, 12, 2025));
    struct TCaso {
        const char *Nome;
        bool DoPeriodo;
        qint64 Bem, Conta;
        QDate Dia, Fim;
        double Valor;
        const char *Partes;
    };
    const TCaso casos[] = {
        {"down the transfers, shared by VALOR", true, 1, 100, D(10, 3, 2025), D(31, 3, 2025), 10.0, "2:3.33 4:6.67"},
        {"to what holds it at the period's end", true, 1, 100, D(10, 3, 2025), D(15, 3, 2025), 10.0, "2:3.33 3:6.67"},
        {"before the write-off, by the values", true, 1, 200, D(15, 3, 2025), D(31, 3, 2025), 10.0, "2:3.33 5:6.67"},
        {"after the write-off, what it left", true, 1, 200, D(31, 3, 2025), D(31, 3, 2025), 10.01, "2:5.01 5:5"},
        {"a balance with the write-off of its day", false, 1, 200, QDate(), D(20, 3, 2025), 10.01, "2:5.01 5:5"},
        {"a balance of a place left", false, 1, 100, QDate(), D(31, 3, 2025), 10.0, ""},
        {"no allocation on its day nor at the end", true, 1, 100, D(20, 3, 2025), D(31, 3, 2025), 10.0, ""},
        {"a place of no allocation", true, 1, 900, D(20, 3, 2025), D(31, 3, 2025), 10.0, ""},
        {"emptied, its part to its twin", true, 2, 500, D(20, 3, 2025), D(31, 3, 2025), 10.0, "7:2.5 7:7.5"},
        {"emptied alone, to its account", true, 2, 600, D(20, 3, 2025), D(31, 3, 2025), 10.0, "9:10"},
        {"before it is emptied, its own", true, 2, 600, D(20, 3, 2025), D(15, 3, 2025), 10.0, "8:10"},
        {"an emptied allocation holds no balance", false, 2, 600, QDate(), D(20, 3, 2025), 10.0, ""},
        {"emptied, none held in its branch and account: its own", true, 3, 700, D(20, 3, 2025), D(31, 3, 2025), 10.0,
         "10:10"},
    };
    std::vector<VexaEncargosAlocacao::TParte> partes;
    const auto texto = [](const std::vector<VexaEncargosAlocacao::TParte> &partes) {
        QStringList t;
        for (const VexaEncargosAlocacao::TParte &p : partes)
            t << QStringLiteral("%1:%2").arg(p.Alocacao).arg(p.Valor);
        return t.join(QLatin1Char(' ')).toStdString();
    };
    for (const TCaso &c : casos) {
        SCOPED_TRACE(c.Nome);
        const VexaEncargosAlocacao::TLugar lugar{c.Bem, 1, c.Conta, 0, 0};
        if (c.DoPeriodo)
            repartidor.DoPeriodo(lugar, c.Dia, c.Valor, c.Fim, partes);
        else
            repartidor.Saldo(lugar, c.Valor, c.Fim, partes);
        EXPECT_EQ(texto(partes), c.Partes);
    }
    // Day by day over March, account 500 (40.00 at the end of February): the
    // sale takes what 6 took, 13.00, and 6's month up to it (3.00) is what
    // brings it there; 7's month is its own.
    std::vector<std::vector<VexaEncargosAlocacao::TParte>> doTrecho;
    repartidor.DoTrecho({2, 1, 500, 0, 0}, 40.0, D(28, 2, 2025),
                        {{1, D(31, 3, 2025), 9.0}, {1, D(20, 3, 2025), 3.0}, {3, D(20, 3, 2025), 13.0}}, partes,
                        doTrecho);
    EXPECT_EQ(texto(partes), "6:10 7:30");
    ASSERT_EQ(doTrecho.size(), 3u);
    EXPECT_EQ(texto(doTrecho[0]), "7:9");
    EXPECT_EQ(texto(doTrecho[1]), "6:3");
    EXPECT_EQ(texto(doTrecho[2]), "6:13");
}

} // namespace
