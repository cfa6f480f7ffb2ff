#pragma once
// The main-menu window: the menu bar (nMainMenu) with the top entries the
// program's menu class declares, the browser pane (Nav) with the same tree, the
// tool bar and the status bar (nStatusBar) with its panels. The tree comes from
// the program's menu model as TnNoMenu nodes; the steps a program overrides are
// virtual.

#include <QList>
#include <QMainWindow>
#include <functional>

class QMenu;
class QMenuBar;
class QStatusBar;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QLabel;

// One entry of the menu tree: a level (children) or an action (NomeClasse set).
struct TnNoMenu {
    QString Caption;
    QString NomeAcao;     // "act" + class name
    QString NomeClasse;
    int ShortCut = 0;     // key combination of the action; 0: none
    bool Enabled = true;
    bool Visible = true;
    QList<TnNoMenu> Filhos;
};

// A button of the main tool bar; Flag and Numero are kept as given.
struct TnBotaoMain {
    QString NomeClasse;
    QString Caption;
    bool Flag = false;
    QString Texto;
    int Numero = 0;
};

class TnFrmMenuOstrane : public QMainWindow {
    Q_OBJECT
public:
    explicit TnFrmMenuOstrane(QWidget *pai = nullptr);
    ~TnFrmMenuOstrane() override;

    // The top entries the program declares, in order ("&Cadastros", ...).
    QStringList ItensTopo;

    // Renders the tree: each first level under the declared top entry of the
    // same text ("&" ignored), an unmatched one after them; then calls
    // ConfigurarVisualMenu and CriarBtnToolBar.
    void Montar(const QList<TnNoMenu> &arvore);
    const QList<TnNoMenu> &Arvore() const { return FArvore; }

    // ---- Steps a program overrides ---------------------------------------------
    // Opens the action's class (sender: the QAction of the entry, its data the
    // class name).
    virtual void actShowForm(QObject *sender);
    virtual void ConfigurarVisualMenu();
    virtual void CriarBtnToolBar();
    virtual void FormClose(QObject *sender);
    virtual void nStatusBarResize(QObject *sender);

    // Opens a class by name: registered, the user holding its action's right,
    // the selection it requires present, then its window (table modules) or its modal form. Errors are shown.
    void AbrirClasse(const QString &nomeClasse);
    bool ShowFormModal(QObject *sender, const QString &nomeClasse);

    // Switch the entries of a class (case ignored); a class without an entry is
    // left alone.
    void EdEnabledAction(const QString &nomeClasse, bool enabled);
    void EdVisibleAction(const QString &nomeClasse, bool visible);
    // The entry of that caption under the top entry `topo` (any depth).
    void EdEnabledMenu(const QString &caption, bool enabled, const QString &topo);

    // A tool bar button opening the class; none for a class not registered.
    // Gives whether the button was made.
    bool CriarToolButtonMain(const QString &nomeClasse, const QString &caption, bool flag, const QString &texto,
                             int numero);
    const QList<TnBotaoMain> &BotoesMain() const { return FBotoes; }

    // Status bar panels (widths in pixels; 0-based).
    int PanelCount() const;
    int PanelWidth(int painel) const;
    void SetPanelWidth(int painel, int largura);
    void SetPanelText(int painel, const QString &texto);
    // The bar's width less the other panels' widths less 2.
    static int LarguraRestante(int larguraBarra, const QList<int> &larguras, int painel);
    void AjustarPainelRestante(int painel);

    QMenuBar *nMainMenu = nullptr;
    QTreeWidget *Nav = nullptr;
    QStatusBar *nStatusBar = nullptr;
    QToolBar *nToolBar = nullptr;

    // The entry found by the menu path of captions ("Cadastros/Bens"); nullptr.
    const TnNoMenu *FindMenu(const QString &caption, const QString &topo) const;

protected:
    void closeEvent(QCloseEvent *ev) override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    void Renderizar();
    void MudarAcao(const QString &nomeClasse, bool valor, bool habilitar);
    void RenderizarNo(const TnNoMenu &no, QMenu *menu, QTreeWidgetItem *item);
    template <class F> void ParaCada(QList<TnNoMenu> &nos, F f);
    QList<TnNoMenu> FArvore;
    QList<TnBotaoMain> FBotoes;
    QList<QLabel *> FPaineis;
};
