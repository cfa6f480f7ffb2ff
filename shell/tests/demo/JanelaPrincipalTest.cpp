// The main window as a user meets it, over the demo data: its opening size
// with the status panels side by side and each user's geometry kept; child
// forms in the document area, closed from the keyboard and listed in
// "Janela"; the change of company and branch; the product's box.

#include "Ndireito.h"
#include "Nmenu.h"
#include "Nsenha.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "TnAction.h"
#include "TnDMClientDataSet.h"
#include "TnFormModelo.h"
#include "TnFrmMenuOstrane.h"
#include "Nutilformqt.h"
#include "TnFrmVisDataSet.h"
#include "TnResponderQt.h"
#include "TnSelecao.h"
#include "RoteiroJanelas.h"
#include "VexaTestEsquema.h"
#include "VexaTestRespostas.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The company's locations, a register the menu opens.
class TAmostraDMLocalJanela : public TnDMClientDataSet {
public:
    // A grid form over LOCALFISICO. Its caption is the text the document-area test looks for in
    // the "Janela" list.
    void DataModuleCreate() override
    {
        TnDMClientDataSet::DataModuleCreate();
        Tabela = QStringLiteral("LOCALFISICO");
        Caption = QStringLiteral("Locais da Empresa");
        TipoForm = ntfConGrid;
    }
    QString PegarVerificaSelecao() const override { return QStringLiteral("CodigoEmpresa"); }
    void GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                          const TnConjuntoModulos &modulos) const override
    {
        if (!modulos.contains(12))
            return;
        TnAction *a = lista.NovaAction(this, onExecute);
        a->Category = QStringLiteral("10 Cadastros");
        a->Caption = QStringLiteral("Locais da Empresa");
        a->SetControlaDireito(false);
    }
};
VEXA_REGISTRAR_CLASSE(TAmostraDMLocalJanela);

class JanelaPrincipal : public VexaTest::TesteEsquemaDemo {
protected:
    void SetUp() override
    {
        TesteEsquemaDemo::SetUp();
        // The settings file sits in a temporary directory, so saved geometry starts empty in each
        // test. TearDown sets the name back to empty.
        TnFrmMenuOstrane::SetArquivoConfiguracao(FPasta.filePath(QStringLiteral("vexa.ini")));
        // Creates two active administrators, 60 and 61, each with a hash and salt from Guardar for
        // a password built from its code.
        for (const auto &[codigo, nome] : {std::pair{60, "ana"}, std::pair{61, "bruno"}}) {
            const Nsenha::TSenhaGuardada s = Nsenha::Guardar(QStringLiteral("s3nha-%1").arg(codigo));
            Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO USUARIO (CODIGOUSUARIO, NOMEUSUARIO, SENHAHASH, "
                                                      "SENHASALT, ADMINISTRADOR, ATIVO) VALUES (:C, :N, :H, :S, '1', '1')"),
                                       {codigo, QString::fromLatin1(nome), s.Hash, s.Salt});
        }
        // ana is the user whose geometry the first test stores; bruno logs in later to show that
        // geometry is kept per user.
        Ndireito::LoginLocal(QStringLiteral("ana"));
        Selecao().SetCodigoEmpresa(1);
        // Company 1 with branch 1 gives the status text that the geometry test expects in panel 1.
        Selecao().SetCodigoEstab(1);
        Nmenu::GerarAcoes(FAcoes, {}, {12});
    }
    void TearDown() override
    {
        TnFrmMenuOstrane::SetArquivoConfiguracao(QString());
        Nutilform::DestruirTodosDM();
        Selecao().LimparEmpresa();
        Ndireito::Logout();
        TesteEsquemaDemo::TearDown();
    }
    std::unique_ptr<TnFrmMenuOstrane> Abrir()
    {
        auto m = std::make_unique<TnFrmMenuOstrane>();
        // Only two top entries are set, and this happens before Montar builds the menu.
        m->ItensTopo = {QStringLiteral("&Cadastros"), QStringLiteral("&Movimentos")};
        m->Montar(&FAcoes);
        m->AtualizarStatus();
        m->Exibir();
        m->activateWindow();
        // Waits for activation so that key clicks sent to the window reach it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(m.get()));
        return m;
    }
    static QStringList Menu(QMenu *menu)
    {
        QStringList r;
        for (QAction *a : menu->actions())
            if (!a->isSeparator())
                r << a->text();
        return r;
    }
    QTemporaryDir FPasta;
    TnActionList FAcoes;
};

} // namespace

