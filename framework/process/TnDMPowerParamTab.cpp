#include "TnDMPowerParamTab.h"

TnDMPowerParamTab::TnDMPowerParamTab(QObject *parent) : TnDMPowerParamGrid(parent)
{
    nDBGrid.ReadOnly = false;
}
TnDMPowerParamTab::~TnDMPowerParamTab() = default;

TnTabProcesso *TnDMPowerParamTab::CriarTab(const QString &caption)
{
    auto tab = std::make_unique<TnTabProcesso>();
    tab->Caption = caption;
    tab->FDBGrid.ReadOnly = false;
    FTabs.push_back(std::move(tab));
    return FTabs.back().get();
}

void TnDMPowerParamTab::SetActionGravar(const QString &caption)
{
    TnAction *a = ActionsForm().Find(QStringLiteral("actGravar"));
    if (!a) {
        a = AddAction(new TnAction());
        a->Name = QStringLiteral("actGravar");
        a->SetControlaDireito(false);
        a->OnExecute = [this](TnAction *s) { actGravarExecute(s); };
    }
    a->Caption = caption;
}

void TnDMPowerParamTab::SetActionCancelar(const QString &caption)
{
    TnAction *a = ActionsForm().Find(QStringLiteral("actCancelar"));
    if (!a) {
        a = AddAction(new TnAction());
        a->Name = QStringLiteral("actCancelar");
        a->SetControlaDireito(false);
        a->OnExecute = [this](TnAction *s) { actCancelarExecute(s); };
    }
    a->Caption = caption;
}

void TnDMPowerParamTab::actGravarExecute(TnAction *)
{
    FTemAlteracao = false;
}

void TnDMPowerParamTab::actCancelarExecute(TnAction *)
{
    FTemAlteracao = false;
}

TnModeloGrid *TnDMPowerParamTab::GridAtual()
{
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

TnDMPowerParamcxGrid::TnDMPowerParamcxGrid(QObject *parent) : TnDMPowerParamGrid(parent) {}
