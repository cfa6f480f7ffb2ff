/*
 * Serves as the main window: menu bar, a navigation tree in a fixed dock, a tool bar, a four-panel
 * status bar and a tabbed document area. Montar builds a TnMenuModelo from an action list, and
 * Renderizar turns each model item into a QAction and a tree node, linked in FVinculos. LerEstados
 * then copies enabled and visible states onto them, and the Ed* methods change the model and rerun
 * it. A triggered entry checks its right, then AbrirClasse validates the class and opens it
 * modally or as a child window, reusing an open one. The company panel keeps its whole text in
 * FTextoEmpresa and FTextoEstab and shows it elided to fit. The window's geometry is stored per
 * user in an INI file.
 */
#include "TnFrmMenuOstrane.h"

#include "EnErro.h"
#include "Ndialogs.h"
#include "Ndireito.h"
#include "Nmenu.h"
#include "Nmodos.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "Nutilformqt.h"
#include "Nutilprojeto.h"
#include "Nutilvisual.h"
#include "TnAction.h"
#include "TnDM.h"
#include "TnDMClientDataSet.h"
#include "Nprocesso.h"
#include "TnDMPowerParam.h"
#include "TnMenuModelo.h"
#include "TnPowerParam.h"
#include "TnSelecao.h"

#include <QAction>
#include <QCloseEvent>
#include <QApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QTabBar>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>

// A rendered entry: the model's item with its menu action and its tree node.
struct TnFrmMenuOstrane::TnVinculo {
    // The links are cleared by each Renderizar, so pointers held from an earlier rendering are not
    // looked up again.
    TnMenuItem *Item;
    QAction *Acao;
    QTreeWidgetItem *No;
};

namespace {

QString SemE(const QString &s)
{
    // "&Cadastros" becomes "Cadastros"; used for tree labels and object names, where a mnemonic
    // marker has no use.
    QString r = s;
    return r.remove(QLatin1Char('&'));
}

// The refusals of opening a class from the menu: not registered, the user
// without the right of its action, the selection it requires missing. Gives
// the class's actions as the current module builds them.
std::unique_ptr<TnActionList> VerificarAbertura(const QString &nomeClasse)
{
    // An unregistered class throws before any action is built.
    const TnDM *modelo = Nutilform::ClasseModelo(nomeClasse);
    if (!modelo)
        throw EnErro(QStringLiteral("Classe não registrada: %1").arg(nomeClasse));
    auto acoes = std::make_unique<TnActionList>();
    // Actions are generated for the current module, so the right checked is that module's action
    // for the class. A class without an action skips the right check.
    modelo->GerarPrincAction(*acoes, TnNotifyAction(), {Nmodos::PegarModuloAtual()});
    const TnAction *acao = acoes->FindClasse(nomeClasse);
    if (acao)
        Ndireito::VerificarDireito(*acao);
    // The module's DefAdic selection is used first, then the dataset's own, but only when DefAdic
    // gives none. The action's VerificaSelecao, when set, overrides both.
    QString verifica = modelo->DefAdic().VerificaSelecao;
    if (auto *t = qobject_cast<const TnDMClientDataSet *>(modelo); t && verifica.isEmpty())
        verifica = t->PegarVerificaSelecao();
    if (acao && !acao->VerificaSelecao.isEmpty())
        verifica = acao->VerificaSelecao;
    // Faltantes lists the selections still missing, for example "A, B" in the message.
    const QStringList faltam = Selecao().Faltantes(verifica);
    if (!faltam.isEmpty())
        throw EnErro(QStringLiteral("Selecione antes de continuar: %1.").arg(faltam.join(QStringLiteral(", "))));
    // The caller's FindClasse pointer into this list is valid only while the returned list lives.
    return acoes;
}

// A child form's frame in the document area. Esc never closes it (Esc closes
// dialogs, menus and lists, and leaves an edit): a tab closes by Ctrl+W,
// Ctrl+F4 or its close button, so no run's results are lost to a stray key.
class TnJanelaFilha : public QMdiSubWindow {
public:
    using QMdiSubWindow::QMdiSubWindow;
    // Without this, the base destructor deleting the form would emit its destroyed signal and run
    // AbrirJanela's hide and deleteLater on a frame already being destroyed.
    ~TnJanelaFilha() override
    {
        // The form goes with the frame: its end no longer concerns the frame.
        if (widget())
            disconnect(widget(), nullptr, this, nullptr);
    }
};

} // namespace

