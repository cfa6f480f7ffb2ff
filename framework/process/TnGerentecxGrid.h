#pragma once
// The manager of a banded grid: its levels (tabs, each showing a view) and
// their views. A view (TnDetalhecxGrid) is bound to a data source and has
// columns made from the dataset's fields, bands over them (with child bands and
// captions set at run time), options, total fields, read-only columns and a
// double-click handler. A detail view hangs under a master view: it shows the
// rows whose detail key fields equal the master's key fields on the master's
// current row. The manager's own view operations apply to its main view (the
// one of the process's own grid). The desktop renders this model; processes
// and forms only change it.

#include "TnConfigGridDataSet.h"
#include "TnDMPowerParamGrid.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

struct TnBandacxGrid {
    QString Nome;
    QString Caption;
    // The band it sits under (empty: a top band).
    QString Pai;
    bool Centralizado = false;
};

struct TnColunacxGrid {
    QString Campo;
    bool Visivel = true;
    // The band the column sits under (empty: none).
    QString Banda;
    // Width chosen by the user (0: fitted to the contents).
    int Largura = 0;
};

class TnGerentecxGrid;

class TnDetalhecxGrid {
public:
    TnDetalhecxGrid(TnGerentecxGrid *gerente, const QString &nome, const QString &caption, TnDatasource *fonte);
    TnDetalhecxGrid(const TnDetalhecxGrid &) = delete;
    TnDetalhecxGrid &operator=(const TnDetalhecxGrid &) = delete;

    QString Name() const { return FNome; }
    QString Caption() const { return FCaption; }
    TnGerentecxGrid *Gerente() const { return FGerente; }

    // The data source of the view's data controller; the view shows its dataset.
    TnDatasource *DataSource() const { return FFonte; }
    void SetDataSource(TnDatasource *fonte) { FFonte = fonte; }
    TnClientDataSet *DataSet() const { return FFonte ? FFonte->DataSet : nullptr; }

    // The level (tab) of the view; a detail view's level is under its master's
    // (a detail view not visible is not shown under its master's rows).
    bool NivelVisivel() const { return FNivelVisivel; }
    void SetNivelVisivel(bool visivel) { FNivelVisivel = visivel; }

    // ---- Master and detail ------------------------------------------------------------
    TnDetalhecxGrid *Mestre() const { return FMestre; }
    const QStringList &CamposMestre() const { return FCamposMestre; }
    const QStringList &CamposDetalhe() const { return FCamposDetalhe; }
    // The detail views under this one.
    QList<TnDetalhecxGrid *> Detalhes() const;
    // True when the dataset's current row is one of the master's current row
    // (always for a view without master). A null master key matches nothing.
    bool LinhaDoMestre(TnClientDataSet *linha) const;
    // Detail rows of the master's current row.
    int ContarLinhasDoMestre() const;
    // The filter row's text (goPermitirFiltro): a row is shown when the text of
    // one of its shown columns contains it, case ignored.
    QString Filtro;
    // The row is shown: one of the master's current row, passing the filter.
    bool LinhaVisivel(TnClientDataSet *linha) const;

    // ---- Columns ------------------------------------------------------------------------
    // The columns from the dataset's fields, in field order. recriar: the columns and
    // bands are made again (the bands from the dataset's declared bands); otherwise
    // the columns kept stay in their order following their fields' visibility, and
    // new fields get columns after them. Options and read-only columns are taken
    // from the dataset's declarations the first time a dataset is seen.
    // criarColunasOcultas: hidden fields get hidden columns (the user may show
    // them) instead of none.
    void ConfigurarGridFields(bool recriar, bool criarColunasOcultas);
    const std::vector<TnColunacxGrid> &Colunas() const { return FColunas; }
    TnColunacxGrid *Coluna(const QString &campo);
    // Shows or hides the column of the field; false when the view has no such column.
    bool SetColunaVisivel(const QString &campo, bool visivel);
    // The fields of the visible columns in the order shown: band by band (each
    // band's columns in their order, then its child bands), then the columns
    // under no band. Columns keep field order unless moved (MoverColuna).
    QStringList CamposExibidos() const;

    // ---- Bands ---------------------------------------------------------------------------
    // Removes every band; the columns stay, under no band.
    void LimparBandas();
    // Puts the field's column under the band of that name, made as a top band
    // when absent (an empty name is the unnamed band). False without that column.
    bool SetarBandaField(const QString &campo, const QString &banda);
    const std::vector<TnBandacxGrid> &Bandas() const { return FBandas; }
    TnBandacxGrid *Banda(const QString &nome);
    // A band is shown while a visible column sits under it or under its children.
    bool BandaVisivel(const QString &nome) const;
    // The chain of bands over the column, top band first (empty: none).
    QStringList CaminhoBandas(const QString &campo) const;
    // Depth of the deepest band shown (0: no band row).
    int NiveisBandas() const;
    // Takes the dataset's declared band captions again.
    void AtualizarBandas();

    // ---- Options ----------------------------------------------------------------------------
    // The options start as the dataset's; the view's own changes follow.
    TnGridOptions GridOptions;
    QStringList CamposTotal;
    QStringList CamposSomenteLeitura;
    bool MostrarBotoesExpandirDetalhesVazios = true;
    bool CustomizacaoRapidaColunas = true;
    // Cells and headers take the height of their text.
    bool AjustarCelulas = false;
    // Detail rows shown under the master's current row (false after RecolherTodos).
    bool Expandido = true;

