#pragma once
// A process whose result is a grid: nDBGrid over nClientDataSet.

#include "TnDMPowerParam.h"

#include <QStringList>
#include <functional>

class TnClientDataSet;

// How a row is shown: a heading (bold, its text across the empty cells that
// follow it), a total (bold, shaded), a row changed and not saved (green), an
// asset or item written off, or partly written off, a heading of a group of
// rows (bold on green, as the rows it heads), a detail under the row above it
// (grey, its text across the empty cells that follow it).
enum TnEstiloLinha { elNormal, elTitulo, elTotal, elAlterado, elBaixado, elBaixaParcial, elTituloDestacado, elDetalhe };

// An entry of a grid's pop-up menu: its name, caption and shortcut (a
// QKeySequence code, 0: none), and what it does on the row the menu was opened
// on (the dataset's cursor is on it).
struct TnItemMenuGrid {
    QString Name, Caption;
    int ShortCut = 0;
    std::function<void()> Executar;
};

// A column whose value names a row of a lookup (a link): its field, the
// lookup's class and the lookup field the cell takes (empty: the same name).
// The filter (the dataset filter language, values through ValorParaFiltro;
// unset or empty: every row) is read each time the lookup opens, so it
// follows the panel. The desktop opens the lookup as a chooser that only reads
// it (framework/ui, TnLigacoesGrade).
struct TnLigacaoGrid {
    QString Campo;
    QString Classe;
    QString CampoChave;
    std::function<QString()> Filtro;
};

// What a view needs to show a grid of a dataset.
struct TnModeloGrid {
    TnClientDataSet *DataSet = nullptr;
    // The column that takes the width left over (empty: none).
    QString AutoSizeField;
    bool Ordenar = false;
    bool ReadOnly = true;
    // Columns kept read-only while the grid is editable.
    QStringList CamposSomenteLeitura;
    // The process lets the user add rows to the editable grid and remove them
    // (the grid's options that allow insertion); the form offers Insert, Down
    // on the last row, Delete and the pop-up entries for it.
    bool PermiteInserir = false;
    // The process's own form action that removes the current row (empty: the
    // row is deleted from the dataset).
    QString AcaoExcluir;
    bool Pesquisa = false;
    // Fields summed into a totals row under the rows (empty: no totals row).
    QStringList CamposTotal;
    // The fields that name a row, repeated at the left of every band of the
    // grid's printed report (empty: its first column; TnRelatorio::ColunasChave).
    QStringList ColunasChave;
    // The style of the dataset's current row (unset: every row normal).
    std::function<TnEstiloLinha(TnClientDataSet *)> EstiloLinha;
    // A double-click on a row, the dataset's cursor being on it.
    std::function<void()> OnDblClick;
    // The field of the column that has the focus (empty: the view's choice).
    QString ColunaAtual;
    // The fields shown, in this order (empty: every visible field, in field order).
    QStringList Colunas;
    // Told after Kxsfuncoes_u::SetarFocoColunaGrid moved ColunaAtual (the view
    // moves its current cell there).
    std::function<void()> AoMudarColunaAtual;
    // A key pressed in the grid (Qt::Key, its modifiers), the dataset's cursor
    // on the current row: true when handled (the view then ignores the key).
    std::function<bool(int tecla, Qt::KeyboardModifiers modificadores)> AoTeclar;
    // The grid's pop-up menu, in order (empty: none). A tab process's grid
    // offers the process's form actions instead.
    QList<TnItemMenuGrid> Menu;
    // The link columns (empty: none).
    QList<TnLigacaoGrid> Ligacoes;
};

// The dataset a form action works on (the grid's by default).
struct TnDatasource {
    TnClientDataSet *DataSet = nullptr;
    // The component's name ("nDatasource"); grid views bound to it are found by it.
    QString Name;
};

class TnDMPowerParamGrid;
// Writes the CSV of a grid process's dataset: the desktop asks for the file and
// writes it through the report layer. Installed by the view layer.
using TnExportadorGrid = std::function<void(TnDMPowerParamGrid *, TnClientDataSet *)>;

class TnDMPowerParamGrid : public TnDMPowerParam {
    Q_OBJECT
public:
    explicit TnDMPowerParamGrid(QObject *parent = nullptr);
    // Declared as data; a result named "nClientDataSet" is the grid's dataset,
    // its columns marked Total are summed under the rows.
    explicit TnDMPowerParamGrid(TnDeclaracaoProcesso declaracao, QObject *parent = nullptr);
    ~TnDMPowerParamGrid() override;

    // Component "nClientDataSet"; the grid "nDBGrid" shows it.
    TnClientDataSet *nClientDataSet;
    TnModeloGrid nDBGrid;

    // A field of nClientDataSet; an unknown name is ignored.
    void SetAutoSizeField(const QString &nomeCampo);
    void SetDBGridOrdenar(bool ordenar) { nDBGrid.Ordenar = ordenar; }

    // The dataset exported by ExportarGridClick (nClientDataSet unless rebound).
    TnDatasource nDatasource;
    // The export pop-up's handler: the CSV of nDatasource's dataset through the
    // installed exporter. Raises EnErro when nothing is bound or no exporter is
    // installed (a run without the desktop).
    virtual void ExportarGridClick(QObject *sender);
    // Installs the exporter and returns the previous one.
    static TnExportadorGrid SetExportador(TnExportadorGrid exportador);

    // The form's save and cancel actions ("actGravar", "actCancelar"), which run
    // actGravarExecute and actCancelarExecute; both clear the pending mark, which
    // an error of either leaves as it was.
    void SetActionGravar(const QString &caption = QStringLiteral("Gravar"));
    void SetActionCancelar(const QString &caption = QStringLiteral("Cancelar"));
    virtual void actGravarExecute(TnAction *sender);
    virtual void actCancelarExecute(TnAction *sender);

    // Edits in the grids not yet saved: the form marks its title and asks before closing.
    void SetTemAlteracao(bool tem) { FTemAlteracao = tem; }
    bool TemAlteracao() const { return FTemAlteracao; }

private:
    void MantendoMarcaSeFalhar(const std::function<void()> &acao);
    bool FTemAlteracao = false;
};
