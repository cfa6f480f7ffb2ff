// The program as a user walks it, over the demo database with every package
// loaded: login typed, company and branch chosen by Enter, the posting run
// opened from the menu with its "Filial" left as it opens, F9; another
// connection then finds both branches of the company posted. And no key of the
// whole menu has two owners.

#include "Ndireito.h"
#include "NesquemaAdministrador.h"
#include "Nmenu.h"
#include "Npacotes.h"
#include "Nutilform.h"
#include "Nutilformprocesso.h"
#include "Nutilformqt.h"
#include "Nutilprojeto.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnDMConexao.h"
#include "TnDefinicaoCampo.h"
#include "TnField.h"
#include "TnFrmPowerParam.h"
#include "TnMsgTreeLista.h"
#include "TnPainelParametros.h"
#include "TnPowerParam.h"
#include "TnSelecao.h"
#include "VexaPacotes.h"
#include "VexaSMenu_U.h"
#include "VexaTestEsquema.h"
#include "VexaTestProcesso.h"
#include "VexaTestRespostas.h"
#include "ProjetoNoBanco.h"
#include "RoteiroJanelas.h"

#include <QAction>
#include <QLineEdit>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <optional>
#include <gtest/gtest.h>

namespace {

// End-to-end tests of the program's menus and its posting run over the demo database. The Percurso
// fixture builds a project on the demo schema. Its test scripts each window in the order it
// appears, runs the whole program and compares counts of entries and posted periods taken before
// and during the run. The MenuCompleto fixture loads every package, selects company 1 and builds
// the menu outside any program run from generated actions. Its tests check that each shortcut has
// one owner, that the report entries and their order are right, that each report fills its grid,
// and that the rights lookups work.
class Percurso : public VexaTest::TesteEsquemaDemo {
protected:
    void SetUp() override
    {
        TesteEsquemaDemo::SetUp();
        // Built after the base SetUp because it needs Configuracao(); held in an optional so
        // TearDown can destroy it at a chosen point.
        FProjeto.emplace(Configuracao(), VexaPacotes());
    }
    void TearDown() override
    {
        // Released before the base TearDown, so the project never outlives what the base set up.
        FProjeto.reset();
        // The loop's connection is gone; the test's own is current again.
        Conexao().TornarAtual();
        TesteEsquemaDemo::TearDown();
    }
    // The entry reached through the menus of these captions ("&" ignored).
    static QAction *Entrada(QMenuBar *barra, const QStringList &caminho)
    {
        // nivel holds the actions of the current menu level; each caption in caminho moves one
        // level down.
        QList<QAction *> nivel = barra->actions();
        QAction *achada = nullptr;
        for (const QString &passo : caminho) {
            achada = nullptr;
            // Hidden actions are skipped. If several visible actions share a caption, the last one
            // wins, since achada is overwritten.
            for (QAction *a : std::as_const(nivel))
                if (a->isVisible() && QString(a->text()).remove(QLatin1Char('&')) == passo)
                    achada = a;
            if (!achada)
                return nullptr;
            // A leaf with no submenu leaves nivel empty, so any further caption returns nullptr.
            // With {"Movimentos","Contabilização","Contabilização dos Movimentos"}, the third step
            // returns the leaf.
            nivel = achada->menu() ? achada->menu()->actions() : QList<QAction *>();
        }
        // An empty caminho returns nullptr.
        return achada;
    }
    // Enter on the chooser's grid, on the row whose first column shows `codigo`.
    static void EscolherPorEnter(QWidget *janela, const QString &codigo)
    {
        auto *grade = janela->findChild<QTableView *>(QStringLiteral("nGrid"));
        // ASSERT_NE in a void helper only leaves the helper; the test goes on.
        ASSERT_NE(grade, nullptr);
        // Every matching row becomes current in turn, so the last match wins. With no match, Enter
        // acts on whatever row was already current.
        for (int i = 0; i < grade->model()->rowCount(); ++i)
            if (grade->model()->index(i, 0).data().toString() == codigo)
                grade->setCurrentIndex(grade->model()->index(i, 0));
        grade->setFocus();
        QTest::keyClick(grade, Qt::Key_Return);
    }
    // Per branch, the journal entries of January 2026 and the posted periods
    // ("1:4 2:0|1:1 2:1"), read through a connection of its own.
    QString Contagens() const
    {
        // Opened here and closed when the function returns. The counts come from a session other
        // than the program's own.
        TnDMConexao outra(Configuracao());
        QStringList r;
        // Each string is the FROM/WHERE tail of a correlated subquery in which E is the outer
        // ESTAB row. The first counts January 2026 journal entries, the second counts posted
        // periods.
        for (const char *tabela : {"LCTOCTB WHERE CODIGOEMPRESA = E.CODIGOEMPRESA AND CODIGOESTAB = E.CODIGOESTAB AND "
                                   "DATALCTOCTB BETWEEN '2026-01-01' AND '2026-01-31'",
                                   "PATPERIODOCONTABILIZADO WHERE CODIGOEMPRESA = E.CODIGOEMPRESA AND "
                                   "CODIGOESTAB = E.CODIGOESTAB"}) {
            QSqlQuery q(outra.Banco());
            const QString sql = QStringLiteral("SELECT E.CODIGOESTAB, (SELECT COUNT(*) FROM %1) FROM ESTAB E "
                                               "WHERE E.CODIGOEMPRESA = 1 ORDER BY E.CODIGOESTAB")
                                    .arg(QLatin1String(tabela));
            // EXPECT rather than ASSERT because the function returns a value. A failed query
            // leaves that part empty instead of stopping the test.
            EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
            QStringList estabs;
            while (q.next())
                estabs << q.value(0).toString() + QLatin1Char(':') + q.value(1).toString();
            // One "estab:count" pair per branch, in CODIGOESTAB order, joined by spaces. The two
            // tables are then joined by "|", for example "1:4 2:0|1:1 2:0".
            r << estabs.join(QLatin1Char(' '));
        }
        return r.join(QLatin1Char('|'));
    }

