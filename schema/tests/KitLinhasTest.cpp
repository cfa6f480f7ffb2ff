// The kit's row builder over the catalogue: the columns left out take the
// table's defaults, the NOT NULL ones without a default a filler, on both engines;
// the asset and item fixtures give their rows the owner's company, code and date.

#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"

#include <gtest/gtest.h>

namespace {

using namespace VexaTest;

class KitLinhas : public TesteEsquema {};

TEST_F(KitLinhas, PreencheObrigatoriasEUsaPadroes)
{
    Inserir("PATBEM", {{"CODIGOBEM", 7}, {"codigoempresa", 2}, {"DATAAQUISICAO", D(10, 2, 2024)}, {"VALOR", 99.5}});
    // NUMEROBEM, ADICAO, QUANTIDADE filled; TIPOLANCAMENTOCONTABIL and BEMAGLUTINADO from their defaults;
    // nullable columns stay null.
    EXPECT_EQ(Linhas("select CODIGOBEM, CODIGOEMPRESA, NUMEROBEM, ADICAO, DATAAQUISICAO, DATAINCORPORACAO, QUANTIDADE, "
                     "VALOR, DESCRISAO, TIPOLANCAMENTOCONTABIL, BEMAGLUTINADO, NUMEROCHAPEIRA from PATBEM"),
              "7|2|0|0|2024-02-10|2000-01-01|0|99.5|X|1|0|null");

    Inserir("EMPRESA", {"CODIGOEMPRESA", "NOMEEMPRESA"}, {{1, "Matriz"}, {2, "Filial"}});
    EXPECT_EQ(Linhas("select CODIGOEMPRESA, NOMEEMPRESA from EMPRESA order by 1"), "1|Matriz\n2|Filial");

    EXPECT_EQ(ErroDe([] { Inserir("NAOEXISTE", {{"A", 1}}); }), Erro("Tabela fora do catálogo: NAOEXISTE"));
    EXPECT_EQ(ErroDe([] { Inserir("EMPRESA", {"CODIGOEMPRESA", "NOMEEMPRESA"}, {{3}}); }),
              Erro("Inserir em EMPRESA: 1 valores para 2 colunas."));
}

// What the caller gives wins; the owner's columns fill the rest (an asset without
// acquisition date gives its rows none).
TEST_F(KitLinhas, BemEItemDaoAsSuasColunasAsLinhas)
{
    TBemTeste(7, {{"CODIGOEMPRESA", 2}, {"DATAAQUISICAO", D(10, 2, 2024)}})
        .Alocacao(71, {{"VALOR", 10.0}})
        .Alocacoes({"CODIGOBEMCONTACONTABIL", "DATAINICIAL", "QUANTIDADE"}, {{72, D(1, 3, 2024), 3}})
        .Livro(81, {{"TIPODEPRECIACAO", 2}})
        .Encargo(91, {{"VALOR", 1.5}});
    TBemTeste(8, {{"NUMEROBEM", 80}}).Livros({"CODIGOCFGBEM", "TIPODEPRECIACAO"}, {{82, 1}});
    EXPECT_EQ(Linhas("select CODIGOBEM, CODIGOEMPRESA, NUMEROBEM, DATAAQUISICAO from PATBEM order by 1"),
              "7|2|7|2024-02-10\n8|1|80|2000-01-01");
    EXPECT_EQ(Linhas("select CODIGOBEMCONTACONTABIL, CODIGOEMPRESA, CODIGOBEM, DATAINICIAL, QUANTIDADE, VALOR "
                     "from PATBEMCONTACONTABIL order by 1"),
              "71|2|7|2024-02-10|1|10\n72|2|7|2024-03-01|3|0");
    EXPECT_EQ(Linhas("select CODIGOCFGBEM, CODIGOEMPRESA, CODIGOBEM, DATAINICIAL from PATCFGBEM order by 1"),
              "81|2|7|2024-02-10\n82|1|8|2000-01-01");
    EXPECT_EQ(Linhas("select CODIGOENCCONTACONTABIL, CODIGOEMPRESA, CODIGOBEM, VALOR from PATENCCONTACONTABIL"),
              "91|2|7|1.5");

    // An asset stored before gives its rows the same.
    TBemTeste::Gravado(7).Alocacao(73, {});
    EXPECT_EQ(Linhas("select CODIGOEMPRESA, CODIGOBEM, DATAINICIAL from PATBEMCONTACONTABIL where "
                     "CODIGOBEMCONTACONTABIL = 73"),
              "2|7|2024-02-10");
    EXPECT_EQ(ErroDe([] { TBemTeste::Gravado(9); }), Erro("Bem 9 não gravado."));

    TItemTeste(5, {{"CODIGOEMPRESA", 3}}).Alocacao(50, {});
    EXPECT_EQ(Linhas("select CODIGOPATRIMONIOOBJ, CODIGOEMPRESA from PATRIMONIOOBJ"), "5|3");
    TItemTeste::Gravado(5, 3).Alocacao(51, {});
    EXPECT_EQ(Linhas("select CODIGOPATRIMONIOOBJCTB, CODIGOEMPRESA, CODIGOPATRIMONIOOBJ from PATRIMONIOOBJCTB "
                     "order by 1"),
              "50|3|5\n51|3|5");
    EXPECT_EQ(ErroDe([] { TItemTeste::Gravado(5); }), Erro("Item 5 da empresa 1 não gravado."));
}

} // namespace
