/*
 * Gives callers an opened table module. Registrada creates it through Nutilform only when the
 * class is registered, is a model class and the user may open it. Abrir then binds the name/value
 * limits, opens the module and manages an optional in-memory filter text. The overloads differ
 * only in how the limits arrive, and their two flags are ignored.
 */
#include "PrepararDM.h"

#include "EnErro.h"
#include "Ndireito.h"
#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"

namespace Nutildb {

namespace {

TnDMClientDataSet *Registrada(const QString &nomeClasse, const QString &chamador)
{
    // Checked in this order; any failure gives nullptr, not an error.
    if (!Nutilform::ClasseRegistrada(nomeClasse) || !Nutilform::ClasseModelo(nomeClasse)
        || !Ndireito::PodeAbrirClasse(nomeClasse))
        return nullptr;
    // qobject_cast gives nullptr when the created module is not a TnDMClientDataSet.
    return qobject_cast<TnDMClientDataSet *>(Nutilform::CriarDM(nomeClasse, QString(), chamador));
}

TnDMClientDataSet *Abrir(TnDMClientDataSet *dm, const QList<QPair<QString, QVariant>> &pares, const QString &filtroTexto)
{
    // The limits go into the reading itself as bound values: only the wanted
    // rows are read.
    dm->SetFiltroCampos(pares);
    dm->Abrir();
    TnClientDataSet *ds = dm->nClientDataSet();
    // A filter text of an earlier preparation does not outlive it; a module's
    // own filter is left alone.
    static const char *const marca = "vexaFiltroPreparado";
    if (!filtroTexto.trimmed().isEmpty()) {
        ds->SetFilter(filtroTexto);
        ds->SetFiltered(true);
        ds->setProperty(marca, true);
    } else if (ds->property(marca).toBool()) {
        ds->SetFilter(QString());
        ds->SetFiltered(false);
        ds->setProperty(marca, false);
    }
    // Leaves the dataset on its first row, whatever position an earlier use left it in.
    ds->First();
    return dm;
}

} // namespace

TnDMClientDataSet *PrepararDM(const QString &nomeClasse, const QString &chamador, const QVariantList &filtros)
{
    // Checked before any module is created: an odd count means a name without its value.
    if (filtros.size() % 2 != 0)
        throw EnErro(QStringLiteral("PrepararDM: filtros em pares nome/valor."));
    TnDMClientDataSet *dm = Registrada(nomeClasse, chamador);
    if (!dm)
        return nullptr;
    QList<QPair<QString, QVariant>> pares;
    // Example: {"Codigo", 5, " Ativo ", true} gives the pairs (Codigo, 5) and (Ativo, true).
    for (qsizetype i = 0; i < filtros.size(); i += 2)
        pares.append({filtros.at(i).toString().trimmed(), filtros.at(i + 1)});
    return Abrir(dm, pares, QString());
}

TnDMClientDataSet *PrepararDM(const QString &nomeClasse, const QString &chamador, bool, bool,
                              const QVariantList &filtros)
{
    return PrepararDM(nomeClasse, chamador, filtros);
}

TnDMClientDataSet *PrepararDM(const QString &nomeClasse, const QString &chamador, bool, bool,
                              const QString &filtroTexto)
{
    TnDMClientDataSet *dm = Registrada(nomeClasse, chamador);
    return dm ? Abrir(dm, {}, filtroTexto) : nullptr;
}

TnDMClientDataSet *PrepararDM(TnDMClientDataSet *instancia, bool, bool, const QString &filtroTexto)
{
    // Unlike the class-name overloads, a missing module raises instead of giving nullptr.
    if (!instancia)
        throw EnErro(QStringLiteral("PrepararDM: módulo não informado."));
    // Only the user's right is checked; a module the caller created need not be registered.
    if (!Ndireito::PodeAbrirClasse(instancia->NomeClasse()))
        return nullptr;
    return Abrir(instancia, {}, filtroTexto);
}

} // namespace Nutildb
