#pragma once
// The form of the per-asset charges query: one tab per book, each with the
// charges over the book's totals; write-offs in red, balances in green.

#include "TnDMPowerParamGrid.h"
#include "TnFrmPowerParam.h"

#include <memory>
#include <vector>

class QTabWidget;
class TVexaDPConsultaEncargosBem;

class TVexaFMConsultaEncargosBem : public TnFrmPowerParam {
    Q_OBJECT
public:
    TVexaFMConsultaEncargosBem(TVexaDPConsultaEncargosBem *dm, QWidget *pai = nullptr);
    ~TVexaFMConsultaEncargosBem() override;

    void Configurar() override;
    void Atualizar() override;

    QTabWidget *nPageControlTipoEncargo() const { return FPaginas; }
    bool TabSocietarioVisible() const;
    void SetTabSocietarioVisible(bool visivel);

private:
    TVexaDPConsultaEncargosBem *FConsulta;
    QTabWidget *FPaginas = nullptr;
    std::vector<std::unique_ptr<TnModeloGrid>> FGrades;
};