TnFrmMenuOstrane::TnFrmMenuOstrane(QWidget *pai) : QMainWindow(pai)
{
    setObjectName(QStringLiteral("frmMenu"));
    nMainMenu = menuBar();
    nMainMenu->setObjectName(QStringLiteral("nMainMenu"));
    Nav = new QTreeWidget(this);
    Nav->setObjectName(QStringLiteral("Nav"));
    Nav->setHeaderHidden(true);
    // Every link is scanned. A disabled or missing action is not triggered, so an inactive node
    // does nothing.
    connect(Nav, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *no) {
        for (const TnVinculo &v : FVinculos)
            if (v.No == no && v.Acao && v.Acao->isEnabled())
                v.Acao->trigger();
    });
    auto *doca = new QDockWidget(this);
    doca->setObjectName(QStringLiteral("dckNav"));
    doca->setWidget(Nav);
    // The dock cannot be closed, moved or floated.
    doca->setFeatures(QDockWidget::NoDockWidgetFeatures);
    addDockWidget(Qt::LeftDockWidgetArea, doca);
    nToolBar = addToolBar(QString());
    nToolBar->setObjectName(QStringLiteral("nToolBar"));
    nStatusBar = statusBar();
    nStatusBar->setObjectName(QStringLiteral("nStatusBar"));
    nStatusBar->setSizeGripEnabled(false);
    // User, company and branch, messages, date: side by side, the messages
    // taking what the others leave.
    for (int largura : {160, 330, 150, 90}) {
        auto *painel = new QLabel(nStatusBar);
        // Panels are named pnlStatus0 to pnlStatus3 in the order of the widths above; other
        // methods address them by these indexes.
        painel->setObjectName(QStringLiteral("pnlStatus%1").arg(FPaineis.size()));
        painel->setFrameShape(QFrame::StyledPanel);
        painel->setFrameShadow(QFrame::Sunken);
        painel->setFixedWidth(largura);
        nStatusBar->addPermanentWidget(painel);
        FPaineis << painel;
    }
    // Lets eventFilter refit the company panel whenever the status bar changes size.
    nStatusBar->installEventFilter(this);
    // Below this the panels would not fit side by side.
    setMinimumSize(800, 480);

    FArea = new QMdiArea(this);
    FArea->setObjectName(QStringLiteral("nAreaDocumentos"));
    FArea->setViewMode(QMdiArea::TabbedView);
    FArea->setTabsClosable(true);
    FArea->setTabsMovable(true);
    FArea->setDocumentMode(true);
    FArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(FArea);
    // The messages panel names the window in front; a menu's hints replace it
    // while the menu is open.
    QLabel *mensagens = FPaineis.at(2);
    // When no window is active, sub is null and the panel is cleared.
    connect(FArea, &QMdiArea::subWindowActivated, mensagens, [mensagens](QMdiSubWindow *sub) {
        mensagens->setText(sub ? sub->windowTitle() : QString());
    });
}

namespace {

// Set by SetArquivoConfiguracao. While empty, Configuracoes uses the user-scope INI file instead.
QString &ArquivoConfiguracao()
{
    static QString a;
    return a;
}

// A fresh QSettings is made per call. It writes its changes when the returned pointer is destroyed
// at the end of the caller's statement.
std::unique_ptr<QSettings> Configuracoes()
{
    if (!ArquivoConfiguracao().isEmpty())
        return std::make_unique<QSettings>(ArquivoConfiguracao(), QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vexa"),
                                       QStringLiteral("vexa"));
}

} // namespace

void TnFrmMenuOstrane::SetArquivoConfiguracao(const QString &arquivo)
{
    ArquivoConfiguracao() = arquivo;
}

QString TnFrmMenuOstrane::ChaveGeometria()
{
    const QString usuario = Ndireito::UsuarioLogado() ? Ndireito::UsuarioAtual().Nome : QString();
    // For example, user "ADMIN" gives "JanelaPrincipal/admin/Geometria", and no logged user gives
    // "JanelaPrincipal/_/Geometria", so each user keeps a separate geometry.
    return QStringLiteral("JanelaPrincipal/%1/Geometria").arg(usuario.isEmpty() ? QStringLiteral("_") : usuario.toLower());
}

