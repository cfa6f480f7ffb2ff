/*
 * Holds the item that a detail module is bound to, along with the header figures read for it.
 * Setting the company or the item code re-reads the item's quantity, value, description and launch
 * date from PATRIMONIOOBJCTB joined to PATRIMONIOOBJ, and TextoCabecalho formats these figures.
 * FiltrarDados then limits the rows to that item, unless the module was opened from the menu. New
 * rows receive the item's keys. SetDataLctoPat and SetAcessoMenu only store their value.
 */
#include "TVexaDMObjetoCabecalho.h"

#include "Nutil.h"
#include "Nutildb.h"
#include "TResultadoSQL.h"
#include "TnClientDataSet.h"
#include "TnField.h"

void TVexaDMObjetoCabecalho::SetCodigoEmpresa(int codigo)
{
    // Setting the same code again skips the query.
    if (codigo == FCodigoEmpresaItem)
        return;
    FCodigoEmpresaItem = codigo;
    // Until both keys are non-zero, this only clears the header (see the early return below).
    AtualizarCabecalho();
}

void TVexaDMObjetoCabecalho::SetCodigoPatrimonioObjCtb(qint64 codigo)
{
    if (codigo == FCodigoPatrimonioObjCtb)
        return;
    FCodigoPatrimonioObjCtb = codigo;
    AtualizarCabecalho();
}

void TVexaDMObjetoCabecalho::SetDataLctoPat(const QDate &data)
{
    FDataLctoPat = data;
}

void TVexaDMObjetoCabecalho::SetAcessoMenu(bool acessoMenu)
{
    FAcessoMenu = acessoMenu;
}

void TVexaDMObjetoCabecalho::AtualizarCabecalho()
{
    // Cleared first, so a zero key or an item that is not found leaves an empty header rather than
    // the previous item's figures.
    FQuantidadeItem = 0;
    FValorItem = 0;
    FDescricaoItem.clear();
    if (FCodigoEmpresaItem == 0 || FCodigoPatrimonioObjCtb == 0)
        return;
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select C.QUANTIDADE, C.VALORPATRIMONIO, O.DESCRPATRIMONIO, C.DATALCTOPAT from PATRIMONIOOBJCTB C "
                       "left join PATRIMONIOOBJ O on O.CODIGOEMPRESA = C.CODIGOEMPRESA and O.CODIGOPATRIMONIOOBJ = "
                       "C.CODIGOPATRIMONIOOBJ where C.CODIGOEMPRESA = :E and C.CODIGOPATRIMONIOOBJCTB = :I"),
        {FCodigoEmpresaItem, FCodigoPatrimonioObjCtb});
    if (r.Linhas.isEmpty())
        return;
    const QVariantList &l = r.Linhas.first();
    FQuantidadeItem = l.value(0).toInt();
    FValorItem = l.value(1).toDouble();
    FDescricaoItem = l.value(2).toString();
    // A date that is already valid is kept, whether it came from SetDataLctoPat or from an earlier
    // item; only an invalid date takes the stored DATALCTOPAT.
    if (!FDataLctoPat.isValid())
        FDataLctoPat = l.value(3).toDate();
}

QString TVexaDMObjetoCabecalho::TextoCabecalho() const
{
    // Empty when opened from the menu or when no item is set.
    if (FAcessoMenu || FCodigoPatrimonioObjCtb == 0)
        return QString();
    return QStringLiteral("Item %1 - %2 | Quantidade: %3 | Valor: %4")
        .arg(FCodigoPatrimonioObjCtb)
        .arg(FDescricaoItem)
        .arg(FQuantidadeItem)
        .arg(Nutil::FormatFloat(QStringLiteral("#,##0.00"), FValorItem));
}

void TVexaDMObjetoCabecalho::FiltrarDados()
{
    // An empty filter list opens every row; otherwise the rows are limited by both keys, and Abrir
    // reads them again.
    if (FAcessoMenu)
        SetFiltroCampos({});
    else
        SetFiltroCampos({{QStringLiteral("CODIGOEMPRESA"), FCodigoEmpresaItem},
                         {QStringLiteral("CODIGOPATRIMONIOOBJCTB"), FCodigoPatrimonioObjCtb}});
    Abrir();
}

void TVexaDMObjetoCabecalho::nClientDataSetNewRecord(TnClientDataSet *ds)
{
    // Keys are filled only when the module is opened for one item, and only into null fields, so
    // values the caller has already placed are kept; the base handler runs afterwards.
    if (!FAcessoMenu && FCodigoPatrimonioObjCtb != 0) {
        if (TnField *f = ds->FindField(QStringLiteral("CODIGOEMPRESA")); f && f->IsNull())
            f->SetAsInteger(FCodigoEmpresaItem);
        if (TnField *f = ds->FindField(QStringLiteral("CODIGOPATRIMONIOOBJCTB")); f && f->IsNull())
            f->SetAsLargeInt(FCodigoPatrimonioObjCtb);
    }
    TnDMTabela::nClientDataSetNewRecord(ds);
}
