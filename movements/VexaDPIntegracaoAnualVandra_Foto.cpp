// Screenshots of the Vandra edition: the area posting accounts and the panel of
// the yearly integration file.

#include "Nfotos.h"
#include "Nmodos.h"

namespace
{

void IntegracaoVandra(TnFotos &f)
{
    Nmodos::TnGuardaModos guarda;
    Nmodos::DefinirFlag(TnFlagModo::Vandra, true);
    if (std::unique_ptr<QWidget> janela = f.JanelaModulo(QStringLiteral("TVexaDMPatInfoCtbAdicVandra"), 1000, 620))
        f.Salvar(janela.get(), QStringLiteral("contas-area-vandra.png"));
    f.Processo("TVexaDPIntegracaoAnualVandra",
               {{"pCodigoEmpresa", "1"},
                {"pDataInicial", "11/2025"},
                {"pDataFinal", "02/2026"},
                {"pContasSocietarias", "504;505"},
                {"pCaminhoArquivo", "/tmp"}},
               "integracao-anual-vandra.png", 1000, 600, false);
}
VEXA_FOTO(IntegracaoVandra, 1910);

} // namespace