    // Empty between tests; SetUp fills it and TearDown empties it.
    std::optional<VexaTest::ProjetoNoBanco> FProjeto;
};

TEST_F(Percurso, LoginEmpresaFilialEContabilizacaoDeTodasAsFiliaisPeloMenu)
{
    // Creates the user and password that the login step types.
    NesquemaAdministrador::CriarAdministrador(Conexao(), QStringLiteral("admin"), QStringLiteral("s3nha-Adm"));
    // Stays "?" if the posting form never opens, so the later check fails instead of passing by
    // default.
    QString filialAoAbrir = QStringLiteral("?");
    // Taken before the program runs, as the baseline for the comparison.
    const QString antes = Contagens();
    QString depois;
    // The steps are given in the order the windows appear: login, then the company chooser, then
    // the branch chooser, then the menu.
    VexaTest::RoteiroJanelas roteiro(120000);
    roteiro
        .Em(QStringLiteral("frmLogin"),
            [](QWidget *w) {
                // Typed key by key as a user would; Enter in the password field submits the form.
                auto *usuario = w->findChild<QLineEdit *>(QStringLiteral("edUsuario"));
                auto *senha = w->findChild<QLineEdit *>(QStringLiteral("edSenha"));
                QTest::keyClicks(usuario, QStringLiteral("admin"));
                QTest::keyClicks(senha, QStringLiteral("s3nha-Adm"));
                QTest::keyClick(senha, Qt::Key_Return);
            })
        .Em(QStringLiteral("frmEscolha"), [](QWidget *w) { EscolherPorEnter(w, QStringLiteral("1")); })
        .Em(QStringLiteral("frmEscolha"), [](QWidget *w) { EscolherPorEnter(w, QStringLiteral("1")); })
        .Em(QStringLiteral("frmMenu"), [&](QWidget *w) {
            // Assumes the window named frmMenu is a TnFrmMenuOstrane.
            auto *menu = static_cast<TnFrmMenuOstrane *>(w);
            // The menu must become the active window before its entry is triggered and keys are
            // sent to its forms.
            menu->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(menu));
            QAction *entrada = Entrada(menu->nMainMenu, {QStringLiteral("Movimentos"), QStringLiteral("Contabilização"),
                                                         QStringLiteral("Contabilização dos Movimentos")});
            if (entrada)
                entrada->trigger();
            // Read right after trigger, so the form is expected to be open and active by then. If
            // nothing opened, sub is null and the else branch reports it.
            QMdiSubWindow *sub = menu->AreaDocumentos()->activeSubWindow();
            auto *form = sub ? qobject_cast<TnFrmPowerParam *>(sub->widget()) : nullptr;
            if (entrada && form) {
                TnPowerParam *painel = form->DM()->npqPowerParam;
                // Read before any parameter is changed, so it records the branch as the form opens
                // it.
                filialAoAbrir = painel->Param(QStringLiteral("pCodigoEstab"))->AsString();
                // Set as a user would. The month is January 2026, the same range Contagens counts.
                for (const auto &[alias, valor] : {std::pair{"pDataInicial", "01/2026"}, {"pDataFinal", "01/2026"},
                                                   {"pTipoContabilizar", "0"}, {"pTipoLancamento", "LN;LF;LS"}})
                    painel->AlterarPeloUsuario(QLatin1String(alias), QLatin1String(valor));
                // F9 runs the posting. Counts are taken inside this step, so they are read before
                // the program quits.
                QTest::keyClick(form, Qt::Key_F9);
                depois = Contagens();
            } else {
                // A non-fatal failure, so the windows still close and the loop still ends.
                ADD_FAILURE() << "A contabilização não abriu pelo menu";
            }
            // Windows are closed first, then the menu; quit ends the event loop so ExecutarProjeto
            // returns.
            menu->FecharJanelas();
            menu->close();
            QApplication::quit();
        });

