// The asset register inside the main window, as a user opens it: the per-asset
// queries of its tool bar (and of the menu) open in the document area with
// their rows, the credit rule page shows the rule's instalments below it, no
// key is bound twice between the main window and the form, the search shows
// the lookup's columns with list texts, and lookups offer only what the
// fields accept.

#include "Ndireito.h"
#include "NesquemaAdministrador.h"
#include "Nmenu.h"
#include "Nutilform.h"
#include "Nutilformprocesso.h"
#include "Nutilformqt.h"
#include "TLanzaDCPlanoEspec.h"
#include "TVexaServicos.h"
#include "TVexaServicosDACON.h"
#include "TnAction.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnDMPowerParam.h"
#include "TnDefinicaoCampo.h"
#include "TnField.h"
#include "TnFormModelo.h"
#include "TnFrmMenuOstrane.h"
#include "TnFrmPowerParam.h"
#include "TnFrmVisDataSet.h"
#include "TnPainelParametros.h"
#include "TnPowerParam.h"
#include "TnResponderQt.h"
#include "RoteiroJanelas.h"
#include "VexaTesteCadastroBem.h"
#include "VexaTestRespostas.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The suite's lookups (accounts, cost centres) are registered in this program,
// as in the desktop's.
[[maybe_unused]] const QMetaObject *const LookupsDaSuite = &TLanzaDCPlanoEspec::staticMetaObject;

class JanelasBem : public TesteCadastroBem {
protected:
    void SetUp() override
    {
        TesteCadastroBem::SetUp();
        TnFrmMenuOstrane::SetArquivoConfiguracao(FPasta.filePath(QStringLiteral("vexa.ini")));
        NesquemaAdministrador::CriarAdministrador(Conexao(), QStringLiteral("contador"), QStringLiteral("s3nha-Cont"));
        Ndireito::LoginLocal(QStringLiteral("contador"));
        Nutilformqt::InstalarFormsModais();
        Nutilformprocesso::InstalarFormsProcesso();
        Nmenu::GerarAcoes(FAcoes, [this](TnAction *a) { FMenu->AbrirClasse(a->NomeClasse()); }, {12});
        FMenu = std::make_unique<TnFrmMenuOstrane>();
        FMenu->ItensTopo = {QStringLiteral("&Pat 2.0"), QStringLiteral("&Cadastros"), QStringLiteral("&Movimentos")};
        FMenu->Montar(&FAcoes);
        FMenu->Exibir();
    }
    void TearDown() override
    {
        if (FMenu)
            FMenu->FecharJanelas();
        FMenu.reset();
        TnFrmMenuOstrane::SetArquivoConfiguracao(QString());
        Ndireito::Logout();
        TesteCadastroBem::TearDown();
    }
    // The asset register opened from the menu, on the asset given.
    TnFrmVisual *AbrirCadastro(qint64 bem)
    {
        EXPECT_TRUE(FMenu->AbrirClasse(QStringLiteral("TVexaDMPATBEM")));
        QMdiSubWindow *sub = FMenu->AreaDocumentos()->activeSubWindow();
        auto *form = sub ? qobject_cast<TnFrmVisual *>(sub->widget()) : nullptr;
        if (!form)
            return nullptr;
        auto *modelo = form->findChild<TnFormModelo *>();
        EXPECT_TRUE(modelo->DataSet()->Locate(QStringLiteral("CODIGOBEM"), bem)) << bem;
        modelo->Ler();
        return form;
    }
    QTemporaryDir FPasta;
    TnActionList FAcoes;
    std::unique_ptr<TnFrmMenuOstrane> FMenu;
};

