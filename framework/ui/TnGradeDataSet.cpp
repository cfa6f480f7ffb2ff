/*
 * Mirrors a grid's dataset as a Qt table model. It copies each row's display texts, bookmark and
 * style into parallel vectors, and a second model shows the column sums as a single row.
 * Recarregar resets the whole model. Acompanhar swaps in a fresh copy and reports rows added or
 * removed at the end, so the view keeps its cells. Both read through a cloned cursor, so the
 * dataset's current record is left alone. setData moves the dataset to the edited row by its
 * bookmark, writes the text and posts it unless the row is still being inserted, then refreshes
 * that row or the whole copy. SeguirColunaAtual keeps a view's current column and the grid's
 * ColunaAtual in step in both directions.
 */
#include "TnGradeDataSet.h"

#include "Ndialogs.h"
#include "Nrelatorio.h"
#include "TnClientDataSet.h"
#include "TnControleContaCtb.h"
#include "TnDMPowerParamGrid.h"

#include <QAbstractItemView>
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QItemSelectionModel>
#include <QPointer>

#include <algorithm>

namespace {

// Field names are compared case-insensitively everywhere in this file, so "Valor" and "VALOR" name
// the same field.
bool Contem(const QStringList &lista, const QString &nome)
{
    return lista.contains(nome, Qt::CaseInsensitive);
}

} // namespace

TnGradeDataSet::TnGradeDataSet(const TnModeloGrid *grid, QObject *pai) : QAbstractTableModel(pai), FGrid(grid) {}

TnGradeDataSet::~TnGradeDataSet() = default;

TnClientDataSet *TnGradeDataSet::DataSet() const
{
    return FGrid ? FGrid->DataSet : nullptr;
}

QStringList TnGradeDataSet::CamposTotal() const
{
    // The grid's list comes first, then each additional field not already in it: grid {"Valor"}
    // plus additional {"valor", "Qtde"} gives {"Valor", "Qtde"}.
    QStringList r = FGrid ? FGrid->CamposTotal : QStringList();
    for (const QString &c : FTotaisAdicionais)
        if (!Contem(r, c))
            r << c;
    return r;
}

TnField *TnGradeDataSet::Campo(int coluna) const
{
    TnClientDataSet *ds = DataSet();
    // Null for a detached model, a column out of range, or a name the dataset no longer has.
    return ds && coluna >= 0 && coluna < FCampos.size() ? ds->FindField(FCampos[coluna]) : nullptr;
}

QStringList TnGradeDataSet::LerLinha(TnClientDataSet *ds, const QList<TnField *> &campos) const
{
    QStringList textos;
    textos.reserve(campos.size());
    for (TnField *f : campos)
        textos << (Texto ? Texto(ds, f) : f->DisplayText());
    return textos;
}

QStringList TnGradeDataSet::CamposDaGrade() const
{
    QStringList campos;
    TnClientDataSet *ds = DataSet();
    // An explicit column list wins, kept in its order, and names the dataset lacks are dropped;
    // otherwise every visible field is used, in field order.
    if (ds && FGrid && !FGrid->Colunas.isEmpty()) {
        for (const QString &c : FGrid->Colunas)
            if (TnField *f = ds->FindField(c))
                campos << f->FieldName();
    } else if (ds) {
        for (int i = 0; i < ds->FieldCount(); ++i)
            if (ds->Fields(i)->Visible)
                campos << ds->Fields(i)->FieldName();
    }
    return campos;
}

