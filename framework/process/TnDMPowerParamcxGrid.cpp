/*
 * Adds a banded-grid manager, created in the constructor and bound to nDatasource's address. The
 * main view's dataset is picked at each call.
 */
#include "TnDMPowerParamcxGrid.h"

#include "EnErro.h"
#include "TnClientDataSet.h"
#include "TnGerentecxGrid.h"

TnDMPowerParamcxGrid::TnDMPowerParamcxGrid(QObject *parent) : TnDMPowerParamcxGrid(TnDeclaracaoProcesso(), parent) {}

TnDMPowerParamcxGrid::TnDMPowerParamcxGrid(TnDeclaracaoProcesso declaracao, QObject *parent)
    : TnDMPowerParamGrid(std::move(declaracao), parent), FGerente(std::make_unique<TnGerentecxGrid>(&nDatasource))
{
}

TnDMPowerParamcxGrid::~TnDMPowerParamcxGrid() = default;

TnClientDataSet *TnDMPowerParamcxGrid::DataSetGrid() const
{
    // Objetos raises EnErro when nothing is published as "dataset". An object of another type
    // gives null from qobject_cast. Both cases fall back to nDatasource.
    try {
        if (auto *ds = qobject_cast<TnClientDataSet *>(Objetos(QStringLiteral("dataset"))))
            return ds;
    } catch (const EnErro &) {
        // Nothing published: the process's own data source.
    }
    return nDatasource.DataSet;
}

void TnDMPowerParamcxGrid::ConfigurarCxGrid() {}

QStringList TnDMPowerParamcxGrid::PegarRelatorios() const
{
    return {};
}