void TnFrmMenuOstrane::Exibir()
{
    const QByteArray guardada = Configuracoes()->value(ChaveGeometria()).toByteArray();
    // Nothing stored, or stored bytes that restoreGeometry refuses, falls back to the default
    // size.
    if (guardada.isEmpty() || !restoreGeometry(guardada)) {
        // Most of the screen, centred; never below the window's minimum.
        const QRect tela = (screen() ? screen() : QGuiApplication::primaryScreen())->availableGeometry();
        // A 1920x1040 work area gives 1366x860; a 1280x720 one gives 1280x720; a 640x400 one is
        // raised to the 800x480 minimum.
        const QSize tamanho = QSize(qMin(tela.width(), 1366), qMin(tela.height(), 860)).expandedTo(minimumSize());
        resize(tamanho);
        // The top-left corner is placed half the size before the screen's centre, which centres
        // the window.
        move(tela.center() - QPoint(tamanho.width() / 2, tamanho.height() / 2));
    }
    show();
}

QMdiSubWindow *TnFrmMenuOstrane::AbrirJanela(QWidget *form)
{
    // The frame belongs to the area, and WA_DeleteOnClose deletes frame and form together when the
    // tab closes.
    auto *sub = new TnJanelaFilha(FArea);
    sub->setObjectName(QStringLiteral("sub") + form->objectName());
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // A form built as a top-level window is turned into a plain widget so it can be embedded.
    form->setWindowFlags(Qt::Widget);
    sub->setWidget(form);
    sub->setWindowTitle(form->windowTitle());
    connect(form, &QWidget::windowTitleChanged, sub, &QWidget::setWindowTitle);
    // A form that ends itself (hidden, deleted) takes its frame along.
    connect(form, &QObject::destroyed, sub, [sub] {
        sub->hide();
        sub->deleteLater();
    });
    // The frame's own menu keeps no keys: Ctrl+W and Ctrl+F4 are the Janela menu's.
    for (QAction *a : sub->systemMenu()->actions())
        a->setShortcuts({});
    FArea->addSubWindow(sub);
    sub->showMaximized();
    FArea->setActiveSubWindow(sub);
    // The form's focus widget is used, else the next in the focus chain, but only when it lies
    // inside the form.
    if (QWidget *foco = form->focusWidget() ? form->focusWidget() : form->nextInFocusChain(); foco && form->isAncestorOf(foco))
        foco->setFocus(Qt::OtherFocusReason);
    return sub;
}

bool TnFrmMenuOstrane::FecharJanelas()
{
    QList<QPointer<QMdiSubWindow>> fechadas;
    // Windows are closed in list order. The first that refuses stops the loop and gives false, and
    // those already closed stay closed.
    for (QMdiSubWindow *sub : FArea->subWindowList()) {
        if (!sub->close())
            return false;
        fechadas << sub;
    }
    // Gone now, not later: what they showed may be freed next.
    for (const QPointer<QMdiSubWindow> &sub : std::as_const(fechadas))
        delete sub.data();
    return true;
}

bool TnFrmMenuOstrane::TrocarEmpresa()
{
    if (!FecharJanelas())
        return false;
    // The codes are kept so that cancelling the company choice puts the previous selection back.
    const qint64 empresa = Selecao().CodigoEmpresa();
    const qint64 estab = Selecao().CodigoEstab();
    if (!Nutilprojeto::EscolherEmpresa()) {
        Selecao().SetCodigoEmpresa(empresa);
        Selecao().SetCodigoEstab(estab);
        return false;
    }
    // The branch choice's outcome is not checked; the switch goes on either way.
    Nutilprojeto::EscolherEstab();
    // Instances read for the previous company go; the menu follows the new one.
    Nutilform::DestruirTodosDM();
    try {
        // A failure is reported, yet the status is refreshed and the switch still counts as done.
        ConfigurarVisualMenu();
    } catch (...) {
        Ndialogs::TratarExcecao(std::current_exception());
    }
    AtualizarStatus();
    return true;
}

QString TnFrmMenuOstrane::TextoSobre()
{
    // Lines hold the product, the display name when it differs from the product, and "Versão x";
    // the text is empty when none is set.
    const QString produto = qApp->property("ProductName").toString();
    QStringList linhas;
    if (!produto.isEmpty())
        linhas << produto;
    if (!QApplication::applicationDisplayName().isEmpty() && QApplication::applicationDisplayName() != produto)
        linhas << QApplication::applicationDisplayName();
    if (!QCoreApplication::applicationVersion().isEmpty())
        linhas << QStringLiteral("Versão %1").arg(QCoreApplication::applicationVersion());
    return linhas.join(QLatin1Char('\n'));
}

void TnFrmMenuOstrane::Sobre()
{
    Ndialogs::nShowMessage(TextoSobre());
}