    void MostrarBotoesParaExpandirDetalhesVazios(bool mostrar) { MostrarBotoesExpandirDetalhesVazios = mostrar; }
    void MostrarOcultarCustomizacaoRapidaColunas(bool mostrar) { CustomizacaoRapidaColunas = mostrar; }
    void AutoAjustarCelula() { AjustarCelulas = true; }

    // Moves the column to just before another one (empty: to the end); a column
    // stays under its band. False when either column is absent.
    bool MoverColuna(const QString &campo, const QString &antesDe);

    // The grid the view draws. Its dataset, columns shown in order, totals (with
    // goTotalizarValores: the dataset's summed fields and the view's) and
    // read-only state and columns are the view's, taken by AtualizarModelo; its
    // row style (EstiloLinha) and cell double-click handler (OnDblClick, the
    // dataset's cursor on the row clicked) are set on it directly.
    TnModeloGrid Grade;
    void AtualizarModelo();

private:
    friend class TnGerentecxGrid;
    void TomarBandasDoDataSet();
    void AdicionarBandas(const std::vector<TnGridBandsItem> &itens, const QString &pai);

    TnGerentecxGrid *FGerente;
    QString FNome;
    QString FCaption;
    TnDatasource *FFonte;
    bool FNivelVisivel = true;
    TnDetalhecxGrid *FMestre = nullptr;
    QStringList FCamposMestre;
    QStringList FCamposDetalhe;
    std::vector<TnColunacxGrid> FColunas;
    std::vector<TnBandacxGrid> FBandas;
    bool FBandasDoDataSet = false;
    // The dataset whose declarations the options were taken from.
    const TnClientDataSet *FOpcoesDe = nullptr;
    bool FTemConfig = false;
    QObject FContexto;
    QMetaObject::Connection FConexaoBandas;
};

class TnGerentecxGrid {
public:
    // The main view shows the source under the caption "Dados".
    explicit TnGerentecxGrid(TnDatasource *fontePrincipal);
    ~TnGerentecxGrid();
    TnGerentecxGrid(const TnGerentecxGrid &) = delete;
    TnGerentecxGrid &operator=(const TnGerentecxGrid &) = delete;

    // Every view, main view first, in order of creation.
    QList<TnDetalhecxGrid *> Views() const;
    // The views with a level of their own (not details), i.e. the tabs.
    QList<TnDetalhecxGrid *> ViewsNivel() const;
    TnDetalhecxGrid *ActiveView() const { return FViews.front().get(); }

    // A view by its name, its caption, the name of its data source, or "View"
    // followed by that name (case ignored, blanks around ignored); nullptr when none.
    TnDetalhecxGrid *GetDetalhes(const QString &nome) const;
    // A new tab with a banded view bound to the source; the view's name is the
    // caption as a name (Nutil::ConvertCaptionEmNome). Returns the view.
    TnDetalhecxGrid *CriarTabSheetBanded(const QString &caption, TnDatasource *fonte);
    // A detail view of the source under the master: its rows are those whose
    // detail key fields ("A;B") equal the master key fields of the master's
    // current row (detail keys empty: the same names). Named "View" + source name.
    TnDetalhecxGrid *CriarNivelDetalhe(TnDetalhecxGrid *mestre, TnDatasource *fonte, const QString &camposMestre,
                                       const QString &camposDetalhe = QString());

    // The view that has the user's focus (the main view until the desktop says otherwise).
    TnDetalhecxGrid *FocusedView() const;
    void SetFocusedView(TnDetalhecxGrid *view) { FFocada = view; }

    // ---- Operations on the main view ----------------------------------------------------------
    void ConfigurarGridFields(bool recriar, bool criarColunasOcultas);
    void LimparBandas();
    bool SetarBandaField(const QString &campo, const QString &banda);
    bool SetColunaVisivel(const QString &campo, bool visivel);
    void AutoAjustarCelula();
    // Every detail view is collapsed until the user opens a master row.
    void RecolherTodos();
    // Expand buttons on master rows without detail rows (all views).
    void MostrarBotoesParaExpandirDetalhesVazios(bool mostrar);
    // The column chooser on the headers (main view).
    void MostrarOcultarCustomizacaoRapidaColunas(bool mostrar);

    // The user's layout (column order, widths, shown columns) kept per user: the
    // form reads it when first shown and writes it when closed.
    void SetGravarCfgGrid(bool gravar) { FGravarCfgGrid = gravar; }
    bool GravarCfgGrid() const { return FGravarCfgGrid; }
    // Writes the logged-in user's layout of every view under the class name
    // (replacing the one kept); reads it back into the views of the same names
    // (columns unknown to it keep their place after the known ones). Nothing
    // without a user logged in; CarregarCfgGrid then gives false.
    void SalvarCfgGrid(const QString &nomeClasse) const;
    bool CarregarCfgGrid(const QString &nomeClasse);
    // The key field of the grid's rows.
    QString KeyFieldNames;

private:
    std::vector<std::unique_ptr<TnDetalhecxGrid>> FViews;
    TnDetalhecxGrid *FFocada = nullptr;
    bool FGravarCfgGrid = false;
};