    // Runs the whole program; it returns only after the quit in the last step.
    const int codigo = Nutilprojeto::ExecutarProjeto(QStringLiteral("PAT - Ostrane"), nullptr,
                                                     Nutilprojeto::Classe<TVexaSMenu>(), nullptr);
    EXPECT_EQ(codigo, 0);
    EXPECT_FALSE(roteiro.Abandonou());
    // An empty branch on opening goes with both branches changing. Entries go from 4 and 0 to 6
    // and 4, so branch 1 gains 2 and branch 2 gains 4. Posted periods go from 1 and 0 to 2 and 1.
    EXPECT_EQ(filialAoAbrir, QString());
    // Both branches: entries added to each, and each month recorded as posted.
    EXPECT_EQ(antes, QStringLiteral("1:4 2:0|1:1 2:0"));
    EXPECT_EQ(depois, QStringLiteral("1:6 2:4|1:2 2:1"));
}

class MenuCompleto : public VexaTest::TesteEsquemaDemo {
protected:
    void SetUp() override
    {
        TesteEsquemaDemo::SetUp();
        // Loads the packages so their action classes exist when the actions are generated.
        VexaTest::CarregarPacotesConstruidos(VexaPacotes());
        // Company 1 is selected before the menu and any data modules are built.
        Selecao().SetCodigoEmpresa(1);
        FMenu = std::make_unique<TVexaSMenu>();
        // Fills FAcoes; the menu is then built from a pointer to that list.
        Nmenu::GerarAcoes(FAcoes, {}, {12});
        FMenu->Montar(&FAcoes);
    }
    void TearDown() override
    {
        // The menu is destroyed before the action list it was given is cleared.
        FMenu.reset();
        FAcoes.Clear();
        // Removes the data modules created by forms opened during the test.
        Nutilform::DestruirTodosDM();
        Selecao().LimparEmpresa();
        TesteEsquemaDemo::TearDown();
    }
    // "menu path > caption" of every entry under the menu, depth first.
    static void Entradas(QMenu *menu, const QString &caminho, QList<QPair<QString, QAction *>> &r)
    {
        for (QAction *a : menu->actions()) {
            if (a->isSeparator())
                continue;
            const QString aqui = caminho + QStringLiteral(" > ") + QString(a->text()).remove(QLatin1Char('&'));
            if (a->menu())
                Entradas(a->menu(), aqui, r);
            else
                r << qMakePair(aqui, a);
        }
    }
    QList<QPair<QString, QAction *>> TodasAsEntradas() const
    {
        QList<QPair<QString, QAction *>> r;
        // Top actions without a submenu are skipped. Visibility is not checked, unlike Entrada.
        for (QAction *topo : FMenu->nMainMenu->actions())
            if (topo->menu())
                Entradas(topo->menu(), QString(topo->text()).remove(QLatin1Char('&')), r);
        return r;
    }

