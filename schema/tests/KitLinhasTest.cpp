// The kit's row builder over the catalogue: the columns left out take the
// table's defaults, the NOT NULL ones without a default a filler, on both engines.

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

} // namespace
