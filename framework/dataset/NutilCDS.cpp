/*
 * Thin helpers over TnClientDataSet: splitting and checking names, cloning or copying datasets,
 * copying field values by name, and emptying a dataset or dropping its structure. None keeps state
 * of its own.
 */
#include "NutilCDS.h"

#include "EnErro.h"
#include "TnClientDataSet.h"

#include <QRegularExpression>

namespace Nutildb {

QStringList SepararCampos(const QString &campos)
{
    QStringList r;
    // SkipEmptyParts drops only zero-length items; the trimmed test also drops blank ones, so " a;
    // ;b" gives "a" and "b".
    for (const QString &n : campos.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!n.trimmed().isEmpty())
            r << n.trimmed();
    return r;
}

const QString &IdentificadorSQL(const QString &nome)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!re.match(nome).hasMatch())
        throw EnErro(QStringLiteral("Nome inválido para o comando SQL: '%1'").arg(nome));
    // The same reference comes back, so a check can wrap the name inline.
    return nome;
}

TnClientDataSet *CloneCDS(TnClientDataSet *origem, QObject *owner)
{
    auto *copia = new TnClientDataSet(owner);
    copia->setObjectName(origem->objectName());
    copia->SetIndexFieldNames(origem->IndexFieldNames());
    copia->CopiarDados(origem);
    return copia;
}

void SetFieldValues(TnClientDataSet *destino, TnClientDataSet *origem)
{
    for (int i = 0; i < destino->FieldCount(); ++i) {
        TnField *f = destino->Fields(i);
        // Fields of other kinds are skipped, and a field the source lacks keeps its value.
        if (f->FieldKind() != fkData)
            continue;
        if (TnField *o = origem->FindField(f->FieldName()))
            f->SetValue(o->Value());
    }
}

void LimparCDS(TnClientDataSet *ds)
{
    if (ds->Active()) {
        // A pending edit or insert is dropped before the rows go.
        ds->Cancel();
        ds->EmptyDataSet();
    } else {
        // A closed dataset is created instead.
        ds->CreateDataSet();
    }
}

void CopyDataCDS(TnClientDataSet *origem, TnClientDataSet *destino)
{
    destino->CopiarDados(origem);
}

} // namespace Nutildb

namespace Kxsfuncoes_u {

void EmptyDataSetCDS(TnClientDataSet *ds)
{
    if (ds->Active())
        ds->EmptyDataSet();
}

void LimparFieldsDefCDS(TnClientDataSet *ds)
{
    ds->Close();
    ds->ClearFields();
    ds->FieldDefs()->Clear();
}

} // namespace Kxsfuncoes_u
