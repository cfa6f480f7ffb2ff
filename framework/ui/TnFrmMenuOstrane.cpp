#include "TnFrmMenuOstrane.h"

#include "EnErro.h"
#include "Ndialogs.h"
#include "Ndireito.h"
#include "Nmodos.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "Nutilformqt.h"
#include "Nutilvisual.h"
#include "TnAction.h"
#include "TnDM.h"
#include "TnDMClientDataSet.h"
#include "TnMenuModelo.h"
#include "TnSelecao.h"

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>

// A rendered entry: the model's item with its menu action and its tree node.
struct TnFrmMenuOstrane::TnVinculo {
    TnMenuItem *Item;
    QAction *Acao;
    QTreeWidgetItem *No;
};

namespace {

QString SemE(const QString &s)
{
    QString r = s;
    return r.remove(QLatin1Char('&'));
}

// The refusals of opening a class from the menu: not registered, the user
// without the right of its action, the selection it requires missing. Gives
// the class's actions as the current module builds them.
std::unique_ptr<TnActionList> VerificarAbertura(const QString &nomeClasse)
{
    const TnDM *modelo = Nutilform::ClasseModelo(nomeClasse);
    if (!modelo)
        throw EnErro(QStringLiteral("Classe não registrada: %1").arg(nomeClasse));
    auto acoes = std::make_unique<TnActionList>();
    modelo->GerarPrincAction(*acoes, TnNotifyAction(), {Nmodos::PegarModuloAtual()});
    const TnAction *acao = acoes->FindClasse(nomeClasse);
    if (acao)
        Ndireito::VerificarDireito(*acao);
    QString verifica = modelo->DefAdic().VerificaSelecao;
    if (auto *t = qobject_cast<const TnDMClientDataSet *>(modelo); t && verifica.isEmpty())
        verifica = t->PegarVerificaSelecao();
    if (acao && !acao->VerificaSelecao.isEmpty())
        verifica = acao->VerificaSelecao;
    const QStringList faltam = Selecao().Faltantes(verifica);
    if (!faltam.isEmpty())
        throw EnErro(QStringLiteral("Selecione antes de continuar: %1.").arg(faltam.join(QStringLiteral(", "))));
    return acoes;
}

} // namespace

TnFrmMenuOstrane::TnFrmMenuOstrane(QWidget *pai) : QMainWindow(pai)
{
    setObjectName(QStringLiteral("frmMenu"));
    nMainMenu = menuBar();
    nMainMenu->setObjectName(QStringLiteral("nMainMenu"));
    Nav = new QTreeWidget(this);
    Nav->setObjectName(QStringLiteral("Nav"));
    Nav->setHeaderHidden(true);
    connect(Nav, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *no) {
        for (const TnVinculo &v : FVinculos)
            if (v.No == no && v.Acao && v.Acao->isEnabled())
                v.Acao->trigger();
    });
    auto *doca = new QDockWidget(this);
    doca->setObjectName(QStringLiteral("dckNav"));
    doca->setWidget(Nav);
    doca->setFeatures(QDockWidget::NoDockWidgetFeatures);
    addDockWidget(Qt::LeftDockWidgetArea, doca);
    nToolBar = addToolBar(QString());
    nToolBar->setObjectName(QStringLiteral("nToolBar"));
    nStatusBar = statusBar();
    nStatusBar->setObjectName(QStringLiteral("nStatusBar"));
    nStatusBar->setSizeGripEnabled(false);
    // User, company, messages, date.
    for (int largura : {150, 250, 200, 100}) {
        auto *painel = new QLabel(nStatusBar);
        painel->setObjectName(QStringLiteral("pnlStatus%1").arg(FPaineis.size()));
        painel->setFixedWidth(largura);
        nStatusBar->addPermanentWidget(painel);
        FPaineis << painel;
    }
    nStatusBar->installEventFilter(this);
}

TnFrmMenuOstrane::~TnFrmMenuOstrane() = default;

void TnFrmMenuOstrane::Montar(TnActionList *acoes)
{
    FModelo = std::make_unique<TnMenuModelo>(ItensTopo);
    FModelo->Montar(acoes);
    Renderizar();
    ConfigurarVisualMenu();
    nToolBar->clear();
    FBotoes.clear();
    CriarBtnToolBar();
    LerEstados();
}

void TnFrmMenuOstrane::Renderizar()
{
    FVinculos.clear();
    nMainMenu->clear();
    Nav->clear();
    TnMenuItem *raiz = FModelo->Raiz();
    for (int i = 0; i < raiz->Count(); ++i) {
        TnMenuItem *topo = raiz->Items(i);
        QMenu *menu = nMainMenu->addMenu(topo->Caption());
        menu->setObjectName(QStringLiteral("mnu") + SemE(topo->Caption()));
        connect(menu, &QMenu::hovered, this, [this](QAction *a) { SetPanelText(2, a->statusTip()); });
        auto *no = new QTreeWidgetItem(Nav, {SemE(topo->Caption())});
        FVinculos.push_back({topo, menu->menuAction(), no});
        for (int j = 0; j < topo->Count(); ++j)
            RenderizarItem(topo->Items(j), menu, no);
    }
}

