// The desktop form of the split of an item over cost centres or locations:
// the rows to distribute in a grid over the current row's fields, with what is
// to be distributed and the distribution it started from above them.

#include "Nutil.h"
#include "Nutilformqt.h"
#include "TVexaDMTransfMult.h"
#include "TnClientDataSet.h"
#include "TnField.h"
#include "TnFormModelo.h"
#include "TnFrmVisDataSet.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

class TVexaFMTransfMult : public TnFrmVisDataSet {
public:
    using TnFrmVisDataSet::TnFrmVisDataSet;

    void FormCreate() override
    {
        auto *dm = qobject_cast<TVexaDMTransfMult *>(Modelo()->DataSet()->parent());
        auto *caixa = qobject_cast<QVBoxLayout *>(layout());
        if (!dm || !caixa)
            return;
        QString texto = QStringLiteral("<b>%1</b>").arg(dm->TextoCabecalho().toHtmlEscaped());
        TnClientDataSet *origem = dm->cdsOrigem;
        const QString codigo = dm->TipoLocal() == TVexaDMTransfMult::CentroCusto ? QStringLiteral("CODIGOCENTROCUSTO")
                                                                                 : QStringLiteral("CODIGOLOCALFISICO");
        const QString descricao = dm->TipoLocal() == TVexaDMTransfMult::CentroCusto ? QStringLiteral("DESCRCENTROCUSTO")
                                                                                    : QStringLiteral("DESCRLOCALFISICO");
        if (!origem->IsEmpty()) {
            texto += QStringLiteral("<br>Distribuição atual:");
            for (origem->First(); !origem->Eof(); origem->Next())
                texto += QStringLiteral("<br>&nbsp;&nbsp;%1 - %2: %3 / %4")
                             .arg(origem->FieldByName(codigo)->AsString(),
                                  origem->FieldByName(descricao)->AsString().toHtmlEscaped(),
                                  origem->FieldByName(QStringLiteral("QUANTIDADE"))->AsString(),
                                  Nutil::FormatFloat(QStringLiteral("#,##0.00"),
                                                     origem->FieldByName(QStringLiteral("VALORPATRIMONIO"))->AsFloat()));
        }
        auto *cabecalho = new QLabel(texto, this);
        cabecalho->setObjectName(QStringLiteral("lblCabecalho"));
        cabecalho->setTextFormat(Qt::RichText);
        caixa->insertWidget(0, cabecalho);
    }
};

// The split model names this form; the desktop builds it by that name.
struct TRegistroFormTransfMult {
    TRegistroFormTransfMult() { Nutilformqt::RegistrarClasseForm<TVexaFMTransfMult>(QStringLiteral("TVexaFMTransfMult")); }
    ~TRegistroFormTransfMult() { Nutilformqt::RemoverClasseForm(QStringLiteral("TVexaFMTransfMult")); }
} RegistroFormTransfMult;

} // namespace
