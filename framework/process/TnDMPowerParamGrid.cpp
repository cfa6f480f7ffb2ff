#include "TnDMPowerParamGrid.h"

#include "TnClientDataSet.h"

TnDMPowerParamGrid::TnDMPowerParamGrid(QObject *parent)
    : TnDMPowerParam(parent), nClientDataSet(new TnClientDataSet(this))
{
    nClientDataSet->setObjectName(QStringLiteral("nClientDataSet"));
    nDBGrid.DataSet = nClientDataSet;
    AddObjeto(QStringLiteral("nClientDataSet"), nClientDataSet);
}

TnDMPowerParamGrid::~TnDMPowerParamGrid() = default;

void TnDMPowerParamGrid::SetAutoSizeField(const QString &nomeCampo)
{
    if (nClientDataSet->FindField(nomeCampo))
        nDBGrid.AutoSizeField = nClientDataSet->FindField(nomeCampo)->FieldName();
}
