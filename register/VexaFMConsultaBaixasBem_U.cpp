/*
 * Builds a read-only query form with one tab that holds a grid over a dataset supplied by the
 * caller, and a predicate decides whether the tab shows. The write-off form passes its module's
 * write-off dataset and no predicate. The constructor only prepares the grid model. Configurar
 * then builds the tab inside the results area and refreshes, and each later Atualizar checks the
 * predicate again.
 */
#include "VexaFMConsultaBaixasBem_U.h"

#include "Nutilformprocesso.h"
#include "TnClientDataSet.h"
#include "VexaDPConsultaBaixasBem_U.h"

#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

TVexaFMConsultaPorBem::TVexaFMConsultaPorBem(TnDMPowerParam *dm, TnClientDataSet *dados, QString aba,
                                             std::function<bool()> visivel, QWidget *pai)
    : TnFrmPowerParam(dm, pai, false), FAba(std::move(aba)), FVisivel(std::move(visivel))
{
    // The form owns the grid model, and CriarGrade in Configurar receives only its raw pointer.
    FGrade = std::make_unique<TnModeloGrid>();
    FGrade->DataSet = dados;
    FGrade->ReadOnly = true;
    setWindowState(windowState() | Qt::WindowMaximized);
}

TVexaFMConsultaPorBem::~TVexaFMConsultaPorBem() = default;

void TVexaFMConsultaPorBem::Configurar()
{
    FPaginas = new QTabWidget(AreaResultados());
    AreaResultados()->addWidget(FPaginas);
    auto *pagina = new QWidget(FPaginas);
    auto *layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget *grade = CriarGrade(FGrade.get(), pagina);
    grade->setObjectName(QStringLiteral("nDBGridContaContabil"));
    layout->addWidget(grade);
    FPaginas->addTab(pagina, FAba);
    Atualizar();
}

void TVexaFMConsultaPorBem::Atualizar()
{
    TnFrmPowerParam::Atualizar();
    // FPaginas stays null until Configurar runs, so a refresh before then skips the tab; with an
    // empty predicate the tab always shows.
    if (FPaginas)
        FPaginas->setTabVisible(0, !FVisivel || FVisivel());
}

TVexaFMConsultaBaixasBem::TVexaFMConsultaBaixasBem(TVexaDPConsultaBaixasBem *dm, QWidget *pai)
    : TVexaFMConsultaPorBem(dm, dm->cdsBaixasContaContabil, QStringLiteral("Baixa"), {}, pai)
{
}

namespace
{

struct TRegistroFormBaixas {
    TRegistroFormBaixas()
    {
        Nutilformprocesso::RegistrarClasseFormProcesso<TVexaFMConsultaBaixasBem, TVexaDPConsultaBaixasBem>(
            QStringLiteral("TVexaFMConsultaBaixasBem"));
    }
    ~TRegistroFormBaixas() { Nutilformprocesso::RemoverClasseFormProcesso(QStringLiteral("TVexaFMConsultaBaixasBem")); }
} RegistroFormBaixas;

} // namespace