    std::unique_ptr<TVexaSMenu> FMenu;
    TnActionList FAcoes;
};

TEST_F(MenuCompleto, NenhumaTeclaTemDoisDonos)
{
    // Maps each key's text to the paths of the entries that use it; a key used by two entries gets
    // a list of size 2.
    QMap<QString, QStringList> donos;
    for (const auto &[caminho, acao] : TodasAsEntradas())
        for (const QKeySequence &tecla : acao->shortcuts())
            donos[tecla.toString()] << caminho;
    // Each failure names the key and every entry that shares it.
    for (auto d = donos.cbegin(); d != donos.cend(); ++d)
        EXPECT_EQ(d.value().size(), 1) << d.key().toStdString() << ": " << d.value().join(QStringLiteral(" | ")).toStdString();
    // Every key a module's action gives is that action's in the menu.
    for (int i = 0; i < FAcoes.Count(); ++i) {
        const TnAction *a = FAcoes.Items(i);
        // Found by object name, searching every child of the menu.
        auto *q = FMenu->findChild<QAction *>(a->Name);
        // Checked only for actions that have a shortcut, are meant for the menu, have a category
        // and were found in the menu.
        if (a->ShortCut != 0 && a->CriarMenu && !a->Category.isEmpty() && q)
            EXPECT_EQ(q->shortcut(), QKeySequence(a->ShortCut)) << a->Name.toStdString();
    }
    // Only one entry owns this key, and it is that entry.
    EXPECT_EQ(donos.value(QStringLiteral("Ctrl+Shift+F6")),
              QStringList{QStringLiteral("Antigo Patrimonial > Consultas > Itens")});
}

// The reports' entries, which their classes declare, under "Relatórios" in
// their order (vexa-job's --list names the same paths).
TEST_F(MenuCompleto, RelatoriosFicamEmRelatorios)
{
    // "Relatórios > " is 13 characters (10 letters plus " > "), so mid(13) leaves the caption. The
    // action's data holds the report class name.
    QStringList relatorios;
    for (const auto &[caminho, acao] : TodasAsEntradas())
        if (caminho.startsWith(QStringLiteral("Relatórios > ")))
            relatorios << caminho.mid(13) + QLatin1Char('=') + acao->data().toString();
    // QStringList equality compares order too, so the entries must appear in this order in the
    // menu.
    EXPECT_EQ(relatorios, (QStringList{
                              "Relação Geral de Bens Conta Contábil=TVexaDPRelacGeralBemContaContabil",
                              "Relação Geral de Bens Centro Custo=TVexaDPRelacGeralBemCentroCusto",
                              "Relação Geral de Bens Local Físico=TVexaDPRelacGeralBemLocalFisico",
                              "Relação de Bens Transferidos - Conta Contábil=TVexaDPRelacBensTransfContaContabil",
                              "Relação de Bens Transferidos - Centro de Custo=TVexaDPRelacBensTransfCentroCusto",
                              "Relação de Bens Transferidos - Local Físico=TVexaDPRelacBensTransfLocalFisico",
                              "Movimentação Geral=TVexaDPMovimentacaoGeral",
                              "Razão por Centro de Custo=TVexaDPGerarRazaoCentroCusto",
                              "Razão Local Físico=TVexaDPGerarRazaoLocalFisico",
                          }));
    // A top entry no action fills is not shown.
    for (QAction *topo : FMenu->nMainMenu->actions())
        if (topo->menu() && topo->menu()->actions().isEmpty())
            EXPECT_FALSE(topo->isVisible()) << topo->text().toStdString();
}

