#include "PrepararDM.h"

#include "EnErro.h"
#include "Ndireito.h"
#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnExpressao.h"

namespace Nutildb {

TnDMClientDataSet *PrepararDM(const QString &nomeClasse, const QString &chamador, const QVariantList &filtros)
{
    if (filtros.size() % 2 != 0)
        throw EnErro(QStringLiteral("PrepararDM: filtros em pares nome/valor."));
    if (!Nutilform::ClasseRegistrada(nomeClasse) || !Nutilform::ClasseModelo(nomeClasse)
        || !Ndireito::PodeAbrirClasse(nomeClasse))
        return nullptr;
    auto *dm = qobject_cast<TnDMClientDataSet *>(Nutilform::CriarDM(nomeClasse, QString(), chamador));
    if (!dm)
        return nullptr;
    TnClientDataSet *ds = dm->nClientDataSet();
    ds->SetFiltered(false);
    ds->OnFilterRecord = nullptr;
    dm->Abrir();
    if (!filtros.isEmpty()) {
        QList<QPair<QString, QVariant>> pares;
        for (qsizetype i = 0; i < filtros.size(); i += 2) {
            const QString nome = filtros.at(i).toString();
            if (!ds->FindField(nome))
                throw EnErro(QStringLiteral("PrepararDM: campo não encontrado em %1: %2").arg(nomeClasse, nome));
            pares.append({nome, filtros.at(i + 1)});
        }
        // Compared as values, never pasted into a filter text.
        ds->OnFilterRecord = [pares](TnClientDataSet *d, bool &aceitar) {
            for (const auto &p : pares)
                if (!Nexpressao::Igual(d->FieldByName(p.first)->Value(), p.second)) {
                    aceitar = false;
                    return;
                }
            aceitar = true;
        };
        ds->SetFiltered(true);
        ds->First();
    }
    return dm;
}

} // namespace Nutildb