TnGradeDataSet::TLinhas TnGradeDataSet::LerLinhas() const
{
    TLinhas l;
    TnClientDataSet *ds = DataSet();
    if (!ds || !ds->Active())
        return l;
    // A clone reads the rows without moving the process's cursor.
    TnClientDataSet clone;
    // The clone has its own position over the same records, so the fields must come from the
    // clone: the dataset's own fields would report its current record.
    clone.CloneCursor(ds);
    QList<TnField *> campos;
    for (const QString &c : FCampos)
        campos << clone.FieldByName(c);
    // The +1 leaves room for a pending insert row.
    l.Textos.reserve(size_t(ds->RecordCount()) + 1);
    for (clone.First(); !clone.Eof(); clone.Next()) {
        if (FiltroLinhas && !FiltroLinhas(&clone))
            continue;
        // Marcas, Textos and, when a style rule exists, Estilos grow in step, so one row index is
        // valid for all of them; without a rule Estilos stays empty.
        l.Marcas.push_back(clone.GetBookmark());
        l.Textos.push_back(LerLinha(&clone, campos));
        if (FGrid->EstiloLinha)
            l.Estilos.push_back(quint8(FGrid->EstiloLinha(&clone)));
    }
    // The row being added is not stored yet: it stands last, as the user types it.
    if (ds->State() == dsInsert) {
        QList<TnField *> proprios;
        for (const QString &c : FCampos)
            proprios << ds->FieldByName(c);
        // Bookmark 0 stands for the pending row; LinhaDaMarca never maps 0 to a row.
        l.Marcas.push_back(0);
        // Read from the dataset itself, because the clone does not see the unposted record.
        l.Textos.push_back(LerLinha(ds, proprios));
        if (FGrid->EstiloLinha)
            l.Estilos.push_back(quint8(elNormal));
        l.Pendente = true;
    }
    return l;
}

void TnGradeDataSet::Recarregar()
{
    // FCampos is recomputed inside the reset because the columns may change. Totals are computed
    // before endResetModel, so the totals model, which ends its own reset on modelReset, already
    // sees them.
    beginResetModel();
    FCampos = CamposDaGrade();
    TLinhas l = LerLinhas();
    FTextos = std::move(l.Textos);
    FMarcas = std::move(l.Marcas);
    FEstilos = std::move(l.Estilos);
    FPendente = l.Pendente;
    CalcularTotais();
    endResetModel();
}

void TnGradeDataSet::Recarregar(QAbstractItemView *visao)
{
    // Only the column is kept from the view; the row comes from the dataset's current record. For
    // example, a view on (5,2) with the dataset now on the row shown as 0 ends on (0,2).
    const QModelIndex antes = visao ? visao->currentIndex() : QModelIndex();
    Recarregar();
    const int linha = LinhaAtual();
    if (antes.isValid() && linha >= 0 && antes.column() < columnCount())
        visao->setCurrentIndex(index(linha, antes.column()));
}

void TnGradeDataSet::Acompanhar()
{
    // A changed column set cannot be told to the view as row inserts, so it falls back to a full
    // reset; a detached model takes that path too.
    if (!FGrid || CamposDaGrade() != FCampos) {
        Recarregar();
        return;
    }
    TLinhas l = LerLinhas();
    const int antes = LinhasDados();
    const int depois = int(l.Textos.size());
    // Rows come and go at the end; those that stay are told they changed.
    const auto trocar = [&] {
        FTextos = std::move(l.Textos);
        FMarcas = std::move(l.Marcas);
        FEstilos = std::move(l.Estilos);
        FPendente = l.Pendente;
    };
    // With 10 rows shown and 12 read, rows 10 and 11 are inserted; with 12 shown and 10 read, rows
    // 10 and 11 are removed. Rows whose contents shifted in between are covered by the dataChanged
    // below.
    if (depois > antes) {
        beginInsertRows(QModelIndex(), antes, depois - 1);
        trocar();
        endInsertRows();
    } else if (depois < antes) {
        beginRemoveRows(QModelIndex(), depois, antes - 1);
        trocar();
        endRemoveRows();
    } else {
        trocar();
    }
    // Every remaining row is reported, because the whole copy was replaced; this is skipped with
    // no rows or no columns, where the last index would be invalid.
    if (depois > 0 && !FCampos.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(depois - 1, columnCount() - 1));
    CalcularTotais();
    // Unlike Recarregar, no reset happens here, so the totals model learns of new sums only
    // through this signal.
    Q_EMIT TotaisMudaram();
}

void TnGradeDataSet::Soltar()
{
    // With FGrid null, DataSet() returns null, so every later read yields nothing and Solto()
    // becomes true.
    beginResetModel();
    FGrid = nullptr;
    FPendente = false;
    FCampos.clear();
    FTextos.clear();
    FMarcas.clear();
    FEstilos.clear();
    FTotais.clear();
    FTemTotais = false;
    endResetModel();
}