// How many rows a grid shows whole to the user: the rows, each as high as the
// grid draws it, that lie whole in the part of its viewport that its scroll
// areas and splitters leave on screen; below the last row, the rows of the
// grid's default height that the room left would hold.
int LinhasVisiveis(const QTableView *grade)
{
    const QRect visivel = grade->viewport()->visibleRegion().boundingRect();
    int linhas = 0, fim = 0;
    for (int r = 0; r < grade->model()->rowCount(); ++r) {
        if (grade->isRowHidden(r))
            continue;
        const int topo = grade->rowViewportPosition(r);
        fim = topo + grade->rowHeight(r);
        if (topo >= visivel.top() && fim <= visivel.bottom() + 1)
            ++linhas;
    }
    const int padrao = grade->verticalHeader()->defaultSectionSize();
    return linhas + (padrao > 0 ? qMax(0, visivel.bottom() + 1 - qMax(fim, visivel.top())) / padrao : 0);
}

int LinhasNasGrades(const QWidget *form)
{
    int linhas = 0;
    for (const QTableView *grade : form->findChildren<QTableView *>())
        if (grade->objectName() == QLatin1String("nDBGrid") && grade->model())
            linhas = qMax(linhas, grade->model()->rowCount());
    return linhas;
}

} // namespace

// Each query of the form's tool bar opens as a window of the document area,
// titled as its menu entry, over the rows of the asset the form is on.
TEST_F(JanelasBem, ConsultasDoBemAbremComLinhas)
{
    VexaTest::Respostas respostas;
    // Asset 26's charges, generated as a save of its configuration does.
    TVexaServicos::RegerarEncargos(26, QDate());
    struct Caso {
        const char *Acao, *Titulo, *BemComLinhas;
    } casos[] = {
        {"actExibirConsultaEncargos", "Consulta de Encargos por Bem",
         "select min(CODIGOBEM) from PATENCCONTACONTABIL"},
        {"actExibirConsultaBaixas", "Consulta de Baixas por Bem",
         "select min(A.CODIGOBEM) from PATBAIXABEMCONTACONTABIL B join PATBEMCONTACONTABIL A "
         "on A.CODIGOBEMCONTACONTABIL = B.CODIGOBEMCONTACONTABIL"},
        {"actExibirConsultaTransferencias", "Consulta de Transferências por Bem",
         "select min(A.CODIGOBEM) from PATTRANSFBEMCONTACONTABIL T join PATBEMCONTACONTABIL A "
         "on A.CODIGOBEMCONTACONTABIL = T.CODIGOBEMCONTACONTABIL"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Acao);
        const qint64 bem = Valor(c.BemComLinhas).toLongLong();
        ASSERT_GT(bem, 0);
        TnFrmVisual *cadastro = AbrirCadastro(bem);
        ASSERT_NE(cadastro, nullptr);
        QAction *acao = cadastro->findChild<QAction *>(QLatin1String(c.Acao));
        ASSERT_NE(acao, nullptr);
        acao->trigger();
        QMdiSubWindow *sub = FMenu->AreaDocumentos()->activeSubWindow();
        ASSERT_NE(sub, nullptr);
        auto *consulta = qobject_cast<TnFrmPowerParam *>(sub->widget());
        ASSERT_NE(consulta, nullptr) << sub->windowTitle().toStdString();
        EXPECT_EQ(sub->windowTitle(), QString::fromUtf8(c.Titulo));
        EXPECT_GT(LinhasNasGrades(consulta), 0);
        FMenu->FecharJanelas();
    }
}