QList<QKeySequence> TnFrmMenuOstrane::TeclasLivres(const QList<QKeySequence> &teclas) const
{
    QList<QKeySequence> livres;
    for (const QKeySequence &t : teclas) {
        bool tomada = false;
        // A key counts as taken when any model action has the same shortcut, and with no model
        // every key is free. For example, an action on Ctrl+W leaves Fechar with only Ctrl+F4.
        for (int i = 0; !tomada && FModelo && FModelo->Acoes() && i < FModelo->Acoes()->Count(); ++i)
            if (const int atalho = FModelo->Acoes()->Items(i)->ShortCut; atalho != 0)
                tomada = QKeySequence(atalho) == t;
        if (!tomada)
            livres << t;
    }
    return livres;
}

void TnFrmMenuOstrane::CriarMenusPrograma()
{
    // Renderizar calls this last, so Janela and Sistema come after the model's menus.
    FMenuJanela = nMainMenu->addMenu(QStringLiteral("&Janela"));
    FMenuJanela->setObjectName(QStringLiteral("mnuJanela"));
    QAction *fechar = FMenuJanela->addAction(QStringLiteral("&Fechar"), FArea, &QMdiArea::closeActiveSubWindow);
    fechar->setObjectName(QStringLiteral("actFecharJanela"));
    fechar->setShortcuts(TeclasLivres({QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_F4)}));
    QAction *todas = FMenuJanela->addAction(QStringLiteral("Fechar &Todas"), this, [this] { FecharJanelas(); });
    todas->setObjectName(QStringLiteral("actFecharTodas"));
    QAction *proxima = FMenuJanela->addAction(QStringLiteral("&Próxima"), FArea, &QMdiArea::activateNextSubWindow);
    proxima->setObjectName(QStringLiteral("actProximaJanela"));
    proxima->setShortcuts(TeclasLivres({QKeySequence(Qt::CTRL | Qt::Key_F6)}));
    QAction *anterior = FMenuJanela->addAction(QStringLiteral("&Anterior"), FArea, &QMdiArea::activatePreviousSubWindow);
    anterior->setObjectName(QStringLiteral("actJanelaAnterior"));
    anterior->setShortcuts(TeclasLivres({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6)}));
    FMenuJanela->addSeparator();
    // The list of open windows is rebuilt each time the menu opens.
    connect(FMenuJanela, &QMenu::aboutToShow, this, &TnFrmMenuOstrane::LerMenuJanela);

    FMenuSistema = nMainMenu->addMenu(QStringLiteral("&Sistema"));
    FMenuSistema->setObjectName(QStringLiteral("mnuSistema"));
    QAction *trocar = FMenuSistema->addAction(QStringLiteral("&Trocar Empresa/Filial..."), this, [this] { TrocarEmpresa(); });
    trocar->setObjectName(QStringLiteral("actTrocarEmpresa"));
    QAction *sobre = FMenuSistema->addAction(QStringLiteral("S&obre..."), this, [this] { Sobre(); });
    sobre->setObjectName(QStringLiteral("actSobre"));
    FMenuSistema->addSeparator();
    QAction *sair = FMenuSistema->addAction(QStringLiteral("&Sair"), this, &QWidget::close);
    sair->setObjectName(QStringLiteral("actSair"));
    sair->setShortcuts(TeclasLivres({QKeySequence(Qt::CTRL | Qt::Key_Q)}));
}

void TnFrmMenuOstrane::LerMenuJanela()
{
    // The list of open forms, after the fixed entries.
    for (QAction *a : std::as_const(FAcoesJanelas)) {
        FMenuJanela->removeAction(a);
        a->deleteLater();
    }
    FAcoesJanelas.clear();
    const QList<QMdiSubWindow *> janelas = FArea->subWindowList();
    int n = 0;
    for (QMdiSubWindow *sub : janelas) {
        ++n;
        // Entries are numbered from 1 in area order, for example "&1 Clientes", so each number
        // works as the entry's mnemonic key.
        auto *a = new QAction(QStringLiteral("&%1 %2").arg(n).arg(sub->windowTitle()), FMenuJanela);
        a->setCheckable(true);
        a->setChecked(sub == FArea->activeSubWindow());
        // A window closed after the menu was built reads as null, and its entry then does nothing.
        QPointer<QMdiSubWindow> alvo(sub);
        connect(a, &QAction::triggered, this, [this, alvo] {
            if (alvo)
                FArea->setActiveSubWindow(alvo);
        });
        FMenuJanela->addAction(a);
        FAcoesJanelas << a;
    }
}

TnFrmMenuOstrane::~TnFrmMenuOstrane() = default;

