#include "TnDMPowerParamGrid.h"

#include "EnErro.h"
#include "TnClientDataSet.h"

namespace {
TnExportadorGrid &Exportador()
{
    static TnExportadorGrid f;
    return f;
}
} // namespace

TnDMPowerParamGrid::TnDMPowerParamGrid(QObject *parent)
    : TnDMPowerParam(parent), nClientDataSet(new TnClientDataSet(this))
{
    nClientDataSet->setObjectName(QStringLiteral("nClientDataSet"));
    nDBGrid.DataSet = nClientDataSet;
    nDatasource.DataSet = nClientDataSet;
    AddObjeto(QStringLiteral("nClientDataSet"), nClientDataSet);
}

TnDMPowerParamGrid::~TnDMPowerParamGrid() = default;

void TnDMPowerParamGrid::SetAutoSizeField(const QString &nomeCampo)
{
    if (nClientDataSet->FindField(nomeCampo))
        nDBGrid.AutoSizeField = nClientDataSet->FindField(nomeCampo)->FieldName();
}

void TnDMPowerParamGrid::ExportarGridClick(QObject *)
{
    if (!nDatasource.DataSet)
        throw EnErro(QStringLiteral("Não há dados para exportar."));
    if (!Exportador())
        throw EnErro(QStringLiteral("A exportação da grade não está disponível neste modo."));
    Exportador()(this, nDatasource.DataSet);
}

TnExportadorGrid TnDMPowerParamGrid::SetExportador(TnExportadorGrid exportador)
{
    TnExportadorGrid anterior = std::move(Exportador());
    Exportador() = std::move(exportador);
    return anterior;
}
