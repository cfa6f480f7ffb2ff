// Screenshot of the split of an item over ledger accounts: the demo's item 3
// (ten shelves) with four of them to account 201 and two to account 204.

#include "Nfotos.h"
#include "Nutilform.h"
#include "Nutilformqt.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "VexaDMTransfMultCtb_U.h"

#include <QApplication>
#include <tuple>

namespace
{

// Builds the split module by class name for item 3 of company 1, posts two split rows and saves
// the window as an image. If the module or its window can't be made, the shot counts as a failure
// and stops.
void DivisaoContas(TnFotos &f)
{
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDMTransfMultCtb"));
    auto *divisao = qobject_cast<TVexaDMTransfMultCtb *>(dm.get());
    if (!divisao) {
        ++f.Falhas;
        return;
    }
    divisao->SetCodigoEmpresa(1);
    divisao->SetCodigoPatrimonioObjCtb(3);
    divisao->CriarForm();
    divisao->SetQuantidade(10);
    divisao->SetValorPatrimonio(42500);
    // The summary row must exist before the rows are posted, or refreshing it after each post is
    // skipped. With totals of 10 and 42,500.00, the two rows leave 4 and 17,000.00.
    divisao->AdicionarResumo(3, 10, 42500);
    TnClientDataSet *ds = divisao->nClientDataSet();
    for (const auto &[conta, quantidade, valor] : {std::tuple{201, 4, 17000.0}, std::tuple{204, 2, 8500.0}}) {
        ds->Append();
        ds->FieldByName(QStringLiteral("CONTACTB"))->SetAsLargeInt(conta);
        ds->FieldByName(QStringLiteral("QUANTIDADE"))->SetAsInteger(quantidade);
        ds->FieldByName(QStringLiteral("VALORPATRIMONIO"))->SetAsFloat(valor);
        ds->Post();
    }
    std::unique_ptr<QWidget> janela(Nutilformqt::CriarJanelaDM(divisao));
    if (!janela) {
        ++f.Falhas;
        return;
    }
    janela->resize(900, 520);
    QApplication::processEvents();
    f.Salvar(janela.get(), QStringLiteral("transferencia-multipla-contas.png"));
}
VEXA_FOTO(DivisaoContas, 4650);

} // namespace
