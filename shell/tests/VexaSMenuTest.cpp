// The program's main menu over a database: the settings action in any letter
// case, the dialog's outcome, the entries that follow the company's settings,
// the tool bar, closing and the status bar; the splash list.

#include "Kxconsts.h"
#include "Nmenu.h"
#include "Npacotes.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "Nutilprojeto.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnFieldExpressionFunctions.h"
#include "TnMenuModelo.h"
#include "TnSelecao.h"
#include "TnUtilCFGPat.h"
#include "VexaSMenu_U.h"
#include "VexaSSplash_U.h"
#include "VexaTestEsquema.h"
#include "VexaTestKit.h"
#include "VexaTestRespostas.h"

#include <QAction>
#include <QDate>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <gtest/gtest.h>

using VexaTest::Sql;

namespace {

// A class of another module standing for the real one: one menu action in its category.
class TAmostraModulo : public TnDM {
public:
    // Keeps the category and caption it was built with; the factory lambda in SetUp gives each
    // registered class name its own pair.
    TAmostraModulo(QString categoria, QString caption) : FCategoria(std::move(categoria)), FCaption(std::move(caption)) {}
    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override
    {
        // Adds nothing unless the module set holds 12 and the category is non-empty. The last
        // three samples have empty strings, so they become registered classes with no menu action.
        if (!modulos.contains(12) || FCategoria.isEmpty())
            return;
        // The new action carries this module and the menu's handler. The category path then places
        // it in the menu tree; for example, "20 Cadastros\30 Centro de Custos" puts "Centros de
        // Custo" below Cadastros.
        TnAction *a = lista.NovaAction(this, onExecute);
        a->Category = FCategoria;
        a->Caption = FCaption;
    }

private:
    QString FCategoria, FCaption;
};

struct TAmostra {
    const char *Classe;
    const char *Categoria;
    const char *Caption;
};

// The first six give the entries that Estado and the settings tests check. The last three get no
// menu entry, and they are the class names the tool bar test expects from BotoesMain.
const TAmostra Amostras[] = {
    {"TLanzaDMCentroCusto", "20 Cadastros\\30 Centro de Custos", "Centros de Custo"},
    {"TVexaDPTransfPatObjCCusto", "80 Antigo Patrimonial\\20 Movimentos\\20 Transferências", "Item por Centro Custo"},
    {"TVexaDMLocalFisico", "20 Cadastros\\40 Local Físico", "Locais Físicos"},
    {"TVexaDPTransfPatObjLFisico", "80 Antigo Patrimonial\\20 Movimentos\\20 Transferências", "Item por Local Físico"},
    {"TVexaDMPatCfgGrupo", "20 Cadastros\\50 Grupos", "Configuração de Grupos"},
    {"TLanzaDMCfgPlanoEspec", "60 Configurações", "Plano de Contas"},
    {"TVexaDMPatBem", "", ""},
    {"TVexaDPContabilizarBem", "", ""},
    {"TMurzaDPKelpoAgenda", "", ""},
};

class MenuPrograma : public VexaTest::TesteEsquema {
protected:
    // Runs once for the whole suite, before any SetUp, so both packages stay loaded for every test
    // in it.
    static void SetUpTestSuite()
    {
        // The settings' field rules call a function of the register's package.
        Npacotes::CarregarPacote(QStringLiteral("VexaPkPb"));
        Npacotes::CarregarPacote(QStringLiteral("VexaPkPbCfg"));
    }
    void SetUp() override
    {
        TesteEsquema::SetUp();
        // Classes of other modules that are not loaded here stand in by name.
        for (const TAmostra &a : Amostras) {
            const QString classe = QString::fromLatin1(a.Classe);
            // Skips names that are already registered, so an existing class is left alone.
            // FRegistradas then lists only the names this fixture added, and TearDown unregisters
            // just those.
            if (Nutilform::ClasseRegistrada(classe))
                continue;
            const QString categoria = QString::fromUtf8(a.Categoria), caption = QString::fromUtf8(a.Caption);
            Nutilform::nRegisterClass([categoria, caption] { return new TAmostraModulo(categoria, caption); }, classe);
            FRegistradas << classe;
        }
        // Company 2 gets no CFGEMPRESAPAT row; the test of a confirmed dialog without settings
        // depends on that.
        Sql(QStringLiteral("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Matriz'), (2, 'Outra')"));
        // No cost centres, physical locations, no groups.
        Sql(QStringLiteral(
            "insert into CFGEMPRESAPAT (CODIGOEMPRESA, DATAINICIALEXERC, DATAFINALEXERC, USACONTROLEGRUPO, "
            "UTILCENTROCUSTO, UTILLOCALFISICO, INICIOUTILLOCALFISICO, TIPOCONTABILIZACAO) values "
            "(1, '2026-01-01', '2026-12-31', '0', '0', '1', '2026-01-01', 1)"));
        // The company is chosen before the menu is built. The first test reads "010" straight
        // after SetUp, which matches company 1's flags: no cost centre, physical location on, no
        // groups.
        Selecao().SetCodigoEmpresa(1);
        FMenu = std::make_unique<TVexaSMenu>();
        // Actions are generated for the module set {12} into FAcoes, and Montar then receives
        // FAcoes by pointer.
        Nmenu::GerarAcoes(FAcoes, {}, {12});
        FMenu->Montar(&FAcoes);
    }
    void TearDown() override
    {
        FMenu.reset();
        FAcoes.Clear();
        Nutilform::DestruirTodosDM();
        for (const QString &c : std::as_const(FRegistradas))
            Nutilform::nUnRegisterClass(c);
        Selecao().LimparEmpresa();
        TesteEsquema::TearDown();
    }

