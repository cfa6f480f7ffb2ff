// Screenshot of asset 26's charges query, its charges recalculated first.

#include "Nfotos.h"
#include "Nutilform.h"
#include "TnDMPowerParam.h"
#include "TnFrmPowerParam.h"
#include "TnPowerParam.h"

namespace
{

void ConsultaEncargosBem(TnFotos &f)
{
    if (auto *rec = qobject_cast<TnDMPowerParam *>(
            Nutilform::CriarDMNovo(QStringLiteral("TVexaDPRecalcularEncargosCloud")).release())) {
        rec->Param(QStringLiteral("pCodigoBem"))->SetAsString(QStringLiteral("26"));
        rec->Param(QStringLiteral("pData"))->SetAsString(QStringLiteral("08/2024"));
        rec->Executar();
        rec->Liberar();
    }
    f.Processo("TVexaDPConsultaEncargosBem", {{"pCodigoBem", "26"}}, "consulta-encargos-bem.png", 1100, 700, true);
}
VEXA_FOTO(ConsultaEncargosBem, 1200);

} // namespace
