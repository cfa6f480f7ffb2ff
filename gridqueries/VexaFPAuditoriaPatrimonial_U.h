#pragma once
// The view of the asset data audit: after each run the audit publishes its six
// result datasets by name and runs "actConfigurarCxGrid"; the form shows one
// grid level per dataset (made once, rebound on later runs), only the chosen
// kind's when exactly one kind is ticked, and opens the asset or the
// accounting table of the finding under the cursor.

#include "TnFrmPowerParamCxGrid.h"

#include <memory>

class TnAction;
class TnActAbrirCadastro;

class TVexaFPAuditoriaPatrimonial : public TnFrmPowerParamCxGrid {
    Q_OBJECT
public:
    explicit TVexaFPAuditoriaPatrimonial(TnDMPowerParamcxGrid *dm, QWidget *pai = nullptr);
    ~TVexaFPAuditoriaPatrimonial() override;

    void Configurar() override;
    void ConfigurarGerente() override;

    // Opens the register of the focused view's current finding (its double-click too).
    void nActAbrirCadastroExecute(TnAction *sender);
    // Builds or rebinds the six levels and shows the chosen kind's.
    void actConfigurarCxGridExecute();

    std::unique_ptr<TnActAbrirCadastro> nActAbrirCadastro;
    std::unique_ptr<TnActAbrirCadastro> nActPatBem;
    std::unique_ptr<TnActAbrirCadastro> nActPatTabelaCtb;
};
