#pragma once
// The table model of a result grid: one column per visible field of the grid's
// dataset (in field order, labelled by the field), the rows' display texts,
// numbers aligned right, and the sums of the grid's total fields, which the
// totals model (TnGradeTotais) shows as one row kept under the grid. Rows take
// the font and colours of the style the grid's rule gives them. An editable grid writes a typed text into its row (edit, text,
// post); a refused value is shown and the row left as it was. A column bound to
// a ledger-account editor (TnControleContaCtb) takes a classification or a code. Recarregar reads
// the dataset again (after a run, a load or a cancel). The row the dataset is
// inserting shows last and takes typed values without being stored.

#include <QAbstractTableModel>
#include <QStringList>
#include <functional>
#include <vector>

class QAbstractItemView;
class TnClientDataSet;
class TnField;
struct TnModeloGrid;

class TnGradeDataSet : public QAbstractTableModel {
    Q_OBJECT
public:
    // The grid's settings stay the process's; they are read on every reload.
    explicit TnGradeDataSet(const TnModeloGrid *grid, QObject *pai = nullptr);
    ~TnGradeDataSet() override;

    // Fields summed besides the grid's own list (the banded grid's SumFields).
    void SetCamposTotalAdicionais(const QStringList &campos) { FTotaisAdicionais = campos; }
    QStringList CamposTotal() const;

    void Recarregar();
    // The same for a view that stands on a cell: it stays on the dataset's
    // current row, in its column (a keyboard user keeps the cursor after an action).
    void Recarregar(QAbstractItemView *visao);
    // Reads the dataset again keeping the view's cells: rows added or removed
    // come and go at the end, the others are told they changed.
    void Acompanhar();
    // The same, then the view's current cell on the dataset's current row: a
    // row just added on its first editable column, any other on the grid's
    // current column. After a key handler, an action or an event changed the
    // rows.
    void AcompanharDataSet(QAbstractItemView *visao);
    // Forgets the grid (its process is gone) and shows nothing.
    void Soltar();
    bool Solto() const { return !FGrid; }

    TnClientDataSet *DataSet() const;
    const QStringList &Campos() const { return FCampos; }
    int LinhasDados() const { return int(FTextos.size()); }
    bool TemTotais() const { return FTemTotais; }
    // The totals row's text of a column (empty for a column without a total).
    QString TextoTotal(int coluna) const;
    // The style of a row (the grid's rule, read on reload; elNormal without one).
    int Estilo(int linha) const;
    // Numbers right, the rest left.
    Qt::Alignment Alinhamento(int coluna) const;
    // Moves the dataset's cursor to the row shown at that index (a data row).
    // While a row is being added the cursor stays on it: only its own index
    // is true.
    bool IrParaLinha(int linha);
    // The row shown of the dataset's current row; -1 when it is not shown.
    int LinhaAtual() const;
    // The row being added (the dataset inserting, not yet stored), shown last;
    // -1 when none.
    int LinhaPendente() const;
    // The dataset's bookmark of a row shown (0: the row being added, or none),
    // and the row shown of a bookmark (-1: none).
    qint64 Marca(int linha) const;
    int LinhaDaMarca(qint64 marca) const;
    // The first column the user may type in (0 when none).
    int PrimeiraColunaEditavel() const;
    // Sorts by the column's field when the grid allows sorting by its titles.
    bool OrdenarPorColuna(int coluna);
    // The column of the grid's current column field (-1: none shown).
    int ColunaAtual() const;
    // Keeps a view's current cell on the grid's current column (its row stays
    // the view's): the first cell the view takes, after a reload too, and
    // whenever the column is moved (SetarFocoColunaGrid); moving from cell to
    // cell makes the new cell's column the grid's current column.
    void SeguirColunaAtual(QAbstractItemView *visao);

    // Called after an edit of the user was posted.
    std::function<void()> AoEditar;
    // Only the rows it accepts are shown and summed (a detail grid's rows of
    // its master's current row); unset: every row.
    std::function<bool(TnClientDataSet *)> FiltroLinhas;
    // The text shown of a field on the dataset's current row (a report's own
    // texts); unset: the field's display text.
    std::function<QString(TnClientDataSet *, TnField *)> Texto;

    int rowCount(const QModelIndex &pai = QModelIndex()) const override;
    int columnCount(const QModelIndex &pai = QModelIndex()) const override;
    QVariant data(const QModelIndex &indice, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;
    Qt::ItemFlags flags(const QModelIndex &indice) const override;
    bool setData(const QModelIndex &indice, const QVariant &valor, int papel) override;

Q_SIGNALS:
    void TotaisMudaram();

private:
    struct TLinhas {
        std::vector<QStringList> Textos;
        std::vector<qint64> Marcas;
        std::vector<quint8> Estilos;
        bool Pendente = false;
    };
    TnField *Campo(int coluna) const;
    bool Editavel(int coluna) const;
    QStringList LerLinha(TnClientDataSet *ds, const QList<TnField *> &campos) const;
    QStringList CamposDaGrade() const;
    TLinhas LerLinhas() const;
    // The rows shown no longer match the dataset's (count, row being added).
    bool DiferenteDoDataSet() const;
    void CalcularTotais();

    const TnModeloGrid *FGrid;
    QStringList FTotaisAdicionais;
    QStringList FCampos;
    std::vector<QStringList> FTextos;
    std::vector<qint64> FMarcas;
    std::vector<quint8> FEstilos;
    bool FPendente = false;
    QStringList FTotais;
    bool FTemTotais = false;
};

// The totals row of a grid model: one row ("Total" in the first column unless
// it is summed) when the grid has total fields, none otherwise.
class TnGradeTotais : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TnGradeTotais(TnGradeDataSet *fonte, QObject *pai = nullptr);
    int rowCount(const QModelIndex &pai = QModelIndex()) const override;
    int columnCount(const QModelIndex &pai = QModelIndex()) const override;
    QVariant data(const QModelIndex &indice, int papel) const override;

private:
    TnGradeDataSet *FFonte;
};