void TnGradeDataSet::CalcularTotais()
{
    // One entry per shown column, empty where there is no sum, so TextoTotal can index FTotais by
    // column.
    FTotais.clear();
    const QStringList totais = CamposTotal();
    FTemTotais = false;
    TnClientDataSet *ds = DataSet();
    for (int c = 0; c < FCampos.size(); ++c) {
        TnField *f = Campo(c);
        // A non-null field implies a dataset, since Campo returns null without one. Listed fields
        // that are not numeric get no sum.
        if (!f || !Contem(totais, FCampos[c]) || !Nrelatorio::Numerico(f) || !ds->Active()) {
            FTotais << QString();
            continue;
        }
        FTemTotais = true;
        double soma = 0;
        // With a row filter, the dataset aggregate would also count rows not shown, so the
        // accepted rows are summed through a clone; without a filter, a SUM aggregate over the
        // field does it.
        if (FiltroLinhas) {
            // Only the rows shown.
            TnClientDataSet clone;
            clone.CloneCursor(ds);
            TnField *campo = clone.FieldByName(f->FieldName());
            for (clone.First(); !clone.Eof(); clone.Next())
                if (FiltroLinhas(&clone))
                    soma += campo->AsFloat();
        } else {
            soma = ds->Agregado(QStringLiteral("SUM(%1)").arg(f->FieldName())).toDouble();
        }
        // The row being added is shown, not stored yet: it counts with what it holds.
        if (ds->State() == dsInsert)
            soma += f->AsFloat();
        FTotais << Nrelatorio::TextoTotal(f, soma);
    }
    // The first column reads "Total" only if it has no sum of its own: columns Nome and Valor with
    // Valor summed give {"Total", text of the sum}.
    if (FTemTotais && !FTotais.isEmpty() && FTotais[0].isEmpty())
        FTotais[0] = QStringLiteral("Total");
}

QString TnGradeDataSet::TextoTotal(int coluna) const
{
    return FTemTotais ? FTotais.value(coluna) : QString();
}

bool TnGradeDataSet::IrParaLinha(int linha)
{
    TnClientDataSet *ds = DataSet();
    // Only rows the model shows are accepted; the index is checked before FMarcas is read.
    if (!ds || linha < 0 || linha >= LinhasDados())
        return false;
    if (ds->State() == dsInsert)
        // The row being added is the cursor's; leaving it is the view's to decide
        // (it stores or drops the row first).
        return linha == LinhaPendente();
    // A bookmark read at the last reload may have gone stale if records were deleted since then;
    // the move is refused instead.
    if (!ds->BookmarkValid(FMarcas[size_t(linha)]))
        return false;
    ds->GotoBookmark(FMarcas[size_t(linha)]);
    return true;
}

int TnGradeDataSet::LinhaAtual() const
{
    TnClientDataSet *ds = DataSet();
    if (!ds || !ds->Active())
        return -1;
    if (ds->State() == dsInsert)
        return LinhaPendente();
    if (ds->IsEmpty())
        return -1;
    // The current record may be filtered out or added after the last read; the linear search then
    // finds nothing and gives -1.
    const auto it = std::find(FMarcas.begin(), FMarcas.end(), ds->GetBookmark());
    return it == FMarcas.end() ? -1 : int(it - FMarcas.begin());
}

int TnGradeDataSet::LinhaPendente() const
{
    // The pending row is always last, because LerLinhas appends it after the clone's rows.
    return FPendente ? LinhasDados() - 1 : -1;
}

qint64 TnGradeDataSet::Marca(int linha) const
{
    return linha >= 0 && linha < LinhasDados() ? FMarcas[size_t(linha)] : 0;
}

int TnGradeDataSet::LinhaDaMarca(qint64 marca) const
{
    // Bookmark 0 is reserved for the pending row, so it maps to -1 rather than to that row.
    const auto it = marca ? std::find(FMarcas.begin(), FMarcas.end(), marca) : FMarcas.end();
    return it == FMarcas.end() ? -1 : int(it - FMarcas.begin());
}

