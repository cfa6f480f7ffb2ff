// The project loop against a database with the demo data: the framework's own
// login, the company and branch choices, the packages, the main menu and a
// table module opened from it; and the stop when the database has no user.

#include "Ndireito.h"
#include "Npacotes.h"
#include "Nutilform.h"
#include "NesquemaAdministrador.h"
#include "Nutildb.h"
#include "Nutilprojeto.h"
#include "TnDMConexao.h"
#include "TnFormModelo.h"
#include "TnFrmMenuOstrane.h"
#include "TnFrmVisDataSet.h"
#include "TnSelecao.h"
#include "ProjetoNoBanco.h"
#include "RoteiroJanelas.h"
#include "VexaTestEsquema.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTableView>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Each test runs the project loop through the demo schema. TearDown destroys the project before
// the schema goes away.
class Projeto : public VexaTest::TesteEsquemaDemo {
protected:
    void SetUp() override
    {
        TesteEsquemaDemo::SetUp();
        // Along with the UI package, the package list names one that does not exist; the full run
        // still ends with exit code 0.
        FProjeto.emplace(Configuracao(), QStringList{QStringLiteral(VEXA_UI_PACOTE), QStringLiteral("VexaPkNaoExiste")});
    }
    void TearDown() override
    {
        // The project is destroyed before the base TearDown, which needs the test's own connection
        // to be current.
        FProjeto.reset();
        // The loop's connection is gone; the test's own is current again.
        Conexao().TornarAtual();
        TesteEsquemaDemo::TearDown();
    }
    // If the editor is missing, ASSERT_NE fails the test but returns only from this helper, and
    // the caller keeps going.
    static void Digitar(QWidget *janela, const char *editor, const QString &texto)
    {
        auto *e = janela->findChild<QLineEdit *>(QLatin1String(editor));
        ASSERT_NE(e, nullptr) << editor;
        e->setText(texto);
    }
    // Clicks the first button whose text matches exactly. If none matches, the failure is recorded
    // and the caller keeps going.
    static void Clicar(QWidget *janela, const QString &texto)
    {
        for (QAbstractButton *b : janela->findChildren<QAbstractButton *>())
            if (b->text() == texto) {
                b->click();
                return;
            }
        ADD_FAILURE() << "Botão ausente: " << texto.toStdString();
    }
    // Chooses the row of the chooser's grid whose first column shows `codigo`.
    static void Escolher(QWidget *janela, const QString &codigo)
    {
        auto *grade = janela->findChild<QTableView *>(QStringLiteral("nGrid"));
        ASSERT_NE(grade, nullptr);
        for (int i = 0; i < grade->model()->rowCount(); ++i)
            if (grade->model()->index(i, 0).data().toString() == codigo)
                grade->selectRow(i);
        Clicar(janela, QStringLiteral("Confirmar"));
    }

    std::optional<VexaTest::ProjetoNoBanco> FProjeto;
};

