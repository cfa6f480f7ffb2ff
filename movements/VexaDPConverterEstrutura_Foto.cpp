// Screenshots of the conversion of company 2, its question answered "Sim"
// (the run's messages beside the panel), then of the conversion's panel.

#include "Ndialogs.h"
#include "Nfotos.h"

namespace
{

// Confirms the conversion; nothing else is asked.
class TSimConversao : public TnResponder
{
public:
    int Perguntar(const TnPergunta &) override { return 0; }
    std::optional<QString> PedirTexto(const TnPedidoTexto &) override { return std::nullopt; }
    int ExibirModal(const TnPedidoModal &) override { return mrCancel; }
};

void ConverterEstrutura(TnFotos &f)
{
    TSimConversao sim;
    TnResponder *anterior = Ndialogs::InstalarResponder(&sim);
    f.Processo("TVexaDPConverterEstrutura", {{"pCodigoEmpresa", "2"}, {"pPeriodoConversao", "2017"}},
               "conversao-estrutura.png", 1000, 600, true);
    Ndialogs::InstalarResponder(anterior);
    f.Processo("TVexaDPConverterEstrutura", {{"pCodigoEmpresa", "2"}, {"pPeriodoConversao", "2017"}},
               "conversao-estrutura-painel.png", 1000, 600, false);
}
VEXA_FOTO(ConverterEstrutura, 3210);

} // namespace
