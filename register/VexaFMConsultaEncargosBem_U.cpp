/*
 * Builds the per-asset charges query form. Configurar creates three tabs, one for each book index
 * 0 to 2, and each tab stacks a charges grid over a totals grid, both fetched from the query
 * module by that index. The grid models stay in FGrades for the form's lifetime. A tool button
 * recalculates through the module and then refreshes, and every Atualizar asks the module which
 * books to show. The Societário book is tab index 1, which the two visibility accessors read and
 * set directly.
 */
#include "VexaFMConsultaEncargosBem_U.h"

#include "Nutilformprocesso.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "VexaDPConsultaEncargosBem_U.h"

#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{

// Both arrays are indexed by book number and must stay in the 0, 1, 2 order that Configurar and
// Atualizar loop over.
const char *const NOMES_PAGINAS[] = {"TabSheetFiscal", "TabSheetSocietario", "TabSheetValorJusto"};
const char *const TITULOS_PAGINAS[] = {"&Fiscal", "&Societário", "&Valor Justo"};

} // namespace

TVexaFMConsultaEncargosBem::TVexaFMConsultaEncargosBem(TVexaDPConsultaEncargosBem *dm, QWidget *pai)
    : TnFrmPowerParam(dm, pai, false), FConsulta(dm)
{
}

TVexaFMConsultaEncargosBem::~TVexaFMConsultaEncargosBem() = default;

void TVexaFMConsultaEncargosBem::Configurar()
{
    FPaginas = new QTabWidget(AreaResultados());
    FPaginas->setObjectName(QStringLiteral("nPageControlTipoEncargo"));
    AreaResultados()->addWidget(FPaginas);
    for (int livro = 0; livro < 3; ++livro) {
        auto *pagina = new QWidget(FPaginas);
        pagina->setObjectName(QString::fromLatin1(NOMES_PAGINAS[livro]));
        auto *layout = new QVBoxLayout(pagina);
        layout->setContentsMargins(0, 0, 0, 0);
        auto detalhe = std::make_unique<TnModeloGrid>();
        detalhe->DataSet = FConsulta->Detalhe(livro);
        detalhe->ReadOnly = true;
        // Write-offs stand out from the month charges and balances.
        detalhe->EstiloLinha = [](TnClientDataSet *ds) {
            const int tipo = ds->FieldByName(QStringLiteral("TipoEncargo"))->AsInteger();
            return tipo == 2 || tipo == 3 || tipo == 4 || tipo == 7 ? elBaixado : elNormal;
        };
        auto totais = std::make_unique<TnModeloGrid>();
        totais->DataSet = FConsulta->Totais(livro);
        totais->ReadOnly = true;
        totais->EstiloLinha = [](TnClientDataSet *) { return elTotal; };
        QWidget *gradeDetalhe = CriarGrade(detalhe.get(), pagina);
        QWidget *gradeTotais = CriarGrade(totais.get(), pagina);
        // The totals grid has a capped height, while the charges grid gets stretch factor 1 and
        // takes the rest of the page.
        gradeTotais->setMaximumHeight(62 + 40);
        layout->addWidget(gradeDetalhe, 1);
        layout->addWidget(gradeTotais);
        FGrades.push_back(std::move(detalhe));
        FGrades.push_back(std::move(totais));
        FPaginas->addTab(pagina, QString::fromUtf8(TITULOS_PAGINAS[livro]));
    }
    CriarToolButton(
        QStringLiteral("Recalcular Encargos"), QStringLiteral("Recalcula os encargos a partir da data informada"), 126,
        [this] {
            FConsulta->RecalcularEncargos();
            Atualizar();
        },
        QStringLiteral("Ctrl+R"));
    Atualizar();
}

void TVexaFMConsultaEncargosBem::Atualizar()
{
    TnFrmPowerParam::Atualizar();
    // Before Configurar there are no tabs to toggle, so a refresh from the base class only does
    // its own part.
    if (!FPaginas)
        return;
    for (int livro = 0; livro < 3; ++livro)
        FPaginas->setTabVisible(livro, FConsulta->LivroVisivel(livro));
}

bool TVexaFMConsultaEncargosBem::TabSocietarioVisible() const
{
    // Reads false until Configurar has built the tabs.
    return FPaginas && FPaginas->isTabVisible(1);
}

void TVexaFMConsultaEncargosBem::SetTabSocietarioVisible(bool visivel)
{
    if (FPaginas)
        FPaginas->setTabVisible(1, visivel);
}

namespace
{

struct TRegistroForm {
    TRegistroForm()
    {
        Nutilformprocesso::RegistrarClasseFormProcesso<TVexaFMConsultaEncargosBem, TVexaDPConsultaEncargosBem>(
            QStringLiteral("TVexaFMConsultaEncargosBem"));
    }
    ~TRegistroForm() { Nutilformprocesso::RemoverClasseFormProcesso(QStringLiteral("TVexaFMConsultaEncargosBem")); }
} RegistroForm;

} // namespace
