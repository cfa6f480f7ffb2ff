/*
 * A form for a banded-grid process whose grid layout is not saved and whose bands can be rebuilt
 * on demand. ConfigurarGerente finds or adds the process action ActReconfigurarBandas and points
 * it at this form through a QPointer, so a destroyed form is skipped. A static object registers
 * the form class by name on load and removes it on unload.
 */
#include "VexaFMComparativoDepreciacoes_U.h"

#include "Nutilformprocesso.h"
#include "TnAction.h"
#include "TnDMPowerParamcxGrid.h"
#include "TnGerentecxGrid.h"

#include <QPointer>

TVexaFMComparativoDepreciacoes::TVexaFMComparativoDepreciacoes(TnDMPowerParamcxGrid *dm, QWidget *pai)
    : TnFrmPowerParamcxGridCloseTab(dm, pai)
{
    setWindowTitle(QStringLiteral("VexaFMComparativoDepreciacoes"));
}

void TVexaFMComparativoDepreciacoes::ConfigurarGerente()
{
    TnFrmPowerParamcxGridCloseTab::ConfigurarGerente();
    TnDMPowerParamcxGrid *dm = GetDMPower();
    if (!dm)
        return;
    // One action however many forms showed the process; it serves the last one.
    TnAction *acao = dm->ActionsForm().Find(QStringLiteral("ActReconfigurarBandas"));
    if (!acao) {
        acao = dm->AddAction(new TnAction());
        acao->Name = QStringLiteral("ActReconfigurarBandas");
        acao->Caption = QStringLiteral("Reconfigurar Bandas");
        acao->Category = QStringLiteral("cxActions");
        acao->SetControlaDireito(false);
    }
    // Repointed at each configuration, so the action always serves the newest form.
    acao->OnExecute = [form = QPointer<TVexaFMComparativoDepreciacoes>(this)](TnAction *) {
        if (form)
            form->ActReconfigurarBandasExecute();
    };
}

void TVexaFMComparativoDepreciacoes::Configurar()
{
    TnFrmPowerParamcxGridCloseTab::Configurar();
    if (TnGerentecxGrid *gerente = GetGerenteGrid())
        gerente->SetGravarCfgGrid(false);
}

void TVexaFMComparativoDepreciacoes::ActReconfigurarBandasExecute()
{
    TnGerentecxGrid *gerente = GetGerenteGrid();
    if (!gerente)
        return;
    // Bands are cleared first so that no band from the previous run remains.
    gerente->LimparBandas();
    gerente->AutoAjustarCelula();
    // Made again from the dataset: its fields shown now and the bands it declares.
    gerente->ConfigurarGridFields(true, true);
    Atualizar();
}

namespace NvisaoComparativo
{
// Built at program start, so the name can be looked up before any form opens.
struct TRegistroForm {
    TRegistroForm()
    {
        Nutilformprocesso::RegistrarClasseFormProcesso<TVexaFMComparativoDepreciacoes, TnDMPowerParamcxGrid>(
            QStringLiteral("TVexaFMComparativoDepreciacoes"));
    }
    ~TRegistroForm() { Nutilformprocesso::RemoverClasseFormProcesso(QStringLiteral("TVexaFMComparativoDepreciacoes")); }
} RegistroForm;
} // namespace NvisaoComparativo
