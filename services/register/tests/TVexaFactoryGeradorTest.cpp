// The revaluation generator: a change records the amount on the allocations in
// force, split by their value, and its cancellation gives back what they had,
// first change or after an earlier one; the CST chooser of the register services.

#include "TVexaFactoryGerador.h"
#include "TVexaRepositorioBem.h"
#include "TnClientDataSet.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"
#include "VexaTestRespostas.h"

#include <gtest/gtest.h>

using namespace VexaTest;

namespace
{

class GeradorReavaliacao : public TesteEsquema
{
protected:
    void SetUp() override
    {
        TesteEsquema::SetUp();
        TBemTeste(7, {{"VALOR", 1000.0},
                      {"QUANTIDADE", 1},
                      {"DATAAQUISICAO", D(1, 1, 2024)},
                      {"DATAINCORPORACAO", D(1, 1, 2024)},
                      {"DESCRISAO", "Bem"}})
            // Two allocations in force (600 and 400) and a closed one.
            .Alocacoes({"CODIGOBEMCONTACONTABIL", "CODIGOESTAB", "CONTACTB", "DATAINICIAL", "DATAFINAL", "VALOR",
                        "VALORSOCIETARIO"},
                       {{70, 1, 201, D(1, 1, 2024), D(31, 1, 2024), 1000.0, 900.0},
                        {71, 1, 201, D(1, 2, 2024), NuloData, 600.0, 540.0},
                        {72, 2, 202, D(1, 2, 2024), NuloData, 400.0, 360.0}})
            .Livros({"CODIGOCFGBEM", "TIPODEPRECIACAO", "TIPOCONFIGURACAO", "VALORSOCIETARIO", "VALORRESIDUAL"},
                    {{80, 1, 1, NuloReal, 0.0}, {81, 2, 1, 1000.0, 100.0}});
    }

    static QString Societarios()
    {
        return Linhas("select VALORSOCIETARIO from PATBEMCONTACONTABIL where CODIGOBEM = 7 "
                      "order by CODIGOBEMCONTACONTABIL");
    }

    static void Aplicar(const std::function<void(IBem &)> &passo)
    {
        std::unique_ptr<IBem> bem = TVexaRepositorioBem::BemPeloCodigo(7);
        passo(*bem);
        TVexaRepositorioBem::SalvarAlteracoes(*bem);
    }
};

} // namespace

TEST_F(GeradorReavaliacao, GerarERemoverDevolvemOsValoresSocietarios)
{
    const QString antes = Societarios();
    auto gerador = TVexaFactoryGerador::GerarorReavaliacao();
    Aplicar([&](IBem &b) { gerador->Gerar(b, D(1, 6, 2024), 300.01); });
    EXPECT_EQ(Societarios(), "900\n180.01\n120");
    Aplicar([&](IBem &b) { gerador->Remover(b, D(1, 6, 2024)); });
    EXPECT_EQ(Societarios(), antes);

    // After an earlier change, the value it left: 800 new, 50 residual of the
    // configuration it created, 150 charged up to it.
    TBemTeste::Gravado(7).Livro(
        82, {{"TIPODEPRECIACAO", 2}, {"TIPOCONFIGURACAO", 1}, {"DATAINICIAL", D(1, 3, 2024)}, {"VALORRESIDUAL", 50.0}});
    Inserir("PATREAVALIACAO", {{"CODIGOREAVALIACAO", 1},
                               {"CODIGOCFGBEM", 81},
                               {"DATA", D(1, 3, 2024)},
                               {"VALORANTIGO", 1000.0},
                               {"VALORNOVO", 800.0},
                               {"VALORRESIDUALENCARGO", 150.0}});
    Aplicar([&](IBem &b) { gerador->Remover(b, D(1, 6, 2024)); });
    EXPECT_EQ(Societarios(), "900\n360\n240");
}

TEST_F(GeradorReavaliacao, EscolhaDeCstDoImposto)
{
    Respostas r;
    r.EsperarModal(QStringLiteral("CST PIS"), [](const TnPedidoModal &p) {
        auto *ds = static_cast<TnClientDataSet *>(p.Modelo);
        EXPECT_TRUE(ds->Locate(QStringLiteral("CODIGOCST"), 53));
        return int(mrOk);
    });
    r.EsperarModal(QStringLiteral("CST COFINS"), [](const TnPedidoModal &) { return int(mrCancel); });
    EXPECT_EQ(TVexaServicos::SelecionarCstImposto(15, QString(), QDate()), "53");
    EXPECT_EQ(TVexaServicos::SelecionarCstImposto(16, QStringLiteral("50"), QDate()), "50");
}