void TnFrmMenuOstrane::RenderizarItem(TnMenuItem *item, QMenu *menu, QTreeWidgetItem *pai)
{
    auto *no = new QTreeWidgetItem(pai, {SemE(item->Caption())});
    TnAction *acao = item->Action();
    if (!acao) {
        QMenu *sub = menu->addMenu(item->Caption());
        FVinculos.push_back({item, sub->menuAction(), no});
        for (int i = 0; i < item->Count(); ++i)
            RenderizarItem(item->Items(i), sub, no);
        return;
    }
    if (acao->MenuSeparador)
        menu->addSeparator();
    QAction *a = menu->addAction(item->Caption());
    a->setObjectName(acao->Name);
    a->setData(acao->NomeClasse());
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
    if (auto *a = qobject_cast<QAction *>(sender))
        AbrirClasse(a->data().toString());
}

void TnFrmMenuOstrane::ConfigurarVisualMenu() {}
void TnFrmMenuOstrane::CriarBtnToolBar() {}
void TnFrmMenuOstrane::FormClose(QObject *) {}
void TnFrmMenuOstrane::nStatusBarResize(QObject *) {}

void TnFrmMenuOstrane::closeEvent(QCloseEvent *ev)
{
    FormClose(this);
    QMainWindow::closeEvent(ev);
}

bool TnFrmMenuOstrane::eventFilter(QObject *obj, QEvent *ev)
{
    if (obj == nStatusBar && ev->type() == QEvent::Resize)
        nStatusBarResize(nStatusBar);
    return QMainWindow::eventFilter(obj, ev);
}

bool TnFrmMenuOstrane::AbrirClasse(const QString &nomeClasse)
{
    try {
        // A class whose action asks for it opens modally, as a new instance.
        const std::unique_ptr<TnActionList> acoes = VerificarAbertura(nomeClasse);
        const TnAction *acao = acoes->FindClasse(nomeClasse);
        const auto *abrir = dynamic_cast<const TnActAbrirForm *>(acao);
        const bool modal = (abrir && abrir->Modal) || (acao && acao->Opcoes.value(QStringLiteral("Modal")).toBool());
        if (modal)
            return Ndialogs::ShowFormModal(this, nomeClasse);
        TnDM *dm = Nutilform::CriarDM(nomeClasse);
        if (auto *t = qobject_cast<TnDMClientDataSet *>(dm); t && !t->Apresentacao().Modal) {
            QWidget *janela = Nutilformqt::CriarJanelaModulo(t, this);
            janela->setWindowFlag(Qt::Window);
            janela->setAttribute(Qt::WA_DeleteOnClose);
            if (Nutilformqt::AplicarApresentacao(janela, t))
                janela->show();
            return true;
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
    if (!Nutilform::ClasseRegistrada(nomeClasse))
        return false;
    FBotoes.append({nomeClasse, caption, flag, texto, numero});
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
    return FPaineis.at(painel)->width();
}

void TnFrmMenuOstrane::SetPanelWidth(int painel, int largura)
{
    FPaineis.at(painel)->setFixedWidth(qMax(0, largura));
}

void TnFrmMenuOstrane::SetPanelText(int painel, const QString &texto)
{
    FPaineis.at(painel)->setText(texto);
}

QString TnFrmMenuOstrane::PanelText(int painel) const
{
    return FPaineis.at(painel)->text();
}

void TnFrmMenuOstrane::AtualizarStatus()
{
    SetPanelText(0, Ndireito::UsuarioLogado() ? QStringLiteral("Usuário: %1").arg(Ndireito::UsuarioAtual().Nome)
                                              : QString());
    const qint64 empresa = Selecao().CodigoEmpresa();
    QString textoEmpresa;
    if (empresa != 0) {
        const TResultadoSQL r = Nutildb::ConsultarSQL(
            QStringLiteral("SELECT NOMEEMPRESA FROM EMPRESA WHERE CODIGOEMPRESA = :CODIGOEMPRESA"), {empresa});
        const QVariant nome = r.Linhas.isEmpty() ? QVariant() : r.Linhas.first().value(0);
        textoEmpresa = nome.isNull() ? QString::number(empresa)
                                     : QStringLiteral("%1 - %2").arg(empresa).arg(nome.toString());
    }
    SetPanelText(1, textoEmpresa);
    SetPanelText(3, Nutil::Date().toString(QStringLiteral("dd/MM/yyyy")));
}

int TnFrmMenuOstrane::LarguraRestante(int larguraBarra, const QList<int> &larguras, int painel)
{
    int outros = 0;
    for (qsizetype i = 0; i < larguras.size(); ++i)
        if (i != painel)
            outros += larguras[i];
    return larguraBarra - outros - 2;
}

void TnFrmMenuOstrane::AjustarPainelRestante(int painel)
{
    QList<int> larguras;
    for (QLabel *p : FPaineis)
        larguras << p->width();
    SetPanelWidth(painel, LarguraRestante(nStatusBar->width(), larguras, painel));
}