void TnFrmMenuOstrane::Montar(TnActionList *acoes)
{
    // The new model replaces the old one, so the links are rebuilt by Renderizar before any use.
    // LerEstados runs last so the tool bar's buttons get their states too. CriarBtnToolBar does
    // nothing in this class.
    FModelo = std::make_unique<TnMenuModelo>(ItensTopo);
    FModelo->Montar(acoes);
    Renderizar();
    ConfigurarVisualMenu();
    nToolBar->clear();
    FBotoes.clear();
    CriarBtnToolBar();
    LerEstados();
}

void TnFrmMenuOstrane::Montar(TnActionList *acoes, std::function<void(TnActionList &)> gerar)
{
    // The generator is kept. With a list and a generator, the list is regenerated now, and Nmenu
    // is given a callback that reruns this whole build when the actions change.
    FGerar = std::move(gerar);
    if (acoes && FGerar) {
        acoes->Clear();
        FGerar(*acoes);
        Nmenu::SetAoMudarAcoes(this, [this] {
            if (FModelo && FModelo->Acoes() && FGerar)
                Montar(FModelo->Acoes(), FGerar);
        });
    }
    Montar(acoes);
}

void TnFrmMenuOstrane::Renderizar()
{
    FVinculos.clear();
    // The menus of an earlier rendering go with their entries.
    for (QAction *a : nMainMenu->actions())
        if (QMenu *m = a->menu(); m && m->parent() == nMainMenu)
            m->deleteLater();
    nMainMenu->clear();
    Nav->clear();
    // These menus are freed with the others; CriarMenusPrograma makes them again.
    FMenuJanela = nullptr;
    FMenuSistema = nullptr;
    FAcoesJanelas.clear();
    TnMenuItem *raiz = FModelo->Raiz();
    for (int i = 0; i < raiz->Count(); ++i) {
        TnMenuItem *topo = raiz->Items(i);
        QMenu *menu = nMainMenu->addMenu(topo->Caption());
        menu->setObjectName(QStringLiteral("mnu") + SemE(topo->Caption()));
        // Hovering shows an entry's status tip in the messages panel, and closing the menu gives
        // the panel back to the active window's title.
        connect(menu, &QMenu::hovered, this, [this](QAction *a) { SetPanelText(2, a->statusTip()); });
        connect(menu, &QMenu::aboutToHide, FPaineis.at(2), [this] {
            QMdiSubWindow *sub = FArea->activeSubWindow();
            SetPanelText(2, sub ? sub->windowTitle() : QString());
        });
        auto *no = new QTreeWidgetItem(Nav, {SemE(topo->Caption())});
        FVinculos.push_back({topo, menu->menuAction(), no});
        for (int j = 0; j < topo->Count(); ++j)
            RenderizarItem(topo->Items(j), menu, no);
    }
    CriarMenusPrograma();
}

void TnFrmMenuOstrane::RenderizarItem(TnMenuItem *item, QMenu *menu, QTreeWidgetItem *pai)
{
    auto *no = new QTreeWidgetItem(pai, {SemE(item->Caption())});
    TnAction *acao = item->Action();
    // An item without an action becomes a submenu, and its children are rendered into it and under
    // its node.
    if (!acao) {
        QMenu *sub = menu->addMenu(item->Caption());
        FVinculos.push_back({item, sub->menuAction(), no});
        for (int i = 0; i < item->Count(); ++i)
            RenderizarItem(item->Items(i), sub, no);
        return;
    }
    // The separator goes before the entry that asks for it.
    if (acao->MenuSeparador)
        menu->addSeparator();
    QAction *a = menu->addAction(item->Caption());
    a->setObjectName(acao->Name);
    // The class name, parameters and execute-on-open flag ride on the action, and actShowForm
    // reads them back for AbrirClasse.
    a->setData(acao->NomeClasse());
    a->setProperty("vexaParametros", acao->Opcoes.value(QStringLiteral("Parametros")));
    a->setProperty("vexaExecutar", acao->Opcoes.value(QStringLiteral("ExecutarAoAbrir")));
    a->setStatusTip(acao->Hint.isEmpty() ? SemE(acao->Caption) : acao->Hint);
    a->setIcon(Nutilvisual::Icone(acao->ImageIndex));
    // The action's key combination (Qt's combined key and modifiers).
    if (acao->ShortCut != 0)
        a->setShortcut(QKeySequence(acao->ShortCut));
    no->setIcon(0, a->icon());
    no->setData(0, Qt::UserRole, acao->NomeClasse());
    // The entry's right is checked before the program's handler sees it, as
    // running the action does.
    connect(a, &QAction::triggered, this, [this, a, acao] {
        try {
            Ndireito::VerificarDireito(*acao);
        } catch (...) {
            Ndialogs::TratarExcecao(std::current_exception());
            return;
        }
        actShowForm(a);
    });
    FVinculos.push_back({item, a, no});
}

