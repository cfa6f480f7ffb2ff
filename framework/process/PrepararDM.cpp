#include "PrepararDM.h"

#include "EnErro.h"
#include "Ndireito.h"
#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"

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
    QList<QPair<QString, QVariant>> pares;
    for (qsizetype i = 0; i < filtros.size(); i += 2)
        pares.append({filtros.at(i).toString().trimmed(), filtros.at(i + 1)});
    // The limits go into the reading itself as bound values: only the wanted
    // rows are read.
    dm->SetFiltroCampos(pares);
    dm->Abrir();
    dm->nClientDataSet()->First();
    return dm;
}

} // namespace Nutildb
