// The asset object: allocations and configurations loaded by code, the charge
// total of a book, and only the changed allocations written back.

#include "TVexaRepositorioBem.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"

#include <gtest/gtest.h>

using namespace VexaTest;

namespace {

// This fixture reads prepared demo data instead of rows written in SetUp; the numbers asset 10 is
// expected to have come from that data.
class RepositorioBemDemo : public TesteEsquemaDemo {};

class RepositorioBem : public TesteEsquema {
protected:
    void SetUp() override
    {
        TesteEsquema::SetUp();
        // Allocation 71 ends on 31/05 and 72 is open since 01/01, both at branch 1; 73 starts on
        // 01/06 at branch 2. Book 81 is written before book 80.
        TBemTeste(7, {{"VALOR", 1000.0}, {"QUANTIDADE", 2}, {"DATAAQUISICAO", D(1, 1, 2024)}})
            .Alocacoes({"CODIGOBEMCONTACONTABIL", "CODIGOESTAB", "CONTACTB", "DATAINICIAL", "DATAFINAL", "VALOR",
                        "VALORSOCIETARIO"},
                       {{71, 1, 201, D(1, 1, 2024), D(31, 5, 2024), 500.0, 500.0},
                        {72, 1, 201, D(1, 1, 2024), NuloData, 500.0, 500.0},
                        {73, 2, 202, D(1, 6, 2024), NuloData, 500.0, 500.0}})
            .Livros({"CODIGOCFGBEM", "TIPODEPRECIACAO", "TIPOCONFIGURACAO"}, {{81, 2, 1}, {80, 1, 1}})
            // Corporate book: 600.00 charged before July (kinds 1 and 6), besides a
            // July charge, a write-off and the fiscal book's charges.
            .Encargos({"CODIGOENCCONTACONTABIL", "CODIGOESTAB", "CONTACTB", "DATAINICIAL", "DATAFINAL", "VALOR",
                       "TIPOENCARGO", "TIPODEPRECIACAO", "TIPOCONFIGURACAO"},
                      {{1, 1, 201, D(1, 1, 2024), D(31, 1, 2024), 400.0, 6, 2, 1},
                       {2, 1, 201, D(1, 6, 2024), D(30, 6, 2024), 200.0, 1, 2, 1},
                       {3, 1, 201, D(1, 7, 2024), D(31, 7, 2024), 100.0, 1, 2, 1},
                       {4, 1, 201, D(1, 6, 2024), D(30, 6, 2024), 50.0, 3, 2, 1},
                       {5, 1, 201, D(1, 6, 2024), D(30, 6, 2024), 70.0, 1, 1, 1},
                       {6, 1, 201, D(1, 6, 2024), D(30, 6, 2024), 80.0, 1, 2, 2}});
    }
};

} // namespace

TEST_F(RepositorioBemDemo, AlocacoesDoBemEmOrdemDeCodigo)
{
    std::unique_ptr<IBem> bem = TVexaRepositorioBem::BemPeloCodigo(10);
    ASSERT_TRUE(bem);
    EXPECT_EQ(bem->NumeroBem, 8);
    EXPECT_DOUBLE_EQ(bem->Valor, 23800.00);
    ASSERT_EQ(bem->Alocacoes().size(), 2u);
    // The first allocation has the lower code, so the allocations come in code order.
    EXPECT_LT(bem->Alocacoes().front().Codigo, bem->Alocacoes().Last().Codigo);
    EXPECT_EQ(bem->Alocacoes().Last().Quantidade, 8);
    // An unknown code gives null, not an empty asset.
    EXPECT_EQ(TVexaRepositorioBem::BemPeloCodigo(999999), nullptr);
}

