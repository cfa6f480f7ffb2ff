#pragma once
// The view of the depreciation comparison: the published dataset in a banded
// grid whose bands and columns follow the value columns the chosen
// depreciation form leaves visible ("Reconfigurar Bandas", run by the process
// after each run). The user's layout is not kept between openings.

#include "TnFrmPowerParamcxGridCloseTab.h"

class TVexaFMComparativoDepreciacoes : public TnFrmPowerParamcxGridCloseTab
{
    Q_OBJECT
public:
    explicit TVexaFMComparativoDepreciacoes(TnDMPowerParamcxGrid *dm, QWidget *pai = nullptr);

    void Configurar() override;
    void ConfigurarGerente() override;
    // Bands cleared, cells adjusted, columns and bands built again from the dataset.
    void ActReconfigurarBandasExecute();
};
