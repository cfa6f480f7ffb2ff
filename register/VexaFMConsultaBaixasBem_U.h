#pragma once
// The forms of the per-asset write-off and transfer queries: one tab with the
// query's grid, its columns sized to their contents; the form opens maximised.

#include "TnDMPowerParamGrid.h"
#include "TnFrmPowerParam.h"

#include <functional>
#include <memory>

class QTabWidget;
class TVexaDPConsultaBaixasBem;

// One tab holding a grid of the query's dataset.
class TVexaFMConsultaPorBem : public TnFrmPowerParam {
    Q_OBJECT
public:
    TVexaFMConsultaPorBem(TnDMPowerParam *dm, TnClientDataSet *dados, QString aba, std::function<bool()> visivel,
                          QWidget *pai = nullptr);
    ~TVexaFMConsultaPorBem() override;

    void Configurar() override;
    void Atualizar() override;
    QTabWidget *Paginas() const { return FPaginas; }

private:
    QString FAba;
    std::function<bool()> FVisivel;
    QTabWidget *FPaginas = nullptr;
    std::unique_ptr<TnModeloGrid> FGrade;
};

class TVexaFMConsultaBaixasBem : public TVexaFMConsultaPorBem {
    Q_OBJECT
public:
    explicit TVexaFMConsultaBaixasBem(TVexaDPConsultaBaixasBem *dm, QWidget *pai = nullptr);
};