    // Finds the menu's child action whose object name is "act" plus the class. Estado dereferences
    // the result, so each name it uses must have an action in the built menu.
    QAction *Acao(const char *classe) { return FMenu->findChild<QAction *>(QStringLiteral("act") + QLatin1String(classe)); }
    bool Habilitado(const char *caption)
    {
        // Looks the caption up below Cadastros; a node that is not found counts as disabled.
        const TnMenuItem *no = FMenu->FindMenu(QString::fromUtf8(caption), QStringLiteral("Cadastros"));
        return no && no->Enabled();
    }
    // "cc/lf/grupos" state of the entries: 1 enabled, 0 disabled.
    QString Estado()
    {
        // Each digit needs both its actions and its Cadastros node enabled. For company 1 (cost
        // centre off, location on, groups off) the result is "010".
        auto b = [](bool v) { return v ? QLatin1Char('1') : QLatin1Char('0'); };
        QString r;
        r += b(Acao("TLanzaDMCentroCusto")->isEnabled() && Acao("TVexaDPTransfPatObjCCusto")->isEnabled()
               && Habilitado("Centro de Custos"));
        r += b(Acao("TVexaDMLocalFisico")->isEnabled() && Acao("TVexaDPTransfPatObjLFisico")->isEnabled()
               && Habilitado("Local Físico"));
        r += b(Acao("TVexaDMPatCfgGrupo")->isEnabled() && Habilitado("Grupos"));
        return r;
    }
    // Runs the settings action under the given name; the dialog's step edits and answers.
    void AbrirConfiguracao(const QString &nome, std::function<int(TnDMClientDataSet *)> dialogo,
                           const QString &erroEsperado = QString())
    {
        VexaTest::Respostas r;
        // This callback answers the TVexaDMCfgEmpresaPat modal. It opens the module's dataset if
        // it is not active, so the step can locate and edit rows, and returns the step's value as
        // the dialog's outcome.
        r.EsperarModal(QStringLiteral("TVexaDMCfgEmpresaPat"), [&](const TnPedidoModal &p) {
            auto *dm = qobject_cast<TnDMClientDataSet *>(p.Modelo);
            if (!dm->nClientDataSet()->Active())
                dm->Abrir();
            return dialogo(dm);
        });
        // An expected message is registered only when one is given, and it is answered with 0.
        if (!erroEsperado.isEmpty())
            r.Esperar(erroEsperado, 0);
        // A bare action carrying only the object name is enough, because actShowForm receives just
        // this action. The tests pass that name in upper, lower and mixed case.
        QAction acao;
        acao.setObjectName(nome);
        FMenu->actShowForm(&acao);
    }