TEST_F(RepositorioBem, MantidasConfiguracoesETotalDeEncargos)
{
    std::unique_ptr<IBem> bem = TVexaRepositorioBem::BemPeloCodigo(7);
    ASSERT_TRUE(bem);
    auto codigos = [](const std::vector<IAlocacao *> &lista) {
        QList<qint64> r;
        for (const IAlocacao *a : lista)
            r << a->Codigo;
        return r;
    };
    // At the end of 31/05 the asset is already where the allocation starting on
    // 01/06 takes it.
    EXPECT_EQ(codigos(bem->AlocacoesMantidas(D(30, 5, 2024))), QList<qint64>({71, 72}));
    // On 30/05 the held allocations are 71 and 72. On 31/05 they are 72 and 73: 71 is out on its
    // own end date, and 73 is counted from the day before its start.
    EXPECT_EQ(codigos(bem->AlocacoesMantidas(D(31, 5, 2024))), QList<qint64>({72, 73}));
    EXPECT_EQ(codigos(bem->AlocacoesMantidas(D(1, 6, 2024))), QList<qint64>({72, 73}));
    // No allocation has started before 01/01/2024, so none is held.
    EXPECT_TRUE(bem->AlocacoesMantidas(D(30, 12, 2023)).empty());

    const std::vector<IConfiguracao> &cfgs = bem->Configuracoes();
    ASSERT_EQ(cfgs.size(), 2u);
    // The books come in code order, 80 then 81, although 81 was written first.
    EXPECT_EQ(cfgs[0].Configuracao.CodigoCfgBem, 80);
    EXPECT_EQ(cfgs[1].Configuracao.CodigoCfgBem, 81);

    // Book 81 is kind 2, configuration 1. Its charges of kinds 1 and 6 that end before 01/07 are
    // row 1 (400) and row 2 (200), giving 600. The write-off (row 4), the kind-1 row 5, the
    // configuration-2 row 6 and the July row 3 are left out.
    EXPECT_DOUBLE_EQ(bem->EncargosContabeis().ValorTotal(cfgs[1], D(1, 7, 2024)), 600.00);
    // On 30/06 row 2 ends on that same day, so only row 1 counts, giving 400.
    EXPECT_DOUBLE_EQ(bem->EncargosContabeis().ValorTotal(cfgs[1], D(30, 6, 2024)), 400.00);
    // Book 80, kind 1, has only row 5, which is 70.
    EXPECT_DOUBLE_EQ(bem->EncargosContabeis().ValorTotal(cfgs[0], D(1, 7, 2024)), 70.00);
}

TEST_F(RepositorioBem, SalvarAlteracoesGravaSoAsAlocacoesAlteradas)
{
    std::unique_ptr<IBem> bem = TVexaRepositorioBem::BemPeloCodigo(7);
    ASSERT_TRUE(bem);
    // A value written behind the object's back stays unless the object changed that row.
    Sql("update PATBEMCONTACONTABIL set VALORSOCIETARIO = 1 where CODIGOBEMCONTACONTABIL in (71, 73)");
    for (IAlocacao *a : bem->AlocacoesMantidas(D(1, 6, 2024)))
        a->ValorSocietario = a->Codigo == 72 ? 123.456 : a->ValorSocietario;
    TVexaRepositorioBem::SalvarAlteracoes(*bem);
    EXPECT_EQ(Linhas("select CODIGOBEMCONTACONTABIL, VALORSOCIETARIO from PATBEMCONTACONTABIL where CODIGOBEM = 7 "
                     "order by 1"),
              "71|1\n72|123.46\n73|1");

    // Saved once: nothing is written again.
    Sql("update PATBEMCONTACONTABIL set VALORSOCIETARIO = 2 where CODIGOBEMCONTACONTABIL = 72");
    // The earlier save left nothing pending, so the 2 written by hand stays.
    TVexaRepositorioBem::SalvarAlteracoes(*bem);
    EXPECT_EQ(Valor("select VALORSOCIETARIO from PATBEMCONTACONTABIL where CODIGOBEMCONTACONTABIL = 72").toDouble(), 2);
}