void TnFrmMenuOstrane::LerEstados()
{
    // Each link's action and node mirror the item's state. A disabled node also does nothing on
    // activation, because the itemActivated handler checks the action.
    for (const TnVinculo &v : FVinculos) {
        v.Acao->setEnabled(v.Item->Enabled());
        v.Acao->setVisible(v.Item->Visible());
        v.No->setDisabled(!v.Item->Enabled());
        v.No->setHidden(!v.Item->Visible());
    }
    // The tool bar's buttons follow the actions of their classes.
    for (QAction *b : nToolBar->actions())
        if (const TnAction *a = FModelo && FModelo->Acoes() ? FModelo->Acoes()->FindClasse(b->data().toString()) : nullptr) {
            b->setEnabled(a->Enabled);
            b->setVisible(a->Visible);
        }
}

void TnFrmMenuOstrane::actShowForm(QObject *sender)
{
    // A sender that is not a QAction is ignored. Missing properties give an empty map and false.
    if (auto *a = qobject_cast<QAction *>(sender))
        AbrirClasse(a->data().toString(), a->property("vexaParametros").toMap(), a->property("vexaExecutar").toBool());
}

// These four do nothing in this class.
void TnFrmMenuOstrane::ConfigurarVisualMenu() {}
void TnFrmMenuOstrane::CriarBtnToolBar() {}
void TnFrmMenuOstrane::FormClose(QObject *) {}
void TnFrmMenuOstrane::nStatusBarResize(QObject *) {}

void TnFrmMenuOstrane::closeEvent(QCloseEvent *ev)
{
    // A child form with changes the user keeps stops the leaving.
    if (!FecharJanelas()) {
        ev->ignore();
        return;
    }
    // The geometry is stored only for a shown window, so a window closed before Exibir leaves the
    // stored value alone.
    if (isVisible())
        Configuracoes()->setValue(ChaveGeometria(), saveGeometry());
    FormClose(this);
    QMainWindow::closeEvent(ev);
}

bool TnFrmMenuOstrane::eventFilter(QObject *obj, QEvent *ev)
{
    // The company panel is refitted first, so the program's resize step sees its new width.
    if (obj == nStatusBar && ev->type() == QEvent::Resize) {
        CaberEmpresa();
        nStatusBarResize(nStatusBar);
    }
    return QMainWindow::eventFilter(obj, ev);
}

bool TnFrmMenuOstrane::AbrirClasse(const QString &nomeClasse, const QVariantMap &parametros, bool executar)
{
    try {
        // A class whose action asks for it opens modally, as a new instance.
        const std::unique_ptr<TnActionList> acoes = VerificarAbertura(nomeClasse);
        const TnAction *acao = acoes->FindClasse(nomeClasse);
        const auto *abrir = dynamic_cast<const TnActAbrirForm *>(acao);
        // The class opens modally when its action is a TnActAbrirForm marked Modal, or when its
        // options hold "Modal" as true.
        const bool modal = (abrir && abrir->Modal) || (acao && acao->Opcoes.value(QStringLiteral("Modal")).toBool());
        if (modal)
            return Ndialogs::ShowFormModal(this, nomeClasse);
        // A class already open in the document area comes to the front.
        for (QMdiSubWindow *sub : FArea->subWindowList())
            if (sub->property("vexaClasse").toString().compare(nomeClasse, Qt::CaseInsensitive) == 0 &&
                sub->property("vexaParametros").toMap() == parametros) {
                FArea->setActiveSubWindow(sub);
                return true;
            }
        TnDM *dm = Nutilform::CriarDM(nomeClasse);
        auto *processo = qobject_cast<TnDMPowerParam *>(dm);
        // Parameters reach only a TnDMPowerParam. Its form is created first when missing, then
        // each value is set by the parameter's key.
        if (processo && !parametros.isEmpty()) {
            if (!processo->TemForm())
                processo->CriarForm();
            for (auto p = parametros.cbegin(); p != parametros.cend(); ++p)
                processo->Param(p.key())->SetValor(p.value());
        }
        // A module presented modally, or one that gives no window, falls through to the modal
        // display, which counts as success only on mrOk.
        if (!dm->Apresentacao().Modal) {
            // Table modules and processes open as child forms of the window.
            if (QWidget *janela = Nutilformqt::CriarJanelaDM(dm)) {
                // An invisible module's window is freed at once, yet the process still runs when
                // asked.
                if (dm->Apresentacao().Visivel) {
                    QMdiSubWindow *sub = AbrirJanela(janela);
                    sub->setProperty("vexaClasse", nomeClasse);
                    sub->setProperty("vexaParametros", parametros);
                } else {
                    delete janela;
                }
                if (processo && executar)
                    Nprocesso::ExecutarProcesso(*processo);
                return true;
            }
        }
        return Ndialogs::ExibirFormModal(dm) == mrOk;
    } catch (...) {
        Ndialogs::TratarExcecao(std::current_exception());
    }
    return false;
}