namespace {

// The keys live where the focus stands, as the window system finds them: the
// main window's (of its own window), those of every widget around the focus,
// and the focused widget's own.
QStringList AtalhosVivos(QWidget *janela, QWidget *foco)
{
    QStringList vivos;
    for (QAction *a : janela->findChildren<QAction *>()) {
        if (a->shortcuts().isEmpty() || !a->isEnabled() || !a->isVisible())
            continue;
        bool vivo = a->shortcutContext() == Qt::ApplicationShortcut;
        for (QObject *o : a->associatedObjects()) {
            auto *w = qobject_cast<QWidget *>(o);
            if (!w)
                continue;
            if (qobject_cast<QMenu *>(w) && w->parentWidget())
                w = w->parentWidget();
            switch (a->shortcutContext()) {
            case Qt::WindowShortcut: vivo = vivo || w->window() == foco->window(); break;
            case Qt::WidgetWithChildrenShortcut: vivo = vivo || w == foco || w->isAncestorOf(foco); break;
            case Qt::WidgetShortcut: vivo = vivo || w == foco; break;
            default: break;
            }
        }
        if (vivo)
            for (const QKeySequence &tecla : a->shortcuts())
                vivos << tecla.toString() + QStringLiteral(" ") + (a->objectName().isEmpty() ? a->text() : a->objectName());
    }
    vivos.sort();
    return vivos;
}

} // namespace