TEST_F(Projeto, LoginEmpresaFilialPacotesEMenuAteOUsuarioSair)
{
    NesquemaAdministrador::CriarAdministrador(Conexao(), QStringLiteral("admin"), QStringLiteral("s3nha-Adm"));
    // A second company is added to the demo data, so the company choice lists more than one
    // company.
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) VALUES (4, 'Outra Empresa')"));
    bool depoisConverter = false;
    // The hook records that the loop called it. It is cleared after the run.
    Nutilprojeto::FDepoisConverter = [&](QObject *) { depoisConverter = true; };

    QString erroLogin;
    QStringList painel;
    QString atalho;
    int linhasLocais = -1;
    bool temNav = false;
    VexaTest::RoteiroJanelas roteiro;
    // Each window is handled by its object name, in the order registered. The first frmEscolha is
    // the company choice and the second is the branch choice, which is why company 1 and branch 2
    // end up selected.
    roteiro
        .Em(QStringLiteral("frmLogin"),
            [&](QWidget *w) {
                Digitar(w, "edUsuario", QStringLiteral("admin"));
                Digitar(w, "edSenha", QStringLiteral("errada"));
                Clicar(w, QStringLiteral("Entrar"));
                // The error is read after the wrong password and before the right one is entered.
                erroLogin = w->findChild<QLabel *>(QStringLiteral("lblErro"))->text();
                Digitar(w, "edSenha", QStringLiteral("s3nha-Adm"));
                Clicar(w, QStringLiteral("Entrar"));
            })
        .Em(QStringLiteral("frmEscolha"), [&](QWidget *w) { Escolher(w, QStringLiteral("1")); })
        .Em(QStringLiteral("frmEscolha"), [&](QWidget *w) { Escolher(w, QStringLiteral("2")); })
        .Em(QStringLiteral("frmMenu"), [&](QWidget *w) {
            // Reads the status panels, the package action's shortcut and its navigation entry,
            // then opens the module and counts its rows. Closing the windows and quitting the
            // application ends the loop.
            auto *menu = static_cast<TnFrmMenuOstrane *>(w);
            for (int i = 0; i < menu->PanelCount(); ++i)
                painel << menu->PanelText(i);
            QAction *a = menu->findChild<QAction *>(QStringLiteral("actTVexaDMPacoteLocal"));
            ASSERT_NE(a, nullptr);
            atalho = a->shortcut().toString();
            temNav = !menu->Nav->findItems(QStringLiteral("Locais do Pacote"), Qt::MatchRecursive).isEmpty();
            a->trigger();
            for (TnFrmVisual *f : menu->findChildren<TnFrmVisual *>())
                if (f->isVisible()) {
                    linhasLocais = f->Modelo()->LinhaCount();
                    f->close();
                }
            menu->close();
            QApplication::quit();
        });

    TnFrmMenuOstrane *principal = nullptr;
    // The factory builds the main menu with two top-level items. After the loop, principal is left
    // null.
    const int codigo = Nutilprojeto::ExecutarProjeto(QStringLiteral("PAT - Ostrane"), nullptr, [] {
        auto *m = new TnFrmMenuOstrane();
        m->ItensTopo = {QStringLiteral("&Cadastros"), QStringLiteral("&Movimentos")};
        return m;
    }, &principal);
    // Cleared so later tests never call a lambda that captures this test's locals.
    Nutilprojeto::FDepoisConverter = nullptr;

    EXPECT_EQ(codigo, 0);
    EXPECT_FALSE(roteiro.Abandonou());
    EXPECT_TRUE(depoisConverter);
    EXPECT_EQ(erroLogin, QStringLiteral("Usuário ou senha inválidos."));
    EXPECT_EQ(Selecao().CodigoEmpresa(), 1);
    EXPECT_EQ(Selecao().CodigoEstab(), 2);
    ASSERT_EQ(painel.size(), 4);
    EXPECT_EQ(painel[0], QStringLiteral("Usuário: admin"));
    EXPECT_EQ(painel[1], QStringLiteral("1 - Metalúrgica Vale do Itajaí Ltda. / Filial 2 - FILIAL JOINVILLE"));
    EXPECT_FALSE(painel[3].isEmpty());
    EXPECT_EQ(atalho, QStringLiteral("Ctrl+E"));
    EXPECT_TRUE(temNav);
    // The demo's seventeen locations of company 1, in a table-module window.
    EXPECT_EQ(linhasLocais, 17);
    EXPECT_EQ(principal, nullptr);
    // Leaving logs out and unloads the packages.
    EXPECT_FALSE(Ndireito::UsuarioLogado());
    EXPECT_FALSE(Nutilform::ClasseRegistrada(QStringLiteral("TVexaDMPacoteLocal")));
}

// With no user in the database, the loop shows the question dialog instead of the login, and
// rejecting it ends the loop with exit code 1.
TEST_F(Projeto, SemUsuarioDizComoCriarOAdministradorEPara)
{
    QString texto;
    VexaTest::RoteiroJanelas roteiro;
    roteiro.Em(QStringLiteral("frmPergunta"), [&](QWidget *w) {
        texto = w->findChild<QLabel *>(QStringLiteral("lblTexto"))->text();
        static_cast<QDialog *>(w)->reject();
    });
    const int codigo = Nutilprojeto::ExecutarProjeto(QStringLiteral("PAT - Ostrane"), nullptr, nullptr, nullptr);
    EXPECT_EQ(codigo, 1);
    EXPECT_EQ(texto, QStringLiteral("Nenhum usuário cadastrado. Crie o administrador com: "
                                    "vexa-db --db <banco> create --generate-admin-password (ou com a senha em "
                                    "VEXA_ADMIN_PASSWORD)"));
}

// Cancelling the login ends the loop with exit code 0, without opening the menu or choosing a
// company.
TEST_F(Projeto, LoginCanceladoTerminaSemAbrirOMenu)
{
    NesquemaAdministrador::CriarAdministrador(Conexao(), QStringLiteral("admin"), QStringLiteral("s3nha-Adm"));
    VexaTest::RoteiroJanelas roteiro;
    roteiro.Em(QStringLiteral("frmLogin"), [&](QWidget *w) { Clicar(w, QStringLiteral("Cancelar")); });
    TnFrmMenuOstrane *principal = nullptr;
    EXPECT_EQ(Nutilprojeto::ExecutarProjeto(QStringLiteral("PAT - Ostrane"), nullptr, nullptr, &principal), 0);
    EXPECT_EQ(principal, nullptr);
    EXPECT_EQ(Selecao().CodigoEmpresa(), 0);
}

} // namespace
