#pragma once
// Helpers over in-memory datasets used by processes and data modules.

#include "TnField.h"

#include <QString>
#include <QStringList>
#include <vector>

class QObject;
class TnClientDataSet;

namespace Nutildb {
// The names of a ";"-separated field list, trimmed, without empty items.
QStringList SepararCampos(const QString &campos);
// The name itself when it can stand in SQL as an identifier (letters, digits,
// "_", not starting with a digit); raises EnErro otherwise.
const QString &IdentificadorSQL(const QString &nome);
// An independent copy of the dataset: structure, rows (with their change log) and order.
TnClientDataSet *CloneCDS(TnClientDataSet *origem, QObject *owner = nullptr);
// Gives each field of the destination row (in edit or insert) the value of the
// source's field of the same name in its current row; other fields are kept.
void SetFieldValues(TnClientDataSet *destino, TnClientDataSet *origem);
// Leaves the dataset open and without rows.
void LimparCDS(TnClientDataSet *ds);
// The destination becomes a copy of the source: structure and rows.
void CopyDataCDS(TnClientDataSet *origem, TnClientDataSet *destino);
} // namespace Nutildb

namespace Kxsfuncoes_u {
// Empties the dataset when it is open.
void EmptyDataSetCDS(TnClientDataSet *ds);
// Closes the dataset and removes its fields and field definitions.
void LimparFieldsDefCDS(TnClientDataSet *ds);
} // namespace Kxsfuncoes_u