    std::unique_ptr<TVexaSMenu> FMenu;
    TnActionList FAcoes;
    QStringList FRegistradas;
};

// Locates company 1's row, sets each field and posts. It returns mrOk so the dialog counts as
// confirmed.
int Gravar(TnDMClientDataSet *dm, const QList<QPair<const char *, QVariant>> &valores)
{
    TnClientDataSet *ds = dm->nClientDataSet();
    // Uses EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void and this one returns int.
    EXPECT_TRUE(ds->Locate(QStringLiteral("CODIGOEMPRESA"), 1));
    ds->Edit();
    for (const auto &[campo, valor] : valores)
        ds->FieldByName(QLatin1String(campo))->SetValue(valor);
    ds->Post();
    return mrOk;
}

} // namespace

TEST_F(MenuPrograma, EntriesFollowTheCompanySettings)
{
    EXPECT_EQ(Estado(), QStringLiteral("010"));
    EXPECT_TRUE(Acao("TVexaDMLocalFisico")->isEnabled());
    EXPECT_FALSE(Acao("TLanzaDMCentroCusto")->isEnabled());
    EXPECT_FALSE(Acao("TVexaDMPatCfgGrupo")->isEnabled());
    // The "60 Configurações" entry (Plano de Contas) is expected hidden, while the settings action
    // is visible with its shortcut.
    EXPECT_FALSE(Acao("TLanzaDMCfgPlanoEspec")->isVisible());
    EXPECT_TRUE(Acao("TVexaDMCfgEmpresaPat")->isVisible());
    EXPECT_EQ(Acao("TVexaDMCfgEmpresaPat")->shortcut(), QKeySequence(QStringLiteral("Shift+Ctrl+F12")));
}

TEST_F(MenuPrograma, SettingsActionInAnyLetterCaseOpensTheDialogWhoseOutcomeDrivesTheMenu)
{
    // Cancelled: nothing changes, even after edits in the dialog.
    AbrirConfiguracao(QStringLiteral("ACTTVEXADMCFGEMPRESAPAT"), [](TnDMClientDataSet *dm) {
        // The field is edited, but the callback returns mrCancel, so the menu's digits stay "010".
        dm->nClientDataSet()->Edit();
        dm->nClientDataSet()->FieldByName(QStringLiteral("USACONTROLEGRUPO"))->SetAsString(QStringLiteral("1"));
        return int(mrCancel);
    });
    EXPECT_EQ(Estado(), QStringLiteral("010"));

    // Confirmed: the new flags apply at once.
    AbrirConfiguracao(QStringLiteral("acttvexadmcfgempresapat"), [](TnDMClientDataSet *dm) {
        // Turns cost centres on with a start date, locations off and groups on, so the digits
        // become "101".
        return Gravar(dm, {{"UTILCENTROCUSTO", "1"}, {"INICIOUTILCENTROCUSTO", QDate(2026, 1, 1)},
                           {"UTILIZARATEIOGERENCIAL", "0"}, {"UTILLOCALFISICO", "0"}, {"USACONTROLEGRUPO", "1"}});
    });
    EXPECT_EQ(Estado(), QStringLiteral("101"));
    AbrirConfiguracao(QStringLiteral("actTVexaDMCfgEmpresaPat"), [](TnDMClientDataSet *dm) {
        // Only the group flag changes. The other flags keep what the previous dialog posted,
        // giving "100", and company 1 stays selected.
        return Gravar(dm, {{"USACONTROLEGRUPO", "0"}});
    });
    EXPECT_EQ(Estado(), QStringLiteral("100"));
    EXPECT_EQ(Selecao().CodigoEmpresa(), 1);
}

TEST_F(MenuPrograma, ConfirmedDialogWithoutValidSettingsCancelsTheCompany)
{
    // Switching to company 2 and refreshing the menu makes Estado reflect that company before the
    // dialog runs.
    Selecao().SetCodigoEmpresa(2);   // a company without settings
    FMenu->ConfigurarVisualMenu();
    const QString antes = Estado();
    // Ok with no edit leaves company 2 without settings. The expected cancellation message is
    // answered, the selection drops to 0 and the entries keep their previous state.
    AbrirConfiguracao(QStringLiteral("actTVexaDMCfgEmpresaPat"), [](TnDMClientDataSet *) { return int(mrOk); },
                      Kxconsts::VexaSCancelamentoSelecaoEmpresa());
    EXPECT_EQ(Selecao().CodigoEmpresa(), 0);
    EXPECT_EQ(Estado(), antes);
}

