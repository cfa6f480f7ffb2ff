/*
 * Tests whether the current row is inactive by comparing the first listed field's value with each
 * inactive value, and installs that test, built from a copy of the settings, as the dataset's
 * record filter.
 */
#include "TnFiltroInativos.h"

#include "NutilCDS.h"
#include "TnClientDataSet.h"
#include "TnExpressao.h"

bool TnFiltroInativos::Inativo(TnClientDataSet *ds) const
{
    const QStringList campos = Nutildb::SepararCampos(FCampos);
    if (campos.isEmpty())
        return false;
    const QVariant v = ds->FieldByName(campos.first())->Value();
    // A null value is never inactive, so a row with an empty field stays visible when inactive
    // rows are hidden.
    if (v.isNull())
        return false;
    for (const QString &inativo : Nutildb::SepararCampos(FValores))
        if (Nexpressao::Igual(v, inativo))
            return true;
    return false;
}

void TnFiltroInativos::Aplicar(TnClientDataSet *ds) const
{
    // The handler holds a copy, so setter calls made afterwards change nothing until Aplicar runs
    // again.
    const TnFiltroInativos regra = *this;
    ds->OnFilterRecord = [regra](TnClientDataSet *d, bool &aceito) {
        const bool inativo = regra.Inativo(d);
        if (regra.FSomenteInativos)
            aceito = inativo;
        else if (!regra.FMostrarInativos)
            aceito = !inativo;
    };
    // Turning the filter off and on makes the dataset evaluate its rows again with the new
    // handler.
    ds->SetFiltered(false);
    ds->SetFiltered(true);
}
