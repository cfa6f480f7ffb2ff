// The desktop form of the split of an item over ledger accounts: the item
// above the split rows, what is still to be split below them, kept up to date
// as rows are posted or deleted.

#include "Nutilformqt.h"
#include "TnClientDataSet.h"
#include "TnFormModelo.h"
#include "TnFrmVisDataSet.h"
#include "VexaDMTransfMultCtb_U.h"

#include <QLabel>
#include <QVBoxLayout>

namespace
{

class TVexaFMTransfMultCtb : public TnFrmVisDataSet
{
public:
    using TnFrmVisDataSet::TnFrmVisDataSet;

    void FormCreate() override
    {
        auto *dm = qobject_cast<TVexaDMTransfMultCtb *>(Modelo()->DataSet()->parent());
        auto *caixa = qobject_cast<QVBoxLayout *>(layout());
        if (!dm || !caixa)
            return;
        setWindowTitle(QStringLiteral("Transferências Múltiplas - Conta Contábil"));
        auto *item = new QLabel(
            QStringLiteral("<b>Informações sobre o Item</b><br>%1").arg(dm->TextoCabecalho().toHtmlEscaped()), this);
        item->setObjectName(QStringLiteral("lblCabecalho"));
        item->setTextFormat(Qt::RichText);
        caixa->insertWidget(0, item);
        auto *restante = new QLabel(this);
        restante->setObjectName(QStringLiteral("lblRestante"));
        restante->setTextFormat(Qt::RichText);
        const auto mostrar = [dm, restante] {
            restante->setText(QStringLiteral("<b>%1</b>").arg(dm->TextoRestante().toHtmlEscaped()));
        };
        mostrar();
        connect(dm, &TVexaDMTransfMultCtb::RestanteAlterado, restante, mostrar);
        caixa->addWidget(restante);
    }
};

struct TRegistroFormTransfMultCtb {
    TRegistroFormTransfMultCtb()
    {
        Nutilformqt::RegistrarClasseForm<TVexaFMTransfMultCtb>(QStringLiteral("TVexaFMTransfMultCtb"));
    }
    ~TRegistroFormTransfMultCtb() { Nutilformqt::RemoverClasseForm(QStringLiteral("TVexaFMTransfMultCtb")); }
} RegistroFormTransfMultCtb;

} // namespace