bool TnFrmMenuOstrane::ShowFormModal(QObject *sender, const QString &nomeClasse)
{
    return Ndialogs::ShowFormModal(sender, nomeClasse);
}

void TnFrmMenuOstrane::EdEnabledAction(const QString &nomeClasse, bool enabled)
{
    // States are reread only when the model reports that something changed.
    if (FModelo && FModelo->EdEnabledAction(nomeClasse, enabled))
        LerEstados();
}

void TnFrmMenuOstrane::EdVisibleAction(const QString &nomeClasse, bool visible)
{
    if (FModelo && FModelo->EdVisibleAction(nomeClasse, visible))
        LerEstados();
}

TnMenuItem *TnFrmMenuOstrane::FindMenu(const QString &caption, const QString &topo) const
{
    return FModelo ? FModelo->FindMenu(caption, topo) : nullptr;
}

void TnFrmMenuOstrane::EdEnabledMenu(const QString &caption, bool enabled, const QString &topo)
{
    if (FModelo && FModelo->EdEnabledMenu(caption, enabled, topo))
        LerEstados();
}

bool TnFrmMenuOstrane::CriarToolButtonMain(const QString &nomeClasse, const QString &caption, bool flag,
                                           const QString &texto, int numero)
{
    // An unregistered class gets no button and false. Each accepted button's arguments are
    // recorded in FBotoes.
    if (!Nutilform::ClasseRegistrada(nomeClasse))
        return false;
    FBotoes.append({nomeClasse, caption, flag, texto, numero});
    // The button shows its text when given, else the caption.
    QAction *a = nToolBar->addAction(texto.isEmpty() ? caption : texto);
    a->setObjectName(QStringLiteral("btn") + nomeClasse);
    a->setToolTip(caption);
    a->setStatusTip(caption);
    a->setData(nomeClasse);
    if (const TnAction *acao = FModelo && FModelo->Acoes() ? FModelo->Acoes()->FindClasse(nomeClasse) : nullptr)
        a->setIcon(Nutilvisual::Icone(acao->ImageIndex));
    connect(a, &QAction::triggered, this, [this, a] { actShowForm(a); });
    return true;
}

int TnFrmMenuOstrane::PanelCount() const
{
    return int(FPaineis.size());
}

int TnFrmMenuOstrane::PanelWidth(int painel) const
{
    // Indexes run from 0 to 3, in the order the panels were created.
    return FPaineis.at(painel)->width();
}

void TnFrmMenuOstrane::SetPanelWidth(int painel, int largura)
{
    // A negative width is clamped to 0.
    FPaineis.at(painel)->setFixedWidth(qMax(0, largura));
}

void TnFrmMenuOstrane::SetPanelText(int painel, const QString &texto)
{
    // Setting the company panel directly makes its whole text the company part and clears the
    // branch part, so PanelText(1) gives back this text.
    if (painel == 1) {
        FTextoEmpresa = texto;
        FTextoEstab.clear();
    }
    FPaineis.at(painel)->setText(texto);
}

QString TnFrmMenuOstrane::PanelText(int painel) const
{
    // The company's panel: its whole text, however much of it is in sight.
    if (painel == 1)
        return FTextoEmpresa + FTextoEstab;
    return FPaineis.at(painel)->text();
}

