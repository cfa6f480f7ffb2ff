// Screenshot of the item merge: the new item's panel and the grid listing the
// two items of the demonstration's February merge, with the summary below.

#include "Nfotos.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnFrmPowerParam.h"
#include "VexaDPAglutinarPatObjCtb_U.h"

namespace {

void AglutinarItem(TnFotos &f)
{
    std::unique_ptr<TnFrmPowerParam> form =
        f.FormProcesso(QStringLiteral("TVexaDPAglutinarPatObjCtb"),
                       {{"pCodigoEmpresa", "1"}, {"pCodigoEstab", "1"}, {"pDataLctoPat", "20/02/2026"},
                        {"pContaCtb", "204"}, {"pCodigoCentroCusto", "13"}, {"pCodigoLocalFisico", "5"},
                        {"pDACONCredito", "1"}, {"pDataGarantia", "20/02/2027"},
                        {"pDescricao", "Estação de trabalho completa"}},
                       1000, 640, true);
    auto *dp = form ? qobject_cast<TVexaDPAglutinarPatObjCtb *>(form->DM()) : nullptr;
    if (!dp) {
        ++f.Falhas;
        return;
    }
    // The rows as listed: the screens taken before have run the charges of
    // February, which the grid's check would now refuse.
    TnClientDataSet *ds = dp->nClientDataSet;
    const auto aposGravar = ds->AfterPost;
    ds->AfterPost = nullptr;
    for (const auto &[item, valor] : {std::pair{43, 1200.0}, std::pair{44, 800.0}}) {
        ds->Append();
        ds->FieldByName(QStringLiteral("CodigoPatrimonioObjCtb"))->SetAsLargeInt(item);
        ds->FieldByName(QStringLiteral("ValorPatrimonio"))->SetAsFloat(valor);
        ds->Post();
    }
    ds->AfterPost = aposGravar;
    dp->CalcularResumo();
    form->Atualizar();
    f.Salvar(form.get(), QStringLiteral("aglutinar-item.png"));
}
VEXA_FOTO(AglutinarItem, 4700);

} // namespace
