// Screenshots of the item model's charge run of February 2026 as its message
// tree shows it (confirmed), and of the fiscal-year closing's panel on the
// first company.

#include "Nfotos.h"
#include "TnFrmPowerParam.h"
#include "TnResponderRoteiro.h"

namespace
{

void ApuracaoItens(TnFotos &f)
{
    if (std::unique_ptr<TnFrmPowerParam> form = f.FormProcesso(
            QStringLiteral("TVexaDPApurarEncargos"),
            {{"pCompetInicial", "02/2026"}, {"pCompetFinal", "02/2026"}, {"pCodigoEmpresa", "1"}}, 1000, 600, false)) {
        TnResponderRoteiro sim;
        sim.Esperar(QStringLiteral("Deseja realmente efetuar a apuração dos encargos dos itens?"), 0);
        {
            TnResponderInstalado instalado(&sim);
            form->Executar();
        }
        f.Salvar(form.get(), QStringLiteral("apuracao-encargos-itens.png"));
    }
    f.Processo("TVexaDPEncerrarPeriodoExercSocial", {}, "encerrar-exercicio-social.png", 1000, 600, false);
}
VEXA_FOTO(ApuracaoItens, 2100);

} // namespace