// One owner per key: wherever the focus stands in the asset form (its own
// fields, or a field of a detail page's form), the keys live there are bound
// once between the main window and the forms.
TEST_F(JanelasBem, NenhumAtalhoDuplicadoEntreAJanelaEOCadastro)
{
    VexaTest::Respostas respostas;
    TnFrmVisual *cadastro = AbrirCadastro(1);
    ASSERT_NE(cadastro, nullptr);
    QList<TnFrmVisual *> forms{cadastro};
    forms += cadastro->findChildren<TnFrmVisual *>();
    int lugares = 0;
    QStringList todos;
    for (TnFrmVisual *form : forms) {
        // The form's page in front, then its first field of its own.
        for (QWidget *w = form; w && w != cadastro; w = w->parentWidget())
            if (auto *abas = qobject_cast<QTabWidget *>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
                abas->setCurrentWidget(w);
        QLineEdit *campo = nullptr;
        for (QLineEdit *e : form->findChildren<QLineEdit *>()) {
            QWidget *dono = e->parentWidget();
            while (dono && !qobject_cast<TnFrmVisual *>(dono))
                dono = dono->parentWidget();
            if (dono == form && e->isEnabled() && e->objectName() != QLatin1String("edPesquisa")) {
                campo = e;
                break;
            }
        }
        if (!campo)
            continue;
        campo->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        if (QApplication::focusWidget() != campo)
            continue;
        ++lugares;
        const QStringList vivos = AtalhosVivos(FMenu.get(), campo);
        todos += vivos;
        QStringList teclas;
        for (const QString &v : vivos)
            teclas << v.section(QLatin1Char(' '), 0, 0);
        for (const QString &t : teclas)
            EXPECT_EQ(teclas.count(t), 1) << form->windowTitle().toStdString() << ": "
                                          << vivos.join(QStringLiteral(", ")).toStdString();
    }
    EXPECT_GE(lugares, 3);
    // The record steps, the window switch and the form's own keys are all there.
    for (const char *tecla : {"Ctrl+PgDown nActFProximo", "Ctrl+F6 actProximaJanela", "Ctrl+E actExibirConsultaEncargos"})
        EXPECT_TRUE(todos.contains(QLatin1String(tecla))) << tecla << " " << todos.join(QStringLiteral(", ")).toStdString();
}

// The credit rule page of the asset form holds the rule and, below it, the
// rule's instalments.
TEST_F(JanelasBem, RegraDeCreditoMostraSuasParcelas)
{
    VexaTest::Respostas respostas;
    // Asset 12's instalments, generated as a save of its rule does.
    TVexaServicosDACON::RegerarCreditosDaconBem(12, QDate());
    ASSERT_GT(Valor("select count(*) from PATCREDITODACON where CODIGOBEM = 12").toLongLong(), 0);
    // On a screen of 1280 x 800.
    FMenu->resize(1280, 800);
    QApplication::processEvents();
    TnFrmVisual *cadastro = AbrirCadastro(12);
    ASSERT_NE(cadastro, nullptr);
    QTabWidget *paginas = nullptr;
    int pagina = -1;
    for (QTabWidget *t : cadastro->findChildren<QTabWidget *>())
        for (int i = 0; i < t->count(); ++i)
            if (t->tabText(i) == QStringLiteral("Crédito Pis/Cofins (&4)")) {
                paginas = t;
                pagina = i;
            }
    ASSERT_NE(paginas, nullptr);
    QStringList internas;
    for (QTabWidget *t : paginas->widget(pagina)->findChildren<QTabWidget *>())
        for (int i = 0; i < t->count(); ++i)
            internas << t->tabText(i);
    EXPECT_TRUE(internas.contains(QStringLiteral("Detalhamento dos Créditos"))) << internas.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(paginas->tabText(0).right(4), QStringLiteral("(&1)"));

    // Both grids show rows the user can read without scrolling the page: the
    // rules a few, the instalments (one per month) most of a year.
    paginas->setCurrentIndex(pagina);
    QApplication::processEvents();
    const QTableView *regras = nullptr, *parcelas = nullptr;
    const QTabWidget *detalhes = nullptr;
    for (const QTabWidget *t : paginas->widget(pagina)->findChildren<QTabWidget *>())
        for (int i = 0; i < t->count(); ++i)
            if (t->tabText(i) == QStringLiteral("Detalhamento dos Créditos")) {
                detalhes = t;
                parcelas = t->widget(i)->findChild<QTableView *>(QStringLiteral("nGrid"));
            }
    for (const QTableView *g : paginas->widget(pagina)->findChildren<QTableView *>(QStringLiteral("nGrid")))
        if (!regras && detalhes && !detalhes->isAncestorOf(g))
            regras = g;
    ASSERT_NE(regras, nullptr);
    ASSERT_NE(parcelas, nullptr);
    ASSERT_GE(parcelas->model()->rowCount(), 12);
    EXPECT_GE(LinhasVisiveis(regras), 2);
    EXPECT_GE(LinhasVisiveis(parcelas), 8);
    // Money to the right.
    const QAbstractItemModel *m = parcelas->model();
    int valor = -1;
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Valor Operação"))
            valor = c;
    ASSERT_GE(valor, 0);
    EXPECT_TRUE(m->index(0, valor).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
}

// The three per-asset queries opened from the menu: the asset is chosen in the
// panel, visible there, and the run shows its rows.
TEST_F(JanelasBem, ConsultasDoBemPeloMenuEscolhemOBem)
{
    VexaTest::Respostas respostas;
    TVexaServicos::RegerarEncargos(26, QDate());
    const struct {
        const char *Classe, *BemComLinhas;
    } casos[] = {
        {"TVexaDPConsultaEncargosBem", "select min(CODIGOBEM) from PATENCCONTACONTABIL"},
        {"TVexaDPConsultaBaixasBem",
         "select min(A.CODIGOBEM) from PATBAIXABEMCONTACONTABIL B join PATBEMCONTACONTABIL A "
         "on A.CODIGOBEMCONTACONTABIL = B.CODIGOBEMCONTACONTABIL"},
        {"TVexaDPConsultaTransferenciasBem",
         "select min(A.CODIGOBEM) from PATTRANSFBEMCONTACONTABIL T join PATBEMCONTACONTABIL A "
         "on A.CODIGOBEMCONTACONTABIL = T.CODIGOBEMCONTACONTABIL"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.Classe);
        ASSERT_TRUE(FMenu->AbrirClasse(QLatin1String(c.Classe)));
        QMdiSubWindow *sub = FMenu->AreaDocumentos()->activeSubWindow();
        auto *consulta = sub ? qobject_cast<TnFrmPowerParam *>(sub->widget()) : nullptr;
        ASSERT_NE(consulta, nullptr);
        QWidget *editor = consulta->Parametros()->Editor(QStringLiteral("pCodigoBem"));
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->isVisibleTo(consulta));
        consulta->DM()->Param(QStringLiteral("pCodigoBem"))->SetAsString(Valor(c.BemComLinhas).toString());
        consulta->Parametros()->Ler();
        consulta->Executar();
        EXPECT_GT(LinhasNasGrades(consulta), 0);
        FMenu->FecharJanelas();
    }
}

namespace {

// The column of the search window's grid under the title given.
QStringList ColunaDaGrade(const QTableView *grade, const QString &titulo)
{
    QStringList r;
    for (int c = 0; c < grade->model()->columnCount(); ++c)
        if (grade->model()->headerData(c, Qt::Horizontal).toString() == titulo)
            for (int i = 0; i < grade->model()->rowCount(); ++i)
                r << grade->model()->index(i, c).data().toString();
    r.removeDuplicates();
    r.sort();
    return r;
}

} // namespace

// The search over the register's rows shows the columns of the register's
// lookup first, and the fields with a value list by their texts.
TEST_F(JanelasBem, PesquisaMostraAsColunasDoLookupComOsTextosDasListas)
{
    TnResponderQt responder;
    TnResponderInstalado instalado(&responder);
    TnFrmVisual *cadastro = AbrirCadastro(1);
    ASSERT_NE(cadastro, nullptr);
    QStringList titulos, tipos, contabilizacoes;
    VexaTest::RoteiroJanelas roteiro;
    roteiro.Em(QStringLiteral("frmEscolha"), [&](QWidget *w) {
        auto *grade = w->findChild<QTableView *>(QStringLiteral("nGrid"));
        ASSERT_NE(grade, nullptr);
        for (int c = 0; c < grade->model()->columnCount(); ++c)
            titulos << grade->model()->headerData(c, Qt::Horizontal).toString();
        tipos = ColunaDaGrade(grade, QStringLiteral("Tipo"));
        contabilizacoes = ColunaDaGrade(grade, QStringLiteral("Tipo Contabilização"));
        static_cast<QDialog *>(w)->reject();
    });
    QAction *pesquisar = cadastro->findChild<QAction *>(QStringLiteral("nActFPesquisar"));
    ASSERT_NE(pesquisar, nullptr);
    pesquisar->trigger();
    // The company, then the lookup's description, code, number and addition.
    ASSERT_GE(titulos.size(), 5);
    EXPECT_EQ(titulos.mid(1, 4).join(QLatin1Char('|')),
              QStringLiteral("Descrição|Chave do Lançamento|Número Bem|Adição"));
    EXPECT_EQ(tipos.join(QLatin1Char('|')), QStringLiteral("Aquisição"));
    EXPECT_EQ(contabilizacoes.join(QLatin1Char('|')),
              QStringLiteral("Lançamento Normal|Lançamentos Societário/Fiscal"));
}

// The lookups of the asset form and of its allocations offer only the rows
// their save accepts: analytic groups, accounts, cost centres and locations.
TEST_F(JanelasBem, ConsultasOferecemSoAsLinhasQueOCampoAceita)
{
    TnResponderQt responder;
    TnResponderInstalado instalado(&responder);
    TnFrmVisual *cadastro = AbrirCadastro(1);
    ASSERT_NE(cadastro, nullptr);
    const struct {
        const char *Modulo, *Campo, *Tipo, *Sinteticas;
    } casos[] = {
        {"TVexaDMPATBEM", "CODIGOGRUPO", "TIPO", "select count(*) from PATGRUPO where TIPO = 1"},
        {"TVexaDMPATBEMCONTACONTABIL", "CONTACTB", "TIPOCONTA", "select count(*) from PLANOESPEC where TIPOCONTA = 1"},
        {"TVexaDMPATBEMCONTACONTABIL", "CODIGOCENTROCUSTO", "TIPOCENTROCUSTO",
         "select count(*) from CENTROCUSTO where TIPOCENTROCUSTO = 1"},
        {"TVexaDMPATBEMCONTACONTABIL", "CODIGOLOCALFISICO", "TIPOLOCALFISICO",
         "select count(*) from LOCALFISICO where TIPOLOCALFISICO = 1"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.Campo);
        // The demo's charts hold synthetic rows, which the lookup leaves out.
        EXPECT_GT(Valor(c.Sinteticas).toLongLong(), 0);
        // The asset's form model, or the model of one of its detail pages.
        auto *principal = cadastro->findChild<TnFormModelo *>();
        ASSERT_NE(principal, nullptr);
        QList<TnFormModelo *> modelos{principal};
        for (const auto &p : principal->Paginas())
            if (p->Detalhe)
                modelos << p->Detalhe;
        TnFormModelo *modelo = nullptr;
        TnDMClientDataSet *modulo = nullptr;
        for (TnFormModelo *m : modelos)
            if (auto *dm = qobject_cast<TnDMClientDataSet *>(m->Modulo); dm && dm->NomeClasse() == QLatin1String(c.Modulo)) {
                modelo = m;
                modulo = dm;
            }
        ASSERT_NE(modelo, nullptr);
        const TnDefinicaoCampo *d = modulo->Definicao(QLatin1String(c.Campo));
        ASSERT_NE(d, nullptr);
        QStringList tipos;
        int linhas = 0;
        {
            VexaTest::RoteiroJanelas roteiro;
            roteiro.Em(QStringLiteral("frmEscolha"), [&](QWidget *w) {
                auto *lookup = qobject_cast<TnDMClientDataSet *>(Nutilform::CriarDM(d->ClasseLookup));
                ASSERT_NE(lookup, nullptr);
                TnClientDataSet oferecidas;
                oferecidas.CloneCursor(lookup->nClientDataSet());
                for (oferecidas.First(); !oferecidas.Eof(); oferecidas.Next(), ++linhas)
                    tipos << oferecidas.FieldByName(QLatin1String(c.Tipo))->AsString();
                static_cast<QDialog *>(w)->reject();
            });
            EXPECT_FALSE(modelo->Pesquisar(QLatin1String(c.Campo)));
        }
        tipos.removeDuplicates();
        EXPECT_GT(linhas, 0);
        EXPECT_EQ(tipos.join(QLatin1Char(',')), QStringLiteral("2"));
    }
}

// Each page of the asset form, and each record panel on it, fits a window
// much narrower than the screen: nothing scrolls sideways, so no label is cut
// at its left.
TEST_F(JanelasBem, PaginasCabemNaJanela)
{
    VexaTest::Respostas respostas;
    TnFrmVisual *cadastro = AbrirCadastro(1);
    ASSERT_NE(cadastro, nullptr);
    QMdiSubWindow *sub = FMenu->AreaDocumentos()->activeSubWindow();
    sub->showNormal();
    QTabWidget *paginas = cadastro->findChild<QTabWidget *>(QStringLiteral("nPageControl"));
    ASSERT_NE(paginas, nullptr);
    // A window of 1024 x 768 beside the menu tree, and a narrower one.
    for (const int largura : {720, 560}) {
        sub->resize(largura, 520);
        for (int i = 0; i < paginas->count(); ++i) {
            paginas->setCurrentIndex(i);
            QApplication::processEvents();
            auto *pagina = qobject_cast<QScrollArea *>(paginas->widget(i));
            ASSERT_NE(pagina, nullptr);
            // The page and the record panels in it.
            QList<QScrollArea *> rolagens{pagina};
            rolagens += pagina->findChildren<QScrollArea *>();
            for (QScrollArea *rolagem : rolagens)
                if (rolagem->isVisible())
                    EXPECT_EQ(rolagem->horizontalScrollBar()->maximum(), 0)
                        << largura << " px, " << paginas->tabText(i).toStdString() << ": "
                        << rolagem->widget()->minimumSizeHint().width() << " > " << rolagem->viewport()->width();
        }
    }
}