TEST_F(JanelaPrincipal, OpensLargeWithItsPanelsSideBySideAndKeepsEachUsersGeometry)
{
    QRect deAna;
    {
        std::unique_ptr<TnFrmMenuOstrane> m = Abrir();
        const QRect tela = m->screen()->availableGeometry();
        // The opening size is at least 1024 by 600, or the available screen size when the screen
        // is smaller.
        EXPECT_GE(m->width(), qMin(tela.width(), 1024));
        EXPECT_GE(m->height(), qMin(tela.height(), 600));
        // Panels side by side within the bar, in order, none over another.
        const QRect barra = m->nStatusBar->rect();
        QList<QRect> paineis;
        for (int i = 0; i < m->PanelCount(); ++i) {
            auto *p = m->nStatusBar->findChild<QLabel *>(QStringLiteral("pnlStatus%1").arg(i));
            ASSERT_NE(p, nullptr);
            // Maps each panel's origin into the bar's coordinates, so it can be compared with the
            // bar's rect.
            paineis << QRect(p->mapTo(m->nStatusBar, QPoint(0, 0)), p->size());
            EXPECT_TRUE(barra.contains(paineis.last())) << i;
        }
        for (int i = 1; i < paineis.size(); ++i)
            EXPECT_GT(paineis[i].left(), paineis[i - 1].right()) << i;
        EXPECT_EQ(m->PanelText(1), QStringLiteral("1 - Metalúrgica Vale do Itajaí Ltda. / Filial 1 - MATRIZ BLUMENAU"));
        // Moves the window by 10,10 and sets it to 900x560; the frame geometry is then recorded
        // before closing.
        m->setGeometry(QRect(m->geometry().topLeft() + QPoint(10, 10), QSize(900, 560)));
        deAna = m->frameGeometry();
        m->close();
    }
    {
        std::unique_ptr<TnFrmMenuOstrane> m = Abrir();
        // As left, up to the title bar the platform may add once more.
        const QRect r = m->frameGeometry();
        // Position and height may each differ by up to ten pixels; width must match exactly.
        EXPECT_LE((r.topLeft() - deAna.topLeft()).manhattanLength(), 10) << r.y() << " " << deAna.y();
        EXPECT_EQ(r.width(), deAna.width());
        EXPECT_LE(qAbs(r.height() - deAna.height()), 10);
        m->close();
    }
    Ndireito::LoginLocal(QStringLiteral("bruno"));
    std::unique_ptr<TnFrmMenuOstrane> m = Abrir();
    // bruno has no saved geometry, so his window does not open at ana's size.
    EXPECT_NE(m->size(), deAna.size());
}

TEST_F(JanelaPrincipal, ChildFormsLiveInTheDocumentAreaAndCloseFromTheKeyboard)
{
    std::unique_ptr<TnFrmMenuOstrane> m = Abrir();
    QMdiArea *area = m->AreaDocumentos();
    auto abrir = [&] { m->findChild<QAction *>(QStringLiteral("actTAmostraDMLocalJanela"))->trigger(); };
    struct Caso {
        const char *nome;
        std::function<void(QMdiSubWindow *)> fechar;
    };
    const QList<Caso> casos = {
        {"Ctrl+W", [&](QMdiSubWindow *) { QTest::keyClick(m.get(), Qt::Key_W, Qt::ControlModifier); }},
        {"Ctrl+F4", [&](QMdiSubWindow *) { QTest::keyClick(m.get(), Qt::Key_F4, Qt::ControlModifier); }},
    };
    // Each case starts with an empty area, because the previous case closed its window.
    for (const Caso &c : casos) {
        abrir();
        // Opened again: the same window comes forward.
        abrir();
        ASSERT_EQ(area->subWindowList().size(), 1) << c.nome;
        QMdiSubWindow *sub = area->activeSubWindow();
        ASSERT_NE(sub, nullptr);
        auto *form = qobject_cast<TnFrmVisDataSet *>(sub->widget());
        ASSERT_NE(form, nullptr);
        EXPECT_FALSE(form->isWindow());
        // The grid shows 17 rows for company 1.
        EXPECT_EQ(form->Modelo()->LinhaCount(), 17);
        QMenu *janela = m->findChild<QMenu *>(QStringLiteral("mnuJanela"));
        // Emitting aboutToShow makes the menu fill its window list without being opened; the first
        // window is numbered "&1".
        Q_EMIT janela->aboutToShow();
        EXPECT_TRUE(Menu(janela).contains(QStringLiteral("&1 Locais da Empresa"))) << Menu(janela).join('|').toStdString();
        // Esc leaves the tab and what it shows alone.
        QTest::keyClick(sub->widget()->focusWidget() ? sub->widget()->focusWidget() : sub, Qt::Key_Escape);
        // Flushing deferred deletes means a window closed through deleteLater would already be
        // gone before the count.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(area->subWindowList().size(), 1) << c.nome;
        c.fechar(sub);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(area->subWindowList().isEmpty()) << c.nome;
    }
}