// Each report of "Relatórios", opened from its entry and run as the panel
// stands with the period filled, shows its lines in the screen's grid; the
// transferred-assets reports run on the company their panel proposes.
TEST_F(MenuCompleto, RelatoriosMostramSuasLinhasNaTela)
{
    VexaTest::Respostas respostas;
    Nutilformqt::InstalarFormsModais();
    Nutilformprocesso::InstalarFormsProcesso();
    // The whole of 2025, the base for the other parameter sets.
    const QMap<QString, QString> ano{{QStringLiteral("pDataInicial"), QStringLiteral("01/01/2025")},
                                     {QStringLiteral("pDataFinal"), QStringLiteral("31/12/2025")}};
    // Both sets start as copies of ano; insert replaces a key that is already present.
    QMap<QString, QString> geral = ano, movimento = ano;
    geral.insert(QStringLiteral("pDataAquisicaoInicial"), QStringLiteral("01/01/2000"));
    geral.insert(QStringLiteral("pDataAquisicaoFinal"), QStringLiteral("31/12/2026"));
    geral.insert(QStringLiteral("pModelo"), QStringLiteral("0"));
    geral.insert(QStringLiteral("pFormaDeprec"), QStringLiteral("0"));
    geral.insert(QStringLiteral("pRelacionarContaCtb"), QStringLiteral("0"));
    for (const auto &[alias, valor] : {std::pair{"pModelo", "1"}, {"pFormaDeprec", "0"}, {"pListarTaxaEncargo", "0"},
                                       {"pOrdem", "1"}})
        movimento.insert(QLatin1String(alias), QLatin1String(valor));
    // Copies geral, including its year period, and adds a range of location codes.
    QMap<QString, QString> local = geral;
    local.insert(QStringLiteral("pCodigoLocal"), QStringLiteral("1..99999"));
    const QMap<QString, QString> trimestre{{QStringLiteral("pDataInicial"), QStringLiteral("01/10/2025")},
                                           {QStringLiteral("pDataFinal"), QStringLiteral("31/12/2025")}};
    // Keys must match the menu captions exactly. The ASSERT below requires every report found to
    // be listed here, and the final count requires as many reports seen as cases listed.
    const QMap<QString, QMap<QString, QString>> casos{
        {QStringLiteral("Relação Geral de Bens Conta Contábil"), geral},
        {QStringLiteral("Relação Geral de Bens Centro Custo"), geral},
        {QStringLiteral("Relação Geral de Bens Local Físico"), local},
        {QStringLiteral("Relação de Bens Transferidos - Conta Contábil"), trimestre},
        {QStringLiteral("Relação de Bens Transferidos - Centro de Custo"), trimestre},
        {QStringLiteral("Relação de Bens Transferidos - Local Físico"), trimestre},
        {QStringLiteral("Movimentação Geral"), movimento},
        {QStringLiteral("Razão por Centro de Custo"), ano},
        {QStringLiteral("Razão Local Físico"), ano},
    };
    int vistos = 0;
    for (const auto &[caminho, acao] : TodasAsEntradas()) {
        if (!caminho.startsWith(QStringLiteral("Relatórios > ")))
            continue;
        const QString titulo = caminho.mid(13);
        SCOPED_TRACE(titulo.toStdString());
        ASSERT_TRUE(casos.contains(titulo));
        ++vistos;
        acao->trigger();
        const QList<QMdiSubWindow *> janelas = FMenu->AreaDocumentos()->subWindowList();
        // The newest subwindow is taken as the form just opened. Closing windows at the end of
        // each pass keeps this true for the next report.
        QMdiSubWindow *sub = janelas.isEmpty() ? nullptr : janelas.last();
        auto *form = sub ? qobject_cast<TnFrmPowerParam *>(sub->widget()) : nullptr;
        ASSERT_NE(form, nullptr);
        // Each value is set on the data module's parameter before the panel is read.
        for (auto p = casos[titulo].cbegin(); p != casos[titulo].cend(); ++p)
            form->DM()->Param(p.key())->SetAsString(p.value());
        form->Parametros()->Ler();
        // On failure, prints the message tree's text to show why the report did not run.
        EXPECT_TRUE(form->Executar()) << form->DM()->GetMsgTreeLista()->Texto().toStdString();
        ASSERT_FALSE(form->Grades().isEmpty());
        EXPECT_GT(form->Grades().first()->model()->rowCount(), 0);
        FMenu->FecharJanelas();
    }
    // Together with the ASSERT on casos, and with no duplicate captions, this shows that every
    // listed case was run.
    EXPECT_EQ(vistos, casos.size());
}

} // namespace

