// Screenshots of the custom query designer (its catalogue in two groups, the
// demo's query of documents, assets and persons being designed) and of the
// demo's saved query run into its grid.

#include "Nfotos.h"
#include "TnDPConsultaPersonalizada.h"
#include "TnFrmConfiguradorConsulta.h"
#include "TnFrmPowerParam.h"

#include <QLineEdit>
#include <QTreeWidget>

namespace
{

void ConfiguradorConsultaPersonalizada(TnFotos &f)
{
    std::unique_ptr<TnFrmPowerParam> form =
        f.FormProcesso(QStringLiteral("TVexaDPConfiguradorConsultaPersonalizada"), {}, 1200, 700, false);
    auto *designer = dynamic_cast<TnFrmConfiguradorConsulta *>(form.get());
    if (!designer) {
        ++f.Falhas;
        return;
    }
    for (const char *classe : {"TVexaDMPATBEMDOCUMENTOFISCAL", "TVexaDMPATBEM", "TCorvoDMPessoa"})
        designer->IncluirTabela(QLatin1String(classe));
    designer->Nome()->setText(QStringLiteral("Bens por fornecedor"));
    // The demo query's columns ticked: the document's invoice, the asset's code
    // and description, the supplier's name.
    const QList<QPair<int, const char *>> colunas = {{1, "CODIGOBEM"}, {1, "DESCRISAO"}, {0, "NUMERONF"}, {2, "NOMEPESSOA"}};
    for (const auto &[tabela, campo] : colunas)
        if (QTreeWidgetItem *t = designer->TabelasConsulta()->topLevelItem(tabela))
            for (int i = 0; i < t->childCount(); ++i)
                if (t->child(i)->text(0) == QLatin1String(campo))
                    t->child(i)->setCheckState(0, Qt::Checked);
    f.Salvar(designer, QStringLiteral("configurador-consulta-personalizada.png"));
}
VEXA_FOTO(ConfiguradorConsultaPersonalizada, 4100);

void ConsultaPersonalizada(TnFotos &f)
{
    f.Processo("TVexaDPConsultaPersonalizada", {{"pConsulta", "1"}}, "consulta-personalizada.png", 1000, 500, true);
}
VEXA_FOTO(ConsultaPersonalizada, 4110);

} // namespace
