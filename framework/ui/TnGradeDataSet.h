#pragma once
// The table model of a result grid: one column per visible field of the grid's
// dataset (in field order, labelled by the field), the rows' display texts,
// numbers aligned right, and the sums of the grid's total fields, which the
// totals model (TnGradeTotais) shows as one row kept under the grid. Rows take
// the font and colours of the style the grid's rule gives them. An editable grid writes a typed text into its row (edit, text,
// post); a refused value is shown and the row left as it was. A column bound to
// a ledger-account editor (TnControleContaCtb) takes a classification or a code. Recarregar reads
// the dataset again (after a run, a load or a cancel).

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
    bool IrParaLinha(int linha);
    // The row shown of the dataset's current row; -1 when it is not shown.
    int LinhaAtual() const;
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
    TnField *Campo(int coluna) const;
    bool Editavel(int coluna) const;
    QStringList LerLinha(TnClientDataSet *ds, const QList<TnField *> &campos) const;
    void CalcularTotais();

    const TnModeloGrid *FGrid;
    QStringList FTotaisAdicionais;
    QStringList FCampos;
    std::vector<QStringList> FTextos;
    std::vector<qint64> FMarcas;
    std::vector<quint8> FEstilos;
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
