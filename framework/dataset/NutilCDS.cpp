#include "NutilCDS.h"

#include "EnErro.h"
#include "TnClientDataSet.h"

namespace Nutildb {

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
        if (f->FieldKind() != fkData)
            continue;
        if (TnField *o = origem->FindField(f->FieldName()))
            f->SetValue(o->Value());
    }
}

void LimparCDS(TnClientDataSet *ds)
{
    if (ds->Active()) {
        ds->Cancel();
        ds->EmptyDataSet();
    } else {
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