namespace {

// The rights window's lookups: users by name (no password column), and every
// action under rights control by its menu path and caption, those without a
// menu entry among them.
TEST_F(MenuCompleto, DireitosEscolhemUsuarioEAcaoPorNome)
{
    // Lives until the end of the test.
    const Ndireito::TnAdministradorLocal administrador;
    TnDMPtr direitos = Nutilform::CriarDMNovo(QStringLiteral("TCorvoDMUsuarioDireito"));
    auto *dm = qobject_cast<TnDMClientDataSet *>(direitos.get());
    ASSERT_NE(dm, nullptr);
    dm->Abrir();
    QStringList lookups;
    // Each field's lookup is recorded as "class:result field".
    for (const char *campo : {"CODIGOUSUARIO", "NOMEACAO"}) {
        const TnDefinicaoCampo *d = dm->Definicao(QLatin1String(campo));
        ASSERT_NE(d, nullptr) << campo;
        lookups << d->ClasseLookup + QLatin1Char(':') + d->CampoResultadoLookup;
    }
    EXPECT_EQ(lookups, (QStringList{QStringLiteral("TCorvoDCUsuario:NOMEUSUARIO"), QStringLiteral("TCorvoDCAcao:CAPTION")}));

    TnDMPtr usuarios = Nutilform::CriarDMNovo(QStringLiteral("TCorvoDCUsuario"));
    auto *u = qobject_cast<TnDMClientDataSet *>(usuarios.get());
    u->Abrir();
    QStringList campos;
    // Names are uppercased so the comparison ignores the case the dataset gives its columns.
    for (int i = 0; i < u->nClientDataSet()->FieldCount(); ++i)
        campos << u->nClientDataSet()->Fields(i)->FieldName().toUpper();
    EXPECT_EQ(campos, (QStringList{QStringLiteral("CODIGOUSUARIO"), QStringLiteral("NOMEUSUARIO"), QStringLiteral("ATIVO")}));

    TnDMPtr acoes = Nutilform::CriarDMNovo(QStringLiteral("TCorvoDCAcao"));
    auto *a = qobject_cast<TnDMClientDataSet *>(acoes.get());
    a->Abrir();
    QMap<QString, QString> linhas;
    TnClientDataSet *ds = a->nClientDataSet();
    // Walks every row; a repeated NOMEACAO keeps the last row's value.
    for (ds->First(); !ds->Eof(); ds->Next())
        linhas.insert(ds->FieldByName(QStringLiteral("NOMEACAO"))->AsString(),
                      ds->FieldByName(QStringLiteral("CAMINHO"))->AsString() + QStringLiteral(" | ")
                          + ds->FieldByName(QStringLiteral("CAPTION"))->AsString());
    // Each expected value is "menu path | caption". fromUtf8 is used because the literals contain
    // non-ASCII characters.
    for (const auto &[nome, esperado] : {
             std::pair{"actTVexaDPContabilizarBem", "Movimentos > Contabilização | Contabilização dos Movimentos"},
             {"actTVexaDMPATCFGBEM", "Cadastros > Bem (sem entrada no menu) | Configuração Bem"},
             {"DireitoLctoPat", "Lançamento Patrimonial (sem entrada no menu) | Usuário pode Lançar fora do Período Definido"},
             {"DireitoLctoCtb", "Lançamento Contábil (sem entrada no menu) | Usuário pode Lançar fora do Período Definido"},
         })
        EXPECT_EQ(linhas.value(QLatin1String(nome)), QString::fromUtf8(esperado)) << nome;
    // Actions outside rights control are no rights to give.
    EXPECT_FALSE(linhas.contains(QStringLiteral("actTVexaDPMovimentacaoGeral")));
}

} // namespace
