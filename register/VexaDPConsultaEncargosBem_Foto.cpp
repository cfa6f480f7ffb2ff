// Asset 26's charges, recalculated for its charges query pictured afterwards
// from the register and from the menu (VexaDMPATBEM_Foto.cpp).

#include "Nfotos.h"
#include "Nutilform.h"
#include "TnDMPowerParam.h"
#include "TnPowerParam.h"

namespace
{

void ConsultaEncargosBem(TnFotos &)
{
    if (auto *rec = qobject_cast<TnDMPowerParam *>(
            Nutilform::CriarDMNovo(QStringLiteral("TVexaDPRecalcularEncargosCloud")).release())) {
        rec->Param(QStringLiteral("pCodigoBem"))->SetAsString(QStringLiteral("26"));
        rec->Param(QStringLiteral("pData"))->SetAsString(QStringLiteral("08/2024"));
        rec->Executar();
        rec->Liberar();
    }
}
VEXA_FOTO(ConsultaEncargosBem, 1200);

} // namespace
