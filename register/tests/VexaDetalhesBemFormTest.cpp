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
#include <QRegularExpression>
#include <QTableView>
#include <gtest/gtest.h>

using VexaTest::D;
using VexaTest::Sql;

namespace {

// Opens asset 1's detail modules the way the desktop does and checks what the user sees in their
// forms. Before each test the schema holds a 2024 exercise and an asset of 1000 with 900
// allocated. It also holds two configurations, 40 and 41, plus a revaluation of 40 dated
// 01/03/2024, and the tests read these rows. Janela creates a module by class name, loads asset 1
// into it and returns the module's desktop window, already shown, while the fixture keeps the
// module in FDm. TearDown releases that module and then every other module before clearing the
// company.
class DetalhesBemForm : public VexaTest::TesteEsquema {
protected:
    // Runs once, before the suite's first test, so the package is already loaded when each SetUp
    // and test runs.
    static void SetUpTestSuite()
    {
        // The account lookup comes with the suite's stand-ins, which the programs always load.
        Npacotes::CarregarPacote(QStringLiteral("VexaSvcSuite"));
    }
    void SetUp() override
    {
        TesteEsquema::SetUp();
        // The exercise spans 2024, which covers the acquisition on 10/01/2024 and both
        // configurations' start dates.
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
        // Only configuration 40 has this revaluation, which is why row 40 shows a status text for
        // 01/03/2024 and row 41 shows none.
        Sql("insert into PATREAVALIACAO (CODIGOREAVALIACAO, CODIGOCFGBEM, DATA, VALORANTIGO, VALORNOVO, "
            "VALORRESIDUALENCARGO) values (1, 40, :D, 0, 100, 0)",
            {D(1, 3, 2024)});
        // Company 1 is selected, so the modules each test creates open under it.
        Selecao().SetCodigoEmpresa(1);
    }
    void TearDown() override
    {
        // The fixture's module is released first, then any module still alive is destroyed, and
        // only then are the company and the schema cleared.
        FDm.reset();
        Nutilform::DestruirTodosDM();
        Selecao().LimparEmpresa();
        TesteEsquema::TearDown();
    }
    // The detail module of asset 1 in its desktop window, shown.
    std::unique_ptr<TnFrmVisual> Janela(const QString &classe)
    {
        // Replaces any module held before; the fixture owns the module while the caller owns the
        // returned window.
        FDm = Nutilform::CriarDMNovo(classe);
        auto *detalhe = static_cast<TVexaDMPatBemDetalhe *>(FDm.get());
        // Asset 1 is loaded before the window is built from the module.
        detalhe->CarregarInfoLancamentoBemBanco(1);
        std::unique_ptr<TnFrmVisual> janela(static_cast<TnFrmVisual *>(Nutilformqt::CriarJanelaModulo(detalhe)));
        // A fixed size gives every run the same geometry. Showing the window lets close() and
        // isVisible() act on a real window.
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
    // 900 allocated against an asset of 1000 makes the allocations smaller than the total, so
    // closing the window asks this question.
    const QString menores = QStringLiteral("O valores lançados são menores que o valor total do Bem! Confirma valores?");
    VexaTest::Respostas respostas;
    // Answer 1 refuses, so close() returns false and the window stays up.
    respostas.Esperar(menores, 1);
    EXPECT_FALSE(janela->close());
    EXPECT_TRUE(janela->isVisible());
    // Answer 0 confirms, and the window closes.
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
    // The panel is a child of the TIPODEPRECIACAO editor itself, not of the form around it.
    EXPECT_EQ(painel->parentWidget(), janela->EditorCampo(QStringLiteral("TIPODEPRECIACAO")));
    EXPECT_EQ(painel->width(), 460);
    EXPECT_EQ(rotulo->width(), 450);
    EXPECT_EQ(rotulo->font().pointSize(), 10);
    EXPECT_TRUE(rotulo->font().bold());
    EXPECT_EQ(rotulo->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0x80));
    EXPECT_TRUE(rotulo->alignment() & Qt::AlignRight);