void TnFrmMenuOstrane::AtualizarStatus()
{
    // The panel is blank when no one is logged in.
    SetPanelText(0, Ndireito::UsuarioLogado() ? QStringLiteral("Usuário: %1").arg(Ndireito::UsuarioAtual().Nome)
                                              : QString());
    const qint64 empresa = Selecao().CodigoEmpresa();
    QString textoEmpresa, textoEstab;
    // With company code 0, both the company and branch texts stay empty.
    if (empresa != 0) {
        const TResultadoSQL r = Nutildb::ConsultarSQL(
            QStringLiteral("SELECT NOMEEMPRESA FROM EMPRESA WHERE CODIGOEMPRESA = :CODIGOEMPRESA"), {empresa});
        const QVariant nome = r.Linhas.isEmpty() ? QVariant() : r.Linhas.first().value(0);
        // Code 12 named "Matriz" gives "12 - Matriz"; with no name found, only "12". A branch adds
        // " / Filial <name>".
        textoEmpresa = nome.isNull() ? QString::number(empresa)
                                     : QStringLiteral("%1 - %2").arg(empresa).arg(nome.toString());
        if (const qint64 estab = Selecao().CodigoEstab(); estab != 0)
            textoEstab = QStringLiteral(" / Filial %1").arg(Nutilprojeto::NomeEstab(empresa, estab));
    }
    // SetPanelText(1) clears FTextoEstab, so both parts are stored again after it.
    SetPanelText(1, textoEmpresa + textoEstab);
    FTextoEmpresa = textoEmpresa;
    FTextoEstab = textoEstab;
    FPaineis.at(1)->setToolTip(textoEmpresa + textoEstab);
    SetPanelText(3, Nutil::Date().toString(QStringLiteral("dd/MM/yyyy")));
    // The company and branch (up to half the bar; the tooltip holds it all) and
    // the date are shown whole; the program's resize step shares the rest.
    auto caber = [this](int painel, int minimo, int maximo) {
        QLabel *p = FPaineis.at(painel);
        // Width is the text's advance plus frames, margins and 12 px, kept between the bounds. The
        // date gets between 90 and 200 px.
        const int largura = p->fontMetrics().horizontalAdvance(p->text()) + 2 * p->frameWidth() + 2 * p->margin() + 12;
        SetPanelWidth(painel, qBound(minimo, largura, qMax(minimo, maximo)));
    };
    caber(3, 90, 200);
    CaberEmpresa();
    nStatusBarResize(nStatusBar);
}

QString TnFrmMenuOstrane::TextoCabendo(const QFontMetrics &medida, const QString &empresa, const QString &estab,
                                       int largura)
{
    if (medida.horizontalAdvance(empresa + estab) <= largura)
        return empresa + estab;
    // The company keeps at least four ellipsis widths; with less room, the whole text is elided at
    // its end instead.
    const int minimo = medida.horizontalAdvance(QStringLiteral("…")) * 4;
    // Joined texts may measure a pixel more than their parts.
    for (int resto = largura - medida.horizontalAdvance(estab); resto >= minimo; --resto)
        if (const QString texto = medida.elidedText(empresa, Qt::ElideRight, resto) + estab;
            medida.horizontalAdvance(texto) <= largura)
            return texto;
    return medida.elidedText(empresa + estab, Qt::ElideRight, largura);
}

void TnFrmMenuOstrane::CaberEmpresa()
{
    // The company and branch whole up to half the bar (the tooltip holds it
    // all); past that the branch stays whole and the company's name gives way.
    QLabel *p = FPaineis.at(1);
    const int folga = 2 * p->frameWidth() + 2 * p->margin() + 12;
    const QString inteiro = FTextoEmpresa + FTextoEstab;
    // Room is left for the messages' panel at its first width.
    const int livre = nStatusBar->width() - PanelWidth(0) - PanelWidth(3) - 150 - 24;
    // The upper bound is the smaller of half the bar and the free room, but never below 330. With
    // the numbers above it is min(600, 776) = 600, and the width is then the text's width clamped
    // to 330..600.
    SetPanelWidth(1, qBound(330, p->fontMetrics().horizontalAdvance(inteiro) + folga,
                            qMax(330, qMin(nStatusBar->width() / 2, livre))));
    // setFixedWidth also set the maximum width, so the text is fitted to the panel's final width
    // less the padding, plus 8 px.
    p->setText(TextoCabendo(p->fontMetrics(), FTextoEmpresa, FTextoEstab, p->maximumWidth() - folga + 8));
}

int TnFrmMenuOstrane::LarguraRestante(int larguraBarra, const QList<int> &larguras, int painel)
{
    int outros = 0;
    for (qsizetype i = 0; i < larguras.size(); ++i)
        if (i != painel)
            outros += larguras[i];
    // A 1000 px bar with widths 160, 330, 150 and 90 gives panel 2 1000-580-2 = 418.
    return larguraBarra - outros - 2;
}

void TnFrmMenuOstrane::AjustarPainelRestante(int painel)
{
    // The panels' current widths are read, so the chosen panel takes what the others leave now.
    QList<int> larguras;
    for (QLabel *p : FPaineis)
        larguras << p->width();
    SetPanelWidth(painel, LarguraRestante(nStatusBar->width(), larguras, painel));
}
