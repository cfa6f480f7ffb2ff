/*
 * Keeps one grid settings object per dataset as a child QObject with a fixed object name. De finds
 * it by that name or creates it, and Existente only looks it up. Because the dataset is the Qt
 * parent, the settings object is freed with it. Bands are found by name at any depth through a
 * depth-first search.
 */
#include "TnConfigGridDataSet.h"

#include "TnClientDataSet.h"

namespace {

const char *const NomeObjeto = "vexaConfigGrid";

TnGridBandsItem *Procurar(std::vector<TnGridBandsItem> &bandas, const QString &nome)
{
    for (TnGridBandsItem &b : bandas) {
        // Each band is tested before its children, with case ignored; when names repeat, the first
        // band in this order is returned.
        if (b.Nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &b;
        if (TnGridBandsItem *f = Procurar(b.Filhas, nome))
            return f;
    }
    return nullptr;
}

} // namespace

TnGridOptions::TnGridOptions(std::initializer_list<TnGridOption> opcoes)
{
    for (TnGridOption o : opcoes)
        Incluir(o);
}

TnConfigGridDataSet::TnConfigGridDataSet(TnClientDataSet *ds) : QObject(ds)
{
    // This name is the only way Existente finds the object, so it must not change.
    setObjectName(QLatin1String(NomeObjeto));
}

TnConfigGridDataSet *TnConfigGridDataSet::De(TnClientDataSet *ds)
{
    if (TnConfigGridDataSet *c = Existente(ds))
        return c;
    return new TnConfigGridDataSet(ds);
}

TnConfigGridDataSet *TnConfigGridDataSet::Existente(const TnClientDataSet *ds)
{
    return ds ? ds->findChild<TnConfigGridDataSet *>(QLatin1String(NomeObjeto), Qt::FindDirectChildrenOnly) : nullptr;
}

TnGridBandsItem &TnConfigGridDataSet::AddBanda(const QString &nome, const QString &caption, const QStringList &campos,
                                               bool centralizado)
{
    // The returned reference is valid only until the next AddBanda, because a vector reallocation
    // moves the bands.
    GridBands.push_back(TnGridBandsItem{nome, caption, centralizado, campos, {}});
    return GridBands.back();
}

TnGridBandsItem *TnConfigGridDataSet::Banda(const QString &nome)
{
    return Procurar(GridBands, nome);
}

void TnConfigGridDataSet::AtualizarBandasGrid()
{
    // Only emits the signal; the views that receive it read the bands again.
    Q_EMIT BandasAtualizadas();
}