bool TnGradeDataSet::DiferenteDoDataSet() const
{
    TnClientDataSet *ds = DataSet();
    if (!ds || !ds->Active())
        return LinhasDados() > 0;
    // With a filter, the shown count cannot be compared with the dataset's, so no difference is
    // reported.
    if (FiltroLinhas)
        return false;
    // For example, a dataset with 10 records that is inserting counts 11; a model showing 10 rows
    // and no pending row differs from it.
    return ds->RecordCount() + (ds->State() == dsInsert ? 1 : 0) != LinhasDados()
           || FPendente != (ds->State() == dsInsert);
}

bool TnGradeDataSet::OrdenarPorColuna(int coluna)
{
    TnClientDataSet *ds = DataSet();
    // A null Campo also covers a column out of range.
    if (!FGrid || !FGrid->Ordenar || !ds || !Campo(coluna))
        return false;
    // The new index reorders the dataset, so the row order is read again in full.
    ds->SetIndexFieldNames(Campo(coluna)->FieldName());
    Recarregar();
    return true;
}

int TnGradeDataSet::rowCount(const QModelIndex &pai) const
{
    // The model is a flat table: a valid parent has no children.
    return pai.isValid() ? 0 : LinhasDados();
}

int TnGradeDataSet::columnCount(const QModelIndex &pai) const
{
    return pai.isValid() ? 0 : int(FCampos.size());
}

QVariant TnGradeDataSet::data(const QModelIndex &i, int papel) const
{
    if (!i.isValid() || i.row() >= LinhasDados())
        return QVariant();
    switch (papel) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // A column beyond the row's list gives an empty text through value().
        return FTextos[size_t(i.row())].value(i.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Alinhamento(i.column()));
    case Qt::FontRole:
        if (Estilo(i.row()) == elTitulo || Estilo(i.row()) == elTotal || Estilo(i.row()) == elTituloDestacado) {
            QFont fonte;
            fonte.setBold(true);
            return fonte;
        }
        return QVariant();
    case Qt::BackgroundRole:
        switch (Estilo(i.row())) {
        case elTotal: return QBrush(QColor(0xE8, 0xE8, 0xE8));
        case elTituloDestacado: return QBrush(QColor(0xC0, 0xDC, 0xC0));
        default: return QVariant();
        }
    case Qt::ForegroundRole:
        switch (Estilo(i.row())) {
        case elAlterado: return QBrush(QColor(0x00, 0x80, 0x00));
        case elBaixado: return QBrush(QColor(0xB0, 0x00, 0x00));
        case elBaixaParcial: return QBrush(QColor(0xC0, 0x60, 0x00));
        case elDetalhe: return QBrush(QColor(0x80, 0x80, 0x80));
        default: return QVariant();
        }
    default:
        return QVariant();
    }
}

int TnGradeDataSet::Estilo(int linha) const
{
    // Rows outside FEstilos, which is empty when the grid has no rule, are drawn as elNormal.
    return linha >= 0 && size_t(linha) < FEstilos.size() ? FEstilos[size_t(linha)] : int(elNormal);
}

Qt::Alignment TnGradeDataSet::Alinhamento(int coluna) const
{
    const TnField *f = Campo(coluna);
    // Alignment depends only on the field's type, which lets the totals model align each sum under
    // its column.
    return (f && Nrelatorio::Numerico(f) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

QVariant TnGradeDataSet::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    // Vertical headers and roles other than display are left to the base class.
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole)
        return QAbstractTableModel::headerData(secao, orientacao, papel);
    const TnField *f = Campo(secao);
    return f ? f->DisplayLabel() : QVariant();
}

bool TnGradeDataSet::Editavel(int coluna) const
{
    const TnField *f = Campo(coluna);
    // A cell is editable only if the grid, the field and the grid's read-only list all allow it;
    // calculated fields never are.
    return FGrid && !FGrid->ReadOnly && f && !f->ReadOnly && !f->Calculated()
        && !Contem(FGrid->CamposSomenteLeitura, f->FieldName());
}

