#pragma once
// The main-menu window: the menu bar (nMainMenu) with the top entries the
// program's menu class declares, the browser pane (Nav) with the same tree, the
// tool bar and the status bar (nStatusBar) with its panels. The tree is the
// menu model's (TnMenuModelo over the program's action list): the window keeps
// no copy of it; entries are rendered from the model's items, and switching an
// action or an entry changes the model, then both views are re-read from it.
// The steps a program overrides are virtual.
//
// Child forms live in the document area (tabs of a QMdiArea): Ctrl+W and
// Ctrl+F4 close the current one (Esc does not), the "&Janela" menu lists and
// switches them; a key of the window's own that a module's action declares is
// left to that action.
// The "&Sistema" menu changes company and branch, shows the product and its
// version, and leaves the program. The window opens at the geometry its user
// last left it at (first time: most of the screen).

#include <QList>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QKeySequence;
class QFontMetrics;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TnActionList;
class TnMenuItem;
class TnMenuModelo;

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

    // Shows the window at its user's last geometry (first time: a size that
    // shows the menus, centred on the screen).
    void Exibir();
    // The key under which the window's geometry is kept for the logged-in user,
    // in the user's settings of this program (or in the file given, for tests).
    static QString ChaveGeometria();
    static void SetArquivoConfiguracao(const QString &arquivo);

    // A child form into the document area (the window takes it and frees it
    // when closed); gives its sub-window.
    QMdiSubWindow *AbrirJanela(QWidget *form);
    // Closes every child form; false when one refused (unsaved changes kept).
    bool FecharJanelas();
    QMdiArea *AreaDocumentos() const { return FArea; }

    // Change of company and branch: the child forms are closed and the
    // framework's instances freed first; a cancelled choice keeps the previous
    // company and branch. True when a company was chosen.
    bool TrocarEmpresa();
    // The product's name and version, in a box.
    void Sobre();
    static QString TextoSobre();

    // Builds the menu model of the action list (not owned; it must outlive the
    // window's menu) under ItensTopo and renders it; then calls
    // ConfigurarVisualMenu and CriarBtnToolBar.
    void Montar(TnActionList *acoes);
    // The list built by `gerar` (emptied first), then the menu over it as
    // above; whenever the classes' actions change (Nmenu::AvisarAcoesMudaram:
    // a custom query saved) the list is built again the same way and the menu
    // follows it, the open forms left as they are.
    void Montar(TnActionList *acoes, std::function<void(TnActionList &)> gerar);
    TnMenuModelo *Modelo() const { return FModelo.get(); }

    // ---- Steps a program overrides ---------------------------------------------
    // Opens the action's class (sender: the QAction of the entry, its data the
    // class name).
    virtual void actShowForm(QObject *sender);
    virtual void ConfigurarVisualMenu();
    virtual void CriarBtnToolBar();
    virtual void FormClose(QObject *sender);
    virtual void nStatusBarResize(QObject *sender);

    // A menu entry checks the user's right to its action, then calls
    // actShowForm. AbrirClasse opens a class by name: registered, the user
    // holding its action's right,
    // the selection it requires present, then its window (table modules; modal
    // when its action asks for it) or its modal form. Errors are shown. True
    // when the class opened (for a modal form: when the user confirmed). A
    // process opened with parameter values takes them (a window of its own
    // per set of values) and, with executar, runs at once.
    bool AbrirClasse(const QString &nomeClasse, const QVariantMap &parametros = {}, bool executar = false);
    // A new instance of the class shown modally (the caller's entry was
    // checked); true when the user confirmed.
    bool ShowFormModal(QObject *sender, const QString &nomeClasse);

    // Switch the actions of a class (case ignored) in the model, then in the
    // views; a class without an action is left alone.
    void EdEnabledAction(const QString &nomeClasse, bool enabled);
    void EdVisibleAction(const QString &nomeClasse, bool visible);
    // The entry of that caption under the top entry `topo` (any depth).
    void EdEnabledMenu(const QString &caption, bool enabled, const QString &topo);
    // The model's entry of that caption under `topo`; nullptr when none.
    TnMenuItem *FindMenu(const QString &caption, const QString &topo) const;

    // A tool bar button opening the class; none for a class not registered.
    // Gives whether the button was made.
    bool CriarToolButtonMain(const QString &nomeClasse, const QString &caption, bool flag, const QString &texto,
                             int numero);
    const QList<TnBotaoMain> &BotoesMain() const { return FBotoes; }

    // Status bar panels (widths in pixels; 0-based): 0 the user, 1 the company,
    // 2 messages (the hint of the entry under the mouse), 3 the date.
    int PanelCount() const;
    int PanelWidth(int painel) const;
    void SetPanelWidth(int painel, int largura);
    void SetPanelText(int painel, const QString &texto);
    QString PanelText(int painel) const;
    // Fills the user, company and date panels from the session.
    void AtualizarStatus();
    // The company and branch in that width: whole when they fit, else the
    // company's name cut ("…") before the branch, which stays whole.
    static QString TextoCabendo(const QFontMetrics &medida, const QString &empresa, const QString &estab, int largura);
    // The bar's width less the other panels' widths less 2.
    static int LarguraRestante(int larguraBarra, const QList<int> &larguras, int painel);
    void AjustarPainelRestante(int painel);

    QMenuBar *nMainMenu = nullptr;
    QTreeWidget *Nav = nullptr;
    QStatusBar *nStatusBar = nullptr;
    QToolBar *nToolBar = nullptr;

protected:
    void closeEvent(QCloseEvent *ev) override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    struct TnVinculo;
    void Renderizar();
    void CriarMenusPrograma();
    // The window's own keys that no action of the menu's list gives: a key a
    // module's action declares stays that action's.
    QList<QKeySequence> TeclasLivres(const QList<QKeySequence> &teclas) const;
    void LerMenuJanela();
    void RenderizarItem(TnMenuItem *item, QMenu *menu, QTreeWidgetItem *no);
    // Re-reads enabled and visible states of every rendered entry and button.
    void LerEstados();
    void CaberEmpresa();
    QString FTextoEmpresa, FTextoEstab;
    std::unique_ptr<TnMenuModelo> FModelo;
    std::vector<TnVinculo> FVinculos;
    QList<TnBotaoMain> FBotoes;
    QList<QLabel *> FPaineis;
    QMdiArea *FArea = nullptr;
    QMenu *FMenuJanela = nullptr;
    QMenu *FMenuSistema = nullptr;
    QList<QAction *> FAcoesJanelas;
    bool FFechando = false;
    std::function<void(TnActionList &)> FGerar;
};
