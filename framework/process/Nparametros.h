#pragma once
// Checks of the values given to a process's parameters from outside (the job
// executor, a typed binding), beside their declaration (TnParametro.h).

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class TnPowerParamItem;
struct TnEntradaDicionario;

namespace Nparametros {
// A value for a combo or check list item must be one of its declared codes (a
// check list: codes joined by ";"); anything else raises EnParam naming the item
// and the codes allowed, before the value reaches the item. An empty value
// passes: the process's own rule for an empty value applies. Items of other
// kinds pass unchecked.
void VerificarCodigosDeclarados(const TnPowerParamItem &item, const QString &valor);

// The choices of a list editor (caption, value): the item's own, "Sim"/"Não"
// for a yes/no item without any.
QList<QPair<QString, QString>> Escolhas(const TnPowerParamItem &item);
// The dictionary entry of a lookup item whose entry names a lookup class;
// nullptr for any other item.
const TnEntradaDicionario *EntradaLookup(const TnPowerParamItem &item);
// The lookup's field the item's codes are of.
QString CampoChave(const TnPowerParamItem &item, const TnEntradaDicionario &e);
// The description of the lookup row whose key field holds the code: the
// result field named, else the lookup's first visible text field other than
// the key. Null when the lookup has neither.
QVariant DescricaoNoLookup(const QString &classe, const QString &chave, const QString &resultado,
                           const QVariant &codigo);
// The item's value as the panel shows it: the caption of the chosen choice (of
// each checked one, joined by ", "), a single looked-up code with its
// description beside it ("1 - MATRIZ"), other values (a selection of several
// codes) as they are.
QString TextoMostrado(const TnPowerParamItem &item);
} // namespace Nparametros
