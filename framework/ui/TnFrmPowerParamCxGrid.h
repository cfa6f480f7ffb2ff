#pragma once
// The form of a banded-grid process: the process form's tool bar, parameter
// panel and message tree, and under them the levels of the grid manager as
// tabs. Each level shows its view: the band rows over the column headers, the
// rows, the totals row, and under them the detail views of the master's
// current row. Zebra rows, read-only and hidden columns, the filter row, moving
// columns and the quick column chooser follow each view's options; the grids' pop-up menu
// (nPopupMenuExportar) exports the focused view's dataset. Column order,
// shown columns and widths may be kept per user (SetGravarCfgGrid).
//
// Building: construction as the process form, then Configurar (the builder of
// process forms calls it): ConfigurarGerente binds the manager's main view to
// the process's grid dataset, makes its columns and calls the process's
// ConfigurarCxGrid; then the levels are drawn. Form classes derived from this
// one override ConfigurarGerente and Configurar, calling these first.

#include "TnFrmPowerParam.h"

#include <QHash>
#include <functional>

class QLineEdit;
class QMenu;
class QTabWidget;
class QTableView;
class TnAction;
class TnCabecalhoBandas;
class TnDetalhecxGrid;
class TnDMPowerParamcxGrid;
class TnGerentecxGrid;

class TnFrmPowerParamCxGrid : public TnFrmPowerParam {
    Q_OBJECT
public:
    explicit TnFrmPowerParamCxGrid(TnDMPowerParamcxGrid *dm, QWidget *pai = nullptr);
    ~TnFrmPowerParamCxGrid() override;

    TnDMPowerParamcxGrid *GetDMPower() const;
    TnGerentecxGrid *GetGerenteGrid() const;

    void Configurar() override;
    virtual void ConfigurarGerente();
    // The process's grid set-up (TnDMPowerParamcxGrid::ConfigurarCxGrid), last
    // step of ConfigurarGerente.
    virtual void ConfigurarCxGrid();
    void Atualizar() override;

    using TnFrmPowerParam::CriarToolButton;
    // A tool button running the action (its caption, hint and shortcut).
    QAction *CriarToolButton(TnAction *action, int opcao);

    // The levels (one tab per visible level).
    QTabWidget *Niveis() const { return FNiveis; }
    // The widgets of a view (nullptr until drawn).
    QTableView *Grade(const TnDetalhecxGrid *view) const;
    TnGradeDataSet *Modelo(const TnDetalhecxGrid *view) const;
    TnCabecalhoBandas *Cabecalho(const TnDetalhecxGrid *view) const;
    // The filter row over the view (shown when the view allows filtering).
    QLineEdit *Filtro(const TnDetalhecxGrid *view) const;
    // The page of a view (a detail view's is hidden while it shows nothing).
    QWidget *Pagina(const TnDetalhecxGrid *view) const;
    // The user chose a row of the view (current row and focus).
    void SelecionarLinha(TnDetalhecxGrid *view, int linha);
    // The column chooser of a view's headers (nullptr when the view does not offer it).
    QMenu *MenuColunas(TnDetalhecxGrid *view);

    QMenu *nPopupMenuExportar = nullptr;

    // Decides whether the form may close (set by the process); unset: the form
    // asks when there are changes not saved.
    std::function<void(bool &podeFechar)> OnCloseQuery;

protected:
    // The user's layout is read when the form is first shown and written when it
    // closes, while the manager keeps layouts (SetGravarCfgGrid).
    void showEvent(QShowEvent *ev) override;
    void closeEvent(QCloseEvent *ev) override;
    // The view shown on the tab at that index (nullptr: none).
    TnDetalhecxGrid *ViewDoNivel(int indice) const;

private:
    struct TnPaginaView {
        // The tab of the level the view is shown in (a detail view: its master's).
        QWidget *Nivel = nullptr;
        QWidget *Pagina = nullptr;
        QTableView *Grade = nullptr;
        TnGradeDataSet *Modelo = nullptr;
        TnCabecalhoBandas *Cabecalho = nullptr;
        QLineEdit *Filtro = nullptr;
    };
    TnPaginaView &Desenhar(TnDetalhecxGrid *view);
    void AplicarOpcoes(TnDetalhecxGrid *view);
    void AtualizarDetalhes(TnDetalhecxGrid *mestre);
    void ColunaMovida(TnDetalhecxGrid *view, int logica, int de, int para);
    void ExportarView();
    void GravarLayout();

    TnDMPowerParamcxGrid *FDMcx;
    QTabWidget *FNiveis = nullptr;
    QHash<const TnDetalhecxGrid *, TnPaginaView> FPaginas;
    // Rows selected again after a reload: no detail is opened by it.
    bool FRestaurando = false;
    // Set while the form itself sizes columns: only the user's resizing is kept.
    int FDimensionando = 0;
    bool FLayoutLido = false;
};
