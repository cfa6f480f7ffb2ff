// The asset's detail modules in the desktop's form: closing the allocations'
// form asks about a difference from the asset's value.

#include "Npacotes.h"
#include "Nutilform.h"
#include "Nutilformqt.h"
#include "TVexaDMPatBemDetalhe.h"
#include "TnClientDataSet.h"
#include "TnFormModelo.h"
#include "TnFrmVisDataSet.h"
#include "TnSelecao.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"
#include "VexaTestRespostas.h"

#include <gtest/gtest.h>

using VexaTest::D;
using VexaTest::Sql;

namespace {

class DetalhesBemForm : public VexaTest::TesteEsquema {
protected:
    static void SetUpTestSuite()
    {
        // The account lookup comes with the suite's stand-ins, which the programs always load.
        Npacotes::CarregarPacote(QStringLiteral("VexaSvcSuite"));
    }
    void SetUp() override
    {
        TesteEsquema::SetUp();
        Sql("insert into CFGEMPRESAPAT (CODIGOEMPRESA, DATAINICIALEXERC, DATAFINALEXERC, TIPOCONTABILIZACAO) "
            "values (1, :I, :F, 1)",
            {D(1, 1, 2024), D(31, 12, 2024)});
        // An asset of 1000.00 with 900.00 allocated.
        Sql("insert into PATBEM (CODIGOBEM, CODIGOEMPRESA, NUMEROBEM, ADICAO, DATAAQUISICAO, DATAINCORPORACAO, "
            "QUANTIDADE, VALOR, DESCRISAO, TIPOLANCAMENTOCONTABIL) values (1, 1, 1, 0, :D, :D, 4, 1000, 'Bem', 1)",
            {D(10, 1, 2024)});
        Sql("insert into PATBEMCONTACONTABIL (CODIGOBEMCONTACONTABIL, CODIGOEMPRESA, CODIGOBEM, CODIGOESTAB, "
            "CONTACTB, DATAINICIAL, QUANTIDADE, VALOR, VALORSOCIETARIO) values (1, 1, 1, 1, 201, :D, 4, 900, 900)",
            {D(10, 1, 2024)});
        Selecao().SetCodigoEmpresa(1);
    }
    void TearDown() override
    {
        FDm.reset();
        Nutilform::DestruirTodosDM();
        Selecao().LimparEmpresa();
        TesteEsquema::TearDown();
    }
    // The detail module of asset 1 in its desktop window, shown.
    std::unique_ptr<TnFrmVisual> Janela(const QString &classe)
    {
        FDm = Nutilform::CriarDMNovo(classe);
        auto *detalhe = static_cast<TVexaDMPatBemDetalhe *>(FDm.get());
        detalhe->CarregarInfoLancamentoBemBanco(1);
        std::unique_ptr<TnFrmVisual> janela(static_cast<TnFrmVisual *>(Nutilformqt::CriarJanelaModulo(detalhe)));
        janela->resize(1000, 620);
        janela->show();
        return janela;
    }
    TnDMPtr FDm;
};

} // namespace

TEST_F(DetalhesBemForm, ClosingTheAllocationsWithADifferenceAsksAndNaoKeepsTheFormOpen)
{
    std::unique_ptr<TnFrmVisual> janela = Janela(QStringLiteral("TVexaDMPATBEMCONTACONTABIL"));
    const QString menores = QStringLiteral("O valores lançados são menores que o valor total do Bem! Confirma valores?");
    VexaTest::Respostas respostas;
    respostas.Esperar(menores, 1);
    EXPECT_FALSE(janela->close());
    EXPECT_TRUE(janela->isVisible());
    respostas.Esperar(menores, 0);
    EXPECT_TRUE(janela->close());
    EXPECT_FALSE(janela->isVisible());
}
