#pragma once
// The form of a process: a tool bar (run, the process's form actions, tool
// buttons it adds, and for grid processes and processes that name a report
// "Exportar CSV" and "Imprimir PDF"),
// the parameter panel beside the message tree, and the results: the grid of a
// grid process (with its totals row), the tabs of a tab process (its own
// editable grid first when its dataset has fields, then the tabs it created),
// or the lines of the report any other process names (TnDMPowerParam::
// Relatorio), in its columns, styled by their kinds, with its totals; a run
// whose report has no line says so in the messages.
//
// Building: the process's form model is made (last used values, expressions),
// AntesConfigurar(form), the widgets, then DepoisConfigurar(form), so that the
// process may add tool buttons and actions. Running: the editors are confirmed
// into the panel, the message tree is emptied and the framework's run rule
// runs with a progress window; an error bound to a parameter focuses its
// editor. A grid or tab process shows " *" after its title while it has
// changes not saved, and closing it then asks first.

#include <QList>
#include <QMap>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class QSplitter;
class QTabWidget;
class QTableView;
class QToolBar;
class TnDMPowerParam;
class TnDMPowerParamTab;
class TnGradeDataSet;
class TnPainelMensagens;
class TnPainelParametros;
struct TnModeloGrid;
struct TnRelatorio;

class TnFrmPowerParam : public QWidget {
    Q_OBJECT
public:
    explicit TnFrmPowerParam(TnDMPowerParam *dm, QWidget *pai = nullptr);
    ~TnFrmPowerParam() override;

    TnDMPowerParam *DM() const { return FDM; }
    QString Titulo() const;
    TnPainelParametros *Parametros() const { return FParametros; }
    TnPainelMensagens *Mensagens() const { return FMensagens; }
    QToolBar *BarraFerramentas() const { return FBarra; }
    // The result grids in order (the grid process's, or the tab process's own
    // then one per tab with a dataset), their models, their totals rows and the
    // tabs.
    QList<QTableView *> Grades() const { return FGrades; }
    TnGradeDataSet *ModeloGrade(int i) const;
    QTableView *GradeTotais(int i) const { return FRodapes.value(i); }
    QTabWidget *Abas() const { return FAbas; }
    // A tool bar action by object name ("actExecutar", "actGravar", ...).
    QAction *Acao(const QString &nome) const;

    // The run button: true when the process ran (validation passed and
    // Executar ended without error).
    bool Executar();
    // Runs a form action of the process by name; errors are shown.
    void ExecutarAcaoForm(const QString &nome);
    // The grid's menu: the process's form actions, a separator before those
    // flagged MenuSeparador; none when it has no visible one. The caller owns it.
    QMenu *MenuAcoes();
    // A grid's own pop-up menu (TnModeloGrid::Menu); none when it has no entry.
    // The caller owns it.
    QMenu *MenuGrade(const TnModeloGrid &grid);
    // Reads the panel, the message tree, the grids and the pending mark again.
    virtual void Atualizar();
    // Set-up after construction, for form classes that add their own (the
    // builder of process forms calls it once); nothing here.
    virtual void Configurar();

    // A tool button of the process's own, after the others.
    QAction *CriarToolButton(const QString &caption, const QString &hint, int imagem, std::function<void()> handler,
                             const QString &atalho = QString());

    // "Imprimir PDF" and "Exportar CSV" write the reports of the process as the
    // job executor does (Nprocesso::RelatoriosAGravar): one PDF holding them all,
    // one CSV file each (Nprocesso::ArquivoDaParte). Their figures are always
    // those of the panel's values: when the panel no longer holds the values
    // of the last run from this form (or there was none), the process runs
    // first, and nothing is written when that run fails; a grid with edits not
    // saved is not run again, the print refused.
    void ImprimirPDF();
    void ExportarCSV();

    // The choice of a file to write (title, suggested name, filter): the path,
    // empty when cancelled. The default opens the platform's dialog.
    using EscolhaArquivo = std::function<QString(const QString &titulo, const QString &sugestao,
                                                 const QString &filtro)>;
    static EscolhaArquivo SetEscolhaArquivo(EscolhaArquivo escolha);
    static QString EscolherArquivo(const QString &titulo, const QString &sugestao, const QString &filtro);

protected:
    // gradePropria false: a grid process's results are left to the form class.
    TnFrmPowerParam(TnDMPowerParam *dm, QWidget *pai, bool gradePropria);
    void closeEvent(QCloseEvent *ev) override;
    void showEvent(QShowEvent *ev) override;
    // The page of a grid: the table over its totals row; the grid is read
    // again on every Atualizar.
    QWidget *CriarGrade(const TnModeloGrid *grid, QWidget *pai);
    // The tab of a tab process's own grid: the grid alone, or with the tree
    // above it and the details below it that the process declares.
    QWidget *CriarPaginaGrid(TnDMPowerParamTab *tab, QWidget *pai);
    // The splitter under the panel where the results go.
    QSplitter *AreaResultados() const { return FResultados; }
    void LerMarca();

private:
    void Montar();
    void MontarAcoes();
    // Each grid's dataset on the row its view highlights, however the user
    // got there (a click, the arrow keys): an action on "the current row"
    // works on that one.
    void SeguirLinhasDestacadas();
    // The report grid follows what the process's report names now (its
    // dataset, columns and totals may change with the parameters).
    void LerGradeRelatorio();
    // The reports to write, after a run with the panel's values when those
    // differ from the last run's; none when that run failed.
    std::optional<QList<TnRelatorio>> RelatoriosDoPainel();

    TnDMPowerParam *FDM;
    bool FGradePropria = true;
    bool FTamanhosIniciais = false;
    QSplitter *FResultados = nullptr;
    QToolBar *FBarra = nullptr;
    TnPainelParametros *FParametros = nullptr;
    TnPainelMensagens *FMensagens = nullptr;
    QTabWidget *FAbas = nullptr;
    QList<QTableView *> FGrades;
    QList<QTableView *> FRodapes;
    QList<TnGradeDataSet *> FModelos;
    // The grid of a report process's lines (none for other processes).
    std::unique_ptr<TnModeloGrid> FGradeRelatorio;
    // The panel's values of the last successful run from this form.
    bool FExecutado = false;
    QMap<QString, QString> FValoresExecutados;
};
