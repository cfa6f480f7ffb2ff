#include "TnGradeDataSet.h"

#include "Ndialogs.h"
#include "Nrelatorio.h"
#include "TnClientDataSet.h"
#include "TnDMPowerParamGrid.h"

#include <QBrush>
#include <QColor>
#include <QFont>

namespace {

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
    QStringList r = FGrid ? FGrid->CamposTotal : QStringList();
    for (const QString &c : FTotaisAdicionais)
        if (!Contem(r, c))
            r << c;
    return r;
}

TnField *TnGradeDataSet::Campo(int coluna) const
{
    TnClientDataSet *ds = DataSet();
    return ds && coluna >= 0 && coluna < FCampos.size() ? ds->FindField(FCampos[coluna]) : nullptr;
}

QStringList TnGradeDataSet::LerLinha(const QList<TnField *> &campos) const
{
    QStringList textos;
    textos.reserve(campos.size());
    for (TnField *f : campos)
        textos << f->DisplayText();
    return textos;
}

void TnGradeDataSet::Recarregar()
{
    beginResetModel();
    FCampos.clear();
    FTextos.clear();
    FMarcas.clear();
    TnClientDataSet *ds = DataSet();
    if (ds) {
        for (int i = 0; i < ds->FieldCount(); ++i)
            if (ds->Fields(i)->Visible)
                FCampos << ds->Fields(i)->FieldName();
    }
    if (ds && ds->Active()) {
        // A clone reads the rows without moving the process's cursor.
        TnClientDataSet clone;
        clone.CloneCursor(ds);
        QList<TnField *> campos;
        for (const QString &c : FCampos)
            campos << clone.FieldByName(c);
        FTextos.reserve(size_t(ds->RecordCount()));
        for (clone.First(); !clone.Eof(); clone.Next()) {
            FMarcas.push_back(clone.GetBookmark());
            FTextos.push_back(LerLinha(campos));
        }
    }
    CalcularTotais();
    endResetModel();
}

void TnGradeDataSet::CalcularTotais()
{
    FTotais.clear();
    const QStringList totais = CamposTotal();
    FTemTotais = false;
    TnClientDataSet *ds = DataSet();
    for (int c = 0; c < FCampos.size(); ++c) {
        TnField *f = Campo(c);
        if (!f || !Contem(totais, FCampos[c]) || !Nrelatorio::Numerico(f) || !ds->Active()) {
            FTotais << QString();
            continue;
        }
        FTemTotais = true;
        const double soma = ds->Agregado(QStringLiteral("SUM(%1)").arg(f->FieldName())).toDouble();
        FTotais << Nrelatorio::TextoTotal(f, soma);
    }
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
    if (!ds || linha < 0 || linha >= LinhasDados() || !ds->BookmarkValid(FMarcas[size_t(linha)]))
        return false;
    ds->GotoBookmark(FMarcas[size_t(linha)]);
    return true;
}

bool TnGradeDataSet::OrdenarPorColuna(int coluna)
{
    TnClientDataSet *ds = DataSet();
    if (!FGrid || !FGrid->Ordenar || !ds || !Campo(coluna))
        return false;
    ds->SetIndexFieldNames(Campo(coluna)->FieldName());
    Recarregar();
    return true;
}

int TnGradeDataSet::rowCount(const QModelIndex &pai) const
{
    return pai.isValid() ? 0 : LinhasDados() + (FTemTotais ? 1 : 0);
}

int TnGradeDataSet::columnCount(const QModelIndex &pai) const
{
    return pai.isValid() ? 0 : int(FCampos.size());
}

QVariant TnGradeDataSet::data(const QModelIndex &i, int papel) const
{
    if (!i.isValid())
        return QVariant();
    const bool total = i.row() >= LinhasDados();
    switch (papel) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return total ? TextoTotal(i.column()) : FTextos[size_t(i.row())].value(i.column());
    case Qt::TextAlignmentRole: {
        const TnField *f = Campo(i.column());
        return QVariant::fromValue(Qt::Alignment((f && Nrelatorio::Numerico(f) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    case Qt::FontRole:
        if (total) {
            QFont fonte;
            fonte.setBold(true);
            return fonte;
        }
        return QVariant();
    case Qt::BackgroundRole:
        return total ? QVariant(QBrush(QColor(0xE8, 0xE8, 0xE8))) : QVariant();
    default:
        return QVariant();
    }
}

QVariant TnGradeDataSet::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole)
        return QAbstractTableModel::headerData(secao, orientacao, papel);
    const TnField *f = Campo(secao);
    return f ? f->DisplayLabel() : QVariant();
}

bool TnGradeDataSet::Editavel(int coluna) const
{
    const TnField *f = Campo(coluna);
    return FGrid && !FGrid->ReadOnly && f && !f->ReadOnly && !f->Calculated()
        && !Contem(FGrid->CamposSomenteLeitura, f->FieldName());
}

Qt::ItemFlags TnGradeDataSet::flags(const QModelIndex &i) const
{
    if (!i.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (i.row() < LinhasDados() && Editavel(i.column()))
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
    if (texto == FTextos[size_t(i.row())].value(i.column()))
        return false;
    try {
        if (!IrParaLinha(i.row()))
            return false;
        ds->Edit();
        f->SetText(texto);
        ds->Post();
    } catch (...) {
        if (ds->State() == dsEdit)
            ds->Cancel();
        Ndialogs::TratarExcecao(std::current_exception());
        return false;
    }
    // A sorted dataset may have moved the row: everything is read again.
    if (!ds->IndexFieldNames().isEmpty()) {
        Recarregar();
        if (AoEditar)
            AoEditar();
        return true;
    }
    // The row's texts may change beyond the edited cell (events, calculated fields).
    QList<TnField *> campos;
    for (const QString &c : FCampos)
        campos << ds->FieldByName(c);
    FTextos[size_t(i.row())] = LerLinha(campos);
    Q_EMIT dataChanged(index(i.row(), 0), index(i.row(), columnCount() - 1));
    if (FTemTotais) {
        CalcularTotais();
        Q_EMIT dataChanged(index(LinhasDados(), 0), index(LinhasDados(), columnCount() - 1));
    }
    if (AoEditar)
        AoEditar();
    return true;
}