    TnClientDataSet *ds = static_cast<TVexaDMPatBemDetalhe *>(FDm.get())->nClientDataSet();
    // Row 40 has the revaluation of 01/03/2024 and shows it; row 41 has none and shows empty text.
    for (const auto &[codigo, texto] : {std::pair{40, "Novo Valor Residual em 01/03/2024"}, std::pair{41, ""}}) {
        ASSERT_TRUE(ds->Locate(QStringLiteral("CODIGOCFGBEM"), codigo));
        // Ler reads the located row into the form before the label is compared.
        janela->Modelo()->Ler();
        EXPECT_EQ(rotulo->text(), QString::fromUtf8(texto)) << codigo;
    }
}

// The value column holds the corporate value on useful-life rows and the fair
// value on fair-value rows: the grid's one title names the kinds of the rows
// listed, whichever row is current; the editor's label is the current row's.
TEST_F(DetalhesBemForm, ValueColumnTitleNamesTheKindsOfTheRowsListed)
{
    const QString societario = QStringLiteral("Valor Societário"), justo = QStringLiteral("Valor Justo");
    // Each case changes the stored rows and names the grid title expected afterwards; the cases
    // build on the rows left by the cases before them.
    struct TCaso {
        const char *Nome;
        std::function<void()> Linhas;
        QString Titulo;
    } casos[] = {
        {"corporate rows", [] {}, societario},
        {"with a fair-value row",
         [] {
             // Adds fair-value row 42 beside useful-life rows 40 and 41, so both kinds are listed.
             TBemTeste::Gravado(1).Livro(42, {{"DATAINICIAL", D(1, 4, 2024)}, {"TIPODEPRECIACAO", 2},
                                              {"TIPOCONFIGURACAO", 2}, {"VIDAUTIL", 60}, {"VALORSOCIETARIO", 1000}});
         },
         societario + QLatin1Char('/') + justo},
        {"fair-value and fiscal rows",
         [] {
             // The revaluation refers to configuration 40 and is deleted before it.
             Sql("delete from PATREAVALIACAO");
             Sql("delete from PATCFGBEM where CODIGOCFGBEM in (40, 41)");
             // Leaves fair-value row 42 and fiscal row 43. A fiscal row does not bring back the
             // corporate title, so only the fair-value title is expected.
             TBemTeste::Gravado(1).Livro(43, {{"DATAINICIAL", D(10, 1, 2024)}, {"TIPODEPRECIACAO", 1},
                                              {"TIPOCONFIGURACAO", 1}, {"PERCENTUALENCARGO", 10}});
         },
         justo},
    };
    for (const TCaso &c : casos) {
        // Runs before the module is created, so the module loads the rows as changed.
        c.Linhas();
        // As the register's page of configurations shows them.
        FDm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMPATCFGBEM"));
        auto *detalhe = static_cast<TVexaDMPatBemDetalhe *>(FDm.get());
        detalhe->CarregarInfoLancamentoBemBanco(1);
        const std::unique_ptr<TnFormModelo> modelo = Nutilformqt::CriarFormModulo(detalhe);
        TnFrmVisDataSet pagina(modelo.get());
        // The column is found by its exact field name, ignoring case.
        const int coluna = int(modelo->Colunas().indexOf(QRegularExpression(
            QStringLiteral("^VALORSOCIETARIO$"), QRegularExpression::CaseInsensitiveOption)));
        ASSERT_GE(coluna, 0);
        QTableView *grade = pagina.Grade();
        ASSERT_NE(grade, nullptr);
        TnClientDataSet *ds = modelo->DataSet();
        // Each listed row becomes current in turn. The grid title must stay the same, while the
        // editor's label follows the row's TIPOCONFIGURACAO, where 2 means fair value.
        for (ds->First(); !ds->Eof(); ds->Next()) {
            modelo->Ler();
            const qint64 codigo = ds->FieldByName(QStringLiteral("CODIGOCFGBEM"))->AsLargeInt();
            EXPECT_EQ(grade->model()->headerData(coluna, Qt::Horizontal).toString().toStdString(), c.Titulo.toStdString())
                << c.Nome << " " << codigo;
            EXPECT_EQ(modelo->Editor(QStringLiteral("VALORSOCIETARIO"))->Rotulo,
                      ds->FieldByName(QStringLiteral("TIPOCONFIGURACAO"))->AsInteger() == 2 ? justo : societario)
                << c.Nome << " " << codigo;
        }
        // A fair-value row begun over a useful-life or fiscal row and given up:
        // the label is the current row's again.
        ASSERT_TRUE(ds->Locate(QStringLiteral("CODIGOCFGBEM"), c.Titulo == justo ? 43 : 41));
        modelo->Ler();
        const QString atual = modelo->Editor(QStringLiteral("VALORSOCIETARIO"))->Rotulo;
        ds->Append();
        ds->FieldByName(QStringLiteral("TIPODEPRECIACAO"))->SetAsInteger(2);
        ds->FieldByName(QStringLiteral("TIPOCONFIGURACAO"))->SetAsInteger(2);
        // Ler reads the unposted fair-value row, so the label must change.
        modelo->Ler();
        EXPECT_NE(modelo->Editor(QStringLiteral("VALORSOCIETARIO"))->Rotulo, atual) << c.Nome;
        ds->Cancel();
        // After Cancel the located row is current again, and Ler restores its label.
        modelo->Ler();
        EXPECT_EQ(modelo->Editor(QStringLiteral("VALORSOCIETARIO"))->Rotulo, atual) << c.Nome;
    }

    // The configurations' lookup lists both kinds under the same title.
    TBemTeste::Gravado(1).Livro(44, {{"DATAINICIAL", D(1, 5, 2024)}, {"TIPODEPRECIACAO", 2}, {"TIPOCONFIGURACAO", 1},
                                     {"VIDAUTIL", 60}, {"VALORSOCIETARIO", 1000}});
    // At this point rows 42 (fair value), 43 (fiscal) and 44 (useful life) exist, so the lookup's
    // grid title must name both kinds.
    TnDMPtr consulta = Nutilform::CriarDMNovo(QStringLiteral("TVexaDCPATCFGBEM"));
    auto *lookup = static_cast<TnDMClientDataSet *>(consulta.get());
    lookup->Abrir();
    const std::unique_ptr<TnFormModelo> modelo = Nutilformqt::CriarFormModulo(lookup);
    TnFrmVisDataSet grade(modelo.get());
    const int coluna = int(modelo->Colunas().indexOf(
        QRegularExpression(QStringLiteral("^VALORSOCIETARIO$"), QRegularExpression::CaseInsensitiveOption)));
    EXPECT_EQ(grade.Grade()->model()->headerData(coluna, Qt::Horizontal).toString().toStdString(),
              QString(societario + QLatin1Char('/') + justo).toStdString());
}
