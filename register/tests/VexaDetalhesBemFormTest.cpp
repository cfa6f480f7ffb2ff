// The asset's detail modules in the desktop's form: closing the allocations'
// form asks about a difference from the asset's value, and the configurations'
// status text stands in a panel inside the method's editor.

#include "Npacotes.h"
#include "Nutilform.h"
#include "Nutilformqt.h"
#include "TVexaDMPatBemDetalhe.h"
#include "TnClientDataSet.h"
#include "TnFormModelo.h"
#include "TnFrmVisDataSet.h"
#include "TnSelecao.h"
#include "VexaTestBens.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"
#include "VexaTestRespostas.h"

#include <QFrame>
#include <QLabel>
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
        // An asset of 1000.00 with 900.00 allocated, and a corporate configuration
        // whose residual value changed on 01/03/2024, followed by the new one.
        TBemTeste(1, {{"ADICAO", 0}, {"DATAAQUISICAO", D(10, 1, 2024)}, {"DATAINCORPORACAO", D(10, 1, 2024)},
                      {"QUANTIDADE", 4}, {"VALOR", 1000}, {"DESCRISAO", "Bem"}, {"TIPOLANCAMENTOCONTABIL", 1}})
            .Alocacao(1, {{"CODIGOESTAB", 1}, {"CONTACTB", 201}, {"QUANTIDADE", 4}, {"VALOR", 900},
                          {"VALORSOCIETARIO", 900}})
            .Livros({"CODIGOCFGBEM", "DATAINICIAL", "TIPODEPRECIACAO", "TIPOCONFIGURACAO", "VIDAUTIL", "VALORSOCIETARIO",
                     "VALORRESIDUAL"},
                    {{40, D(10, 1, 2024), 2, 1, 60, 1000, 0}, {41, D(1, 3, 2024), 2, 1, 60, 1000, 0}});
        Sql("insert into PATREAVALIACAO (CODIGOREAVALIACAO, CODIGOCFGBEM, DATA, VALORANTIGO, VALORNOVO, "
            "VALORRESIDUALENCARGO) values (1, 40, :D, 0, 100, 0)",
            {D(1, 3, 2024)});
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

TEST_F(DetalhesBemForm, ConfigurationStatusTextStandsInABoldGreyPanelInsideTheMethodEditor)
{
    std::unique_ptr<TnFrmVisual> janela = Janela(QStringLiteral("TVexaDMPATCFGBEM"));
    auto *rotulo = janela->findChild<QLabel *>(QStringLiteral("lblComplementoTIPODEPRECIACAO"));
    ASSERT_NE(rotulo, nullptr);
    auto *painel = qobject_cast<QFrame *>(rotulo->parentWidget());
    ASSERT_NE(painel, nullptr);
    EXPECT_EQ(painel->parentWidget(), janela->EditorCampo(QStringLiteral("TIPODEPRECIACAO")));
    EXPECT_EQ(painel->width(), 460);
    EXPECT_EQ(rotulo->width(), 450);
    EXPECT_EQ(rotulo->font().pointSize(), 10);
    EXPECT_TRUE(rotulo->font().bold());
    EXPECT_EQ(rotulo->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0x80));
    EXPECT_TRUE(rotulo->alignment() & Qt::AlignRight);

    TnClientDataSet *ds = static_cast<TVexaDMPatBemDetalhe *>(FDm.get())->nClientDataSet();
    for (const auto &[codigo, texto] : {std::pair{40, "Novo Valor Residual em 01/03/2024"}, std::pair{41, ""}}) {
        ASSERT_TRUE(ds->Locate(QStringLiteral("CODIGOCFGBEM"), codigo));
        janela->Modelo()->Ler();
        EXPECT_EQ(rotulo->text(), QString::fromUtf8(texto)) << codigo;
    }
}
