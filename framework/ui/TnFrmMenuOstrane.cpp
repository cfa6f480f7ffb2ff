#include "TnFrmMenuOstrane.h"

#include "EnErro.h"
#include "Ndialogs.h"
#include "Ndireito.h"
#include "Nutilform.h"
#include "Nutilformqt.h"
#include "TnDM.h"
#include "TnDMClientDataSet.h"
#include "TnSelecao.h"

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>

namespace {

QString SemE(const QString &s)
{
    QString r = s;
    return r.remove(QLatin1Char('&'));
}

bool Igual(const QString &a, const QString &b)
{
    return SemE(a).compare(SemE(b), Qt::CaseInsensitive) == 0;
}

const TnNoMenu *Procurar(const QList<TnNoMenu> &nos, const QString &caption)
{
    for (const TnNoMenu &n : nos) {
        if (Igual(n.Caption, caption))
            return &n;
        if (const TnNoMenu *f = Procurar(n.Filhos, caption))
            return f;
    }
    return nullptr;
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
    connect(Nav, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        const QString classe = item->data(0, Qt::UserRole).toString();
        if (!classe.isEmpty())
            AbrirClasse(classe);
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
        painel->setFixedWidth(largura);
        nStatusBar->addPermanentWidget(painel);
        FPaineis << painel;
    }
    nStatusBar->installEventFilter(this);
}

TnFrmMenuOstrane::~TnFrmMenuOstrane() = default;

void TnFrmMenuOstrane::Montar(const QList<TnNoMenu> &arvore)
{
    // Declared top entries first, in order; unmatched first levels after them.
    QList<TnNoMenu> raiz;
    for (const QString &topo : ItensTopo) {
        TnNoMenu n;
        n.Caption = topo;
        raiz << n;
    }
    for (const TnNoMenu &no : arvore) {
        auto it = std::find_if(raiz.begin(), raiz.end(), [&](const TnNoMenu &r) { return Igual(r.Caption, no.Caption); });
        if (it == raiz.end())
            raiz << no;
        else
            it->Filhos << no.Filhos;
    }
    FArvore = raiz;
    Renderizar();
    ConfigurarVisualMenu();
    nToolBar->clear();
    FBotoes.clear();
    CriarBtnToolBar();
}

void TnFrmMenuOstrane::Renderizar()
{
    nMainMenu->clear();
    Nav->clear();
    for (const TnNoMenu &no : FArvore) {
        QMenu *menu = nMainMenu->addMenu(no.Caption);
        menu->setObjectName(QStringLiteral("mnu") + SemE(no.Caption));
        menu->menuAction()->setEnabled(no.Enabled);
        menu->menuAction()->setVisible(no.Visible);
        auto *item = new QTreeWidgetItem(Nav, {SemE(no.Caption)});
        item->setHidden(!no.Visible);
        item->setDisabled(!no.Enabled);
        for (const TnNoMenu &f : no.Filhos)
            RenderizarNo(f, menu, item);
    }
}

void TnFrmMenuOstrane::RenderizarNo(const TnNoMenu &no, QMenu *menu, QTreeWidgetItem *pai)
{
    auto *item = new QTreeWidgetItem(pai, {SemE(no.Caption)});
    item->setHidden(!no.Visible);
    item->setDisabled(!no.Enabled);
    if (no.NomeClasse.isEmpty()) {
        QMenu *sub = menu->addMenu(no.Caption);
        sub->menuAction()->setEnabled(no.Enabled);
        sub->menuAction()->setVisible(no.Visible);
        for (const TnNoMenu &f : no.Filhos)
            RenderizarNo(f, sub, item);
        return;
    }
    QAction *a = menu->addAction(no.Caption);
    a->setObjectName(no.NomeAcao.isEmpty() ? QStringLiteral("act") + no.NomeClasse : no.NomeAcao);
    a->setData(no.NomeClasse);
    if (no.ShortCut != 0)
        a->setShortcut(QKeySequence(no.ShortCut));
    a->setEnabled(no.Enabled);
    a->setVisible(no.Visible);
    item->setData(0, Qt::UserRole, no.NomeClasse);
    connect(a, &QAction::triggered, this, [this, a] { actShowForm(a); });
}

template <class F> void TnFrmMenuOstrane::ParaCada(QList<TnNoMenu> &nos, F f)
{
    for (TnNoMenu &n : nos) {
        f(n);
        ParaCada(n.Filhos, f);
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

void TnFrmMenuOstrane::AbrirClasse(const QString &nomeClasse)
{
    try {
        const TnDM *modelo = Nutilform::ClasseModelo(nomeClasse);
        if (!modelo)
            throw EnErro(QStringLiteral("Classe não registrada: %1").arg(nomeClasse));
        // The same refusals as running the class's action: its right, then the
        // selection it requires.
        if (!Ndireito::PodeAbrirClasse(nomeClasse))
            throw EnErro(QStringLiteral("O usuário %1 não tem direito de acesso a \"%2\".")
                             .arg(Ndireito::UsuarioAtual().Nome, nomeClasse));
        QString verifica = modelo->DefAdic().VerificaSelecao;
        if (auto *t = qobject_cast<const TnDMClientDataSet *>(modelo); t && verifica.isEmpty())
            verifica = t->PegarVerificaSelecao();
        const QStringList faltam = Selecao().Faltantes(verifica);
        if (!faltam.isEmpty())
            throw EnErro(QStringLiteral("Selecione antes de continuar: %1.").arg(faltam.join(QStringLiteral(", "))));
        TnDM *dm = Nutilform::CriarDM(nomeClasse);
        if (auto *t = qobject_cast<TnDMClientDataSet *>(dm)) {
            QWidget *janela = Nutilformqt::CriarJanelaModulo(t, this);
            janela->setWindowFlag(Qt::Window);
            janela->setAttribute(Qt::WA_DeleteOnClose);
            janela->show();
        } else {
            Ndialogs::ExibirFormModal(dm);
        }
    } catch (...) {
        Ndialogs::TratarExcecao(std::current_exception());
    }
}

bool TnFrmMenuOstrane::ShowFormModal(QObject *sender, const QString &nomeClasse)
{
    return Ndialogs::ShowFormModal(sender, nomeClasse);
}

void TnFrmMenuOstrane::MudarAcao(const QString &nomeClasse, bool valor, bool habilitar)
{
    ParaCada(FArvore, [&](TnNoMenu &n) {
        if (!n.NomeClasse.isEmpty() && n.NomeClasse.compare(nomeClasse, Qt::CaseInsensitive) == 0)
            (habilitar ? n.Enabled : n.Visible) = valor;
    });
    for (QAction *a : nMainMenu->findChildren<QAction *>())
        if (a->data().toString().compare(nomeClasse, Qt::CaseInsensitive) == 0)
            habilitar ? a->setEnabled(valor) : a->setVisible(valor);
}

void TnFrmMenuOstrane::EdEnabledAction(const QString &nomeClasse, bool enabled)
{
    MudarAcao(nomeClasse, enabled, true);
}

void TnFrmMenuOstrane::EdVisibleAction(const QString &nomeClasse, bool visible)
{
    MudarAcao(nomeClasse, visible, false);
}

const TnNoMenu *TnFrmMenuOstrane::FindMenu(const QString &caption, const QString &topo) const
{
    for (const TnNoMenu &t : FArvore)
        if (Igual(t.Caption, topo))
            return Procurar(t.Filhos, caption);
    return nullptr;
}

void TnFrmMenuOstrane::EdEnabledMenu(const QString &caption, bool enabled, const QString &topo)
{
    auto *no = const_cast<TnNoMenu *>(FindMenu(caption, topo));
    if (!no)
        return;
    no->Enabled = enabled;
    for (QMenu *m : nMainMenu->findChildren<QMenu *>())
        if (Igual(m->title(), topo))
            for (QAction *a : m->findChildren<QAction *>())
                if (Igual(a->text(), caption))
                    a->setEnabled(enabled);
    for (QTreeWidgetItem *i : Nav->findItems(SemE(caption), Qt::MatchRecursive | Qt::MatchFixedString))
        i->setDisabled(!enabled);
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
    a->setData(nomeClasse);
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