TEST_F(JanelaPrincipal, ChangingCompanyAndBranchClosesTheFormsAndFollowsTheChoice)
{
    Nutildb::ExecutarSQLDireto(QStringLiteral("INSERT INTO EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) VALUES (4, 'Outra Empresa')"));
    TnResponderQt responder;
    TnResponderInstalado instalado(&responder);
    Nutilformqt::InstalarFormsModais();
    std::unique_ptr<TnFrmMenuOstrane> m = Abrir();
    m->findChild<QAction *>(QStringLiteral("actTAmostraDMLocalJanela"))->trigger();
    ASSERT_EQ(m->AreaDocumentos()->subWindowList().size(), 1);

    // Cancelled: everything stays as it was.
    {
        VexaTest::RoteiroJanelas roteiro;
        // Rejecting the first choice dialog makes TrocarEmpresa return false.
        roteiro.Em(QStringLiteral("frmEscolha"), [](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
        EXPECT_FALSE(m->TrocarEmpresa());
    }
    EXPECT_EQ(Selecao().CodigoEmpresa(), 1);
    EXPECT_EQ(Selecao().CodigoEstab(), 1);

    // The company, then its branch: the branch's own name and code are offered.
    QStringList filiais;
    VexaTest::RoteiroJanelas roteiro;
    // Selects the grid row whose first column equals the code, then clicks the button captioned
    // Confirmar.
    auto escolher = [](QWidget *w, const QString &codigo) {
        auto *grade = w->findChild<QTableView *>(QStringLiteral("nGrid"));
        for (int i = 0; i < grade->model()->rowCount(); ++i)
            if (grade->model()->index(i, 0).data().toString() == codigo)
                grade->selectRow(i);
        for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
            if (b->text() == QLatin1String("Confirmar"))
                b->click();
    };
    // The first dialog picks company 1. The second records each branch as "code name" and then
    // picks branch 2.
    roteiro.Em(QStringLiteral("frmEscolha"), [&](QWidget *w) { escolher(w, QStringLiteral("1")); })
        .Em(QStringLiteral("frmEscolha"), [&](QWidget *w) {
            auto *grade = w->findChild<QTableView *>(QStringLiteral("nGrid"));
            for (int i = 0; i < grade->model()->rowCount(); ++i)
                filiais << grade->model()->index(i, 0).data().toString() + QLatin1Char(' ')
                               + grade->model()->index(i, 1).data().toString();
            escolher(w, QStringLiteral("2"));
        });
    EXPECT_TRUE(m->TrocarEmpresa());
    // Lets queued events run before checking that the script was not abandoned and that the forms
    // were closed.
    QApplication::processEvents();
    EXPECT_FALSE(roteiro.Abandonou());
    EXPECT_TRUE(m->AreaDocumentos()->subWindowList().isEmpty());
    EXPECT_EQ(filiais.join(QLatin1Char('|')), QStringLiteral("1 MATRIZ BLUMENAU|2 FILIAL JOINVILLE"));
    EXPECT_EQ(Selecao().CodigoEstab(), 2);
    EXPECT_EQ(m->PanelText(1), QStringLiteral("1 - Metalúrgica Vale do Itajaí Ltda. / Filial 2 - FILIAL JOINVILLE"));
}

TEST_F(JanelaPrincipal, TheSystemMenuShowsTheProductAndLeaves)
{
    // Sets the product name and version for the about text; both are cleared at the end so later
    // tests don't see them.
    qApp->setProperty("ProductName", QStringLiteral("Ostrane"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.0.1"));
    std::unique_ptr<TnFrmMenuOstrane> m = Abrir();
    QMenu *sistema = m->findChild<QMenu *>(QStringLiteral("mnuSistema"));
    ASSERT_NE(sistema, nullptr);
    EXPECT_EQ(Menu(sistema).join(QLatin1Char('|')), QStringLiteral("&Trocar Empresa/Filial...|S&obre...|&Sair"));
    {
        VexaTest::Respostas r;
        // The about message must contain the product name, and it is answered with 0.
        r.EsperarContendo(QStringLiteral("Ostrane"), 0);
        m->findChild<QAction *>(QStringLiteral("actSobre"))->trigger();
    }
    EXPECT_TRUE(TnFrmMenuOstrane::TextoSobre().contains(QStringLiteral("Versão 2.0.1")));
    m->findChild<QAction *>(QStringLiteral("actSair"))->trigger();
    // After Sair the window is no longer visible.
    EXPECT_FALSE(m->isVisible());
    qApp->setProperty("ProductName", QVariant());
    QCoreApplication::setApplicationVersion(QString());
}