Qt::ItemFlags TnGradeDataSet::flags(const QModelIndex &i) const
{
    if (!i.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (Editavel(i.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool TnGradeDataSet::setData(const QModelIndex &i, const QVariant &valor, int papel)
{
    if (papel != Qt::EditRole || !i.isValid() || i.row() >= LinhasDados() || !Editavel(i.column()))
        return false;
    TnClientDataSet *ds = DataSet();
    TnField *f = Campo(i.column());
    const QString texto = valor.toString();
    // An unchanged text returns false without touching the dataset, so leaving an editor without
    // typing neither edits nor posts the row.
    if (texto == FTextos[size_t(i.row())].value(i.column()))
        return false;
    // The row being added takes the value and waits to be stored until the
    // user leaves it (or the process stores it).
    const bool nova = i.row() == LinhaPendente();
    try {
        // While the dataset is inserting, only the pending row can be reached, so an edit to any
        // other row is refused here.
        if (!IrParaLinha(i.row()))
            return false;
        ds->Edit();
        if (TnControleContaCtb *conta = TnControleContaCtb::DoCampo(f)) {
            // An account column takes a classification or a code; the account
            // editor shows its own refusal.
            if (!conta->DefinirTexto(texto)) {
                // Only an edit state is cancelled; a pending insert keeps its row and the values
                // typed so far.
                if (ds->State() == dsEdit)
                    ds->Cancel();
                return false;
            }
        } else {
            f->SetText(texto);
        }
        if (!nova)
            ds->Post();
    } catch (...) {
        if (ds->State() == dsEdit)
            ds->Cancel();
        Ndialogs::TratarExcecao(std::current_exception());
        // The dataset's events may have removed or added rows on the way.
        if (DiferenteDoDataSet())
            Acompanhar();
        return false;
    }
    // A sorted dataset may have moved the row, the dataset's events may have
    // added or removed rows: everything is read again.
    if (!nova && !ds->IndexFieldNames().isEmpty()) {
        Recarregar();
        if (AoEditar)
            AoEditar();
        return true;
    }
    // The row's texts may change beyond the edited cell (events, calculated fields).
    QList<TnField *> campos;
    for (const QString &c : FCampos)
        campos << ds->FieldByName(c);
    // Read from the dataset, which IrParaLinha left on the edited record.
    FTextos[size_t(i.row())] = LerLinha(ds, campos);
    // The pending row keeps its plain style, and the size check covers a copy read without a rule.
    if (FGrid->EstiloLinha && !nova && size_t(i.row()) < FEstilos.size())
        FEstilos[size_t(i.row())] = quint8(FGrid->EstiloLinha(ds));
    Q_EMIT dataChanged(index(i.row(), 0), index(i.row(), columnCount() - 1));
    // Acompanhar recomputes the totals itself; otherwise only the sums are refreshed, and only
    // when the grid has any.
    if (DiferenteDoDataSet()) {
        Acompanhar();
    } else if (FTemTotais) {
        CalcularTotais();
        Q_EMIT TotaisMudaram();
    }
    if (AoEditar)
        AoEditar();
    return true;
}

// ---- Totals row --------------------------------------------------------------------

TnGradeTotais::TnGradeTotais(TnGradeDataSet *fonte, QObject *pai) : QAbstractTableModel(pai), FFonte(fonte)
{
    // Following the source's resets keeps this model's row and column counts in step with the
    // source; the source computes its totals between the two signals.
    connect(fonte, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(fonte, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
    // Only the single row's cells are refreshed; nothing is emitted while there is no totals row.
    connect(fonte, &TnGradeDataSet::TotaisMudaram, this, [this] {
        if (rowCount() > 0)
            Q_EMIT dataChanged(index(0, 0), index(0, columnCount() - 1));
    });
}

int TnGradeTotais::rowCount(const QModelIndex &pai) const
{
    // The row exists only while the source has at least one summed column.
    return pai.isValid() || !FFonte->TemTotais() ? 0 : 1;
}

int TnGradeTotais::columnCount(const QModelIndex &pai) const
{
    // Same column count as the source, so the totals line up under the grid's columns.
    return pai.isValid() ? 0 : FFonte->columnCount();
}

QVariant TnGradeTotais::data(const QModelIndex &i, int papel) const
{
    if (!i.isValid())
        return QVariant();
    switch (papel) {
    case Qt::DisplayRole:
        return FFonte->TextoTotal(i.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(FFonte->Alinhamento(i.column()));
    case Qt::FontRole: {
        QFont fonte;
        fonte.setBold(true);
        return fonte;
    }
    default:
        return QVariant();
    }
}

// The grid's current column name is matched case-insensitively against the shown fields; -1 when
// that field is not shown.
int TnGradeDataSet::ColunaAtual() const
{
    if (!FGrid || FGrid->ColunaAtual.isEmpty())
        return -1;
    for (qsizetype i = 0; i < FCampos.size(); ++i)
        if (FCampos.at(i).compare(FGrid->ColunaAtual, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void TnGradeDataSet::SeguirColunaAtual(QAbstractItemView *visao)
{
    // The grid belongs to the process, which may outlive the view and this model.
    QPointer<QAbstractItemView> v(visao);
    QPointer<TnGradeDataSet> m(this);
    // Only the column moves: the current row stays the view's.
    auto seguir = [m, v] {
        const int coluna = m ? m->ColunaAtual() : -1;
        if (!v || coluna < 0)
            return;
        const QModelIndex atual = v->currentIndex();
        // The row stays the view's; with no current cell there is no row to keep, so nothing
        // moves.
        if (atual.isValid() && atual.column() != coluna)
            v->setCurrentIndex(m->index(atual.row(), coluna));
    };
    if (FGrid)
        const_cast<TnModeloGrid *>(FGrid)->AoMudarColunaAtual = seguir;
    // visao must not be null, and its selection model must be the one in use, which Qt creates
    // when the model is set on the view.
    connect(visao->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, seguir](const QModelIndex &i, const QModelIndex &anterior) {
                if (!FGrid || !i.isValid())
                    return;
                // An invalid previous index means the first cell after a reset or a selection set
                // by the program.
                if (!anterior.isValid() && ColunaAtual() >= 0) {
                    // The view's first cell (after a reload, a row chosen by the
                    // program) stands on the grid's column, when it has one.
                    seguir();
                } else if (i.column() < FCampos.size() && i.column() != ColunaAtual()) {
                    // Moving from cell to cell chooses the column.
                    const_cast<TnModeloGrid *>(FGrid)->ColunaAtual = FCampos.at(i.column());
                }
            });
    // Applies the grid's column now to a view that already stands on a cell.
    seguir();
}

int TnGradeDataSet::PrimeiraColunaEditavel() const
{
    for (int c = 0; c < columnCount(); ++c)
        if (Editavel(c))
            return c;
    // Returns 0 rather than -1, so callers can always use the result as a column.
    return 0;
}

void TnGradeDataSet::AcompanharDataSet(QAbstractItemView *visao)
{
    // Captured before Acompanhar so a row added by this change can be recognised.
    const bool pendenteAntes = FPendente;
    const int linhasAntes = LinhasDados();
    Acompanhar();
    const int linha = LinhaAtual();
    if (!visao || linha < 0 || columnCount() == 0)
        return;
    // A row just added starts at its first cell the user types in; otherwise
    // the cell stays on the grid's column (or the view's).
    int coluna = visao->currentIndex().isValid() ? visao->currentIndex().column() : 0;
    // Moving from no pending row to a pending one, or a pending row plus more rows, means a new
    // row, which starts on its first editable column; otherwise the grid's column is used if it is
    // shown, else the view's column (0 with no current cell).
    if (FPendente && (!pendenteAntes || LinhasDados() > linhasAntes))
        coluna = PrimeiraColunaEditavel();
    else if (ColunaAtual() >= 0)
        coluna = ColunaAtual();
    // Skipped when the view is already on that cell, so currentChanged is not emitted again.
    if (visao->currentIndex() != index(linha, coluna))
        visao->setCurrentIndex(index(linha, coluna));
}