TEST_F(MenuPrograma, DeclaresTheTopEntriesToolBarAndClosesTheAssetRegister)
{
    QStringList topo;
    // Collects the texts of the menu bar's top actions, with the accelerator ampersands kept.
    for (QAction *a : FMenu->nMainMenu->actions())
        topo << a->text();
    // The module's nine entries, then the desktop's window and system menus.
    EXPECT_EQ(topo, QStringList({"&Pat 2.0", "Á&reas de Trabalho", "&Cadastros", "&Movimentos", "C&onsultas",
                                 "&Utilitários", "Co&nfigurações", "R&elatórios", "Ant&igo Patrimonial", "&Janela",
                                 "&Sistema"}));
    EXPECT_EQ(FMenu->windowTitle(), QStringLiteral("Controle Patrimonial - Ostrane"));

    const QList<TnBotaoMain> &botoes = FMenu->BotoesMain();
    ASSERT_EQ(botoes.size(), 3);
    // Each expected line reads class|caption|flag|text. The first arg call fills %1 and %2, then
    // the flag fills %3 as an int and the text fills %4.
    const QStringList esperados = {"TVexaDMPatBem|Cadastro de Bens|0|Bens", "TVexaDPContabilizarBem|Contabilização|0|Contabilização",
                                   "TMurzaDPKelpoAgenda|Agenda Tributária|1|Agenda Tributária"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(QStringLiteral("%1|%2|%3|%4").arg(botoes[i].NomeClasse, botoes[i].Caption).arg(int(botoes[i].Flag)).arg(botoes[i].Texto),
                  esperados[i]);

    // Closing frees the register's shared instance; nothing to free is fine too.
    Nutilform::CriarDM(QStringLiteral("TVexaDMPatBem"));
    // The shared instance is found under the class name without its leading T.
    ASSERT_NE(Nutilform::FindGlobalDataModule(QStringLiteral("VexaDMPatBem")), nullptr);
    FMenu->close();
    EXPECT_EQ(Nutilform::FindGlobalDataModule(QStringLiteral("VexaDMPatBem")), nullptr);
    // Called again after close, when there is nothing left to free.
    FMenu->FormClose(FMenu.get());
}

TEST_F(MenuPrograma, StatusPanelTwoTakesWhatTheOthersLeave)
{
    FMenu->resize(800, 600);
    FMenu->show();
    ASSERT_EQ(FMenu->PanelCount(), 4);
    FMenu->SetPanelWidth(0, 100);
    FMenu->SetPanelWidth(1, 150);
    FMenu->SetPanelWidth(3, 50);
    FMenu->nStatusBar->setFixedWidth(800);
    FMenu->nStatusBarResize(FMenu->nStatusBar);
    // 800 minus 100, 150 and 50 leaves 500; the expected 498 means panel 2 gets two pixels less
    // than that remainder.
    EXPECT_EQ(FMenu->PanelWidth(2), 498);
}

TEST(SplashPrograma, ListsTheSuiteModules)
{
    TVexaSSplash splash;
    EXPECT_EQ(splash.GetListaSplashItens().size(), 9);
    EXPECT_EQ(splash.nImageFundo->size(), QSize(700, 467));
}

TEST_F(MenuPrograma, AfterConversionHookRegistersTheStandardJobsOnce)
{
    ASSERT_TRUE(bool(Nutilprojeto::FDepoisConverter));
    // The hook is called twice with a null argument. A single row afterwards shows the second call
    // added no duplicate job.
    Nutilprojeto::FDepoisConverter(nullptr);
    Nutilprojeto::FDepoisConverter(nullptr);
    const TResultadoSQL r = Nutildb::ConsultarSQL(QStringLiteral("select NOMECLASSE, DESCRJOB from JOBCADASTRO"));
    ASSERT_EQ(r.Linhas.size(), 1);
    EXPECT_EQ(r.Linhas[0][0].toString(), QStringLiteral("TVexaDPContabilizarBemTamu"));
    EXPECT_EQ(r.Linhas[0][1].toString(), QStringLiteral("Contabilização dos Movimentos"));
}
