#pragma once
// Helpers of the module's postings.

#include <QDate>
#include <QString>

namespace Vexasfuncoes_u {

// The origin key of a journal entry of the item model (22 characters): "PAT",
// the date as "yyyyMMdd" ("00000000" for no date), the origin letter and the
// item code in ten digits ("0000000000" for account-level lines). Raises EnErro
// for an origin that is not one character or a code that does not fit.
QString PegarChaveOrigem(const QString &origem, const QDate &data, qint64 codigo);

} // namespace Vexasfuncoes_u
