// Screenshots of asset 12's PIS/COFINS credit rule and its instalments,
// regenerated first.

#include "Nfotos.h"
#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnDMClientDataSet.h"
#include "TnDMPowerParam.h"
#include "TnFormModelo.h"
#include "TnPowerParam.h"
#include "TnSelecao.h"

namespace
{

void RegraCreditoDacon(TnFotos &f)
{
    if (Nutilform::ClasseRegistrada(QStringLiteral("TVexaDPRegerarCreditosDACON")))
        if (auto *regerar = qobject_cast<TnDMPowerParam *>(
                Nutilform::CriarDMNovo(QStringLiteral("TVexaDPRegerarCreditosDACON")).release())) {
            regerar->Param(QStringLiteral("pCodigoEmpresa"))->SetAsString(QStringLiteral("1"));
            regerar->Param(QStringLiteral("pCodigoBem"))->SetAsString(QStringLiteral("12"));
            regerar->Param(QStringLiteral("pPeriodo"))->SetAsString(QStringLiteral("01/2019"));
            regerar->Executar();
            regerar->Liberar();
        }
    Selecao().GetParams().Add(QStringLiteral("CODIGOBEM"), 12);
    if (std::unique_ptr<QWidget> janela = f.JanelaModulo(QStringLiteral("TVexaDMPATCFGDACON"), 1100, 700))
        f.Salvar(janela.get(), QStringLiteral("regra-credito-dacon.png"));
    if (std::unique_ptr<QWidget> janela = f.JanelaModulo(QStringLiteral("TVexaDMPATCREDITODACON"), 1100, 600)) {
        if (auto *modelo = janela->findChild<TnFormModelo *>())
            if (auto *parcelas = qobject_cast<TnDMClientDataSet *>(modelo->Modulo))
                parcelas->nClientDataSet()->Locate(QStringLiteral("CODIGOBEM"), 12);
        f.Salvar(janela.get(), QStringLiteral("parcelas-credito-dacon.png"));
    }
    Selecao().GetParams().Remove(QStringLiteral("CODIGOBEM"));
}
VEXA_FOTO(RegraCreditoDacon, 1100);

} // namespace
