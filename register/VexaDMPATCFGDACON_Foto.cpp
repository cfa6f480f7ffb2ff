// Asset 12's PIS/COFINS credit instalments, regenerated for the register's
// credit rule page pictured afterwards (VexaDMPATBEM_Foto.cpp).

#include "Nfotos.h"
#include "Nutilform.h"
#include "TnDMPowerParam.h"
#include "TnPowerParam.h"

namespace
{

// Regenerates the credits only when the regeneration class is registered and the created instance
// casts to TnDMPowerParam; otherwise the call does nothing.
void RegraCreditoDacon(TnFotos &)
{
    if (Nutilform::ClasseRegistrada(QStringLiteral("TVexaDPRegerarCreditosDACON")))
        if (auto *regerar = qobject_cast<TnDMPowerParam *>(
                Nutilform::CriarDMNovo(QStringLiteral("TVexaDPRegerarCreditosDACON")).release())) {
            // The three parameters are set before Executar runs; Liberar then ends the instance
            // whose ownership was taken out of the smart pointer by release().
            regerar->Param(QStringLiteral("pCodigoEmpresa"))->SetAsString(QStringLiteral("1"));
            regerar->Param(QStringLiteral("pCodigoBem"))->SetAsString(QStringLiteral("12"));
            regerar->Param(QStringLiteral("pPeriodo"))->SetAsString(QStringLiteral("01/2019"));
            regerar->Executar();
            regerar->Liberar();
        }
}
// Registers RegraCreditoDacon with the picture macro under the number 1100.
VEXA_FOTO(RegraCreditoDacon, 1100);

} // namespace
