/*
 * Makes the grid process editable and keeps extra tabs in FTabs, each with its own grid model. The
 * setters act on the newest tab's grid, or on the process's own grid when there is no tab.
 */
#include "TnDMPowerParamTab.h"

TnDMPowerParamTab::TnDMPowerParamTab(QObject *parent) : TnDMPowerParamTab(TnDeclaracaoProcesso(), parent) {}

TnDMPowerParamTab::TnDMPowerParamTab(TnDeclaracaoProcesso declaracao, QObject *parent)
    : TnDMPowerParamGrid(std::move(declaracao), parent)
{
    nDBGrid.ReadOnly = false;
    // An editable grid's process may write.
    Opcoes.insert(QStringLiteral("SomenteLeitura"), false);
}
TnDMPowerParamTab::~TnDMPowerParamTab() = default;

TnTabProcesso *TnDMPowerParamTab::CriarTab(const QString &caption)
{
    auto tab = std::make_unique<TnTabProcesso>();
    tab->Caption = caption;
    // New tab grids start editable, just as the constructor makes the process's own grid.
    tab->FDBGrid.ReadOnly = false;
    FTabs.push_back(std::move(tab));
    return FTabs.back().get();
}

TnModeloGrid *TnDMPowerParamTab::GridAtual()
{
    // Example: after CriarTab("A") and CriarTab("B"), the setters change B's grid. The result is
    // never null.
    return FTabs.empty() ? &nDBGrid : &FTabs.back()->FDBGrid;
}

void TnDMPowerParamTab::SetDBGridOrdenar(bool ordenar)
{
    if (TnModeloGrid *g = GridAtual())
        g->Ordenar = ordenar;
}

void TnDMPowerParamTab::SetDBGridReadOnly(bool readOnly)
{
    if (TnModeloGrid *g = GridAtual())
        g->ReadOnly = readOnly;
}

void TnDMPowerParamTab::SetPesquisa(bool pesquisa)
{
    if (TnModeloGrid *g = GridAtual())
        g->Pesquisa = pesquisa;
}
