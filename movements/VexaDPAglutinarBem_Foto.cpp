// Screenshots of the merge's list of sources (the office fittings and the land)
// and of the split of the chairs into two parts.

#include "Nfotos.h"
#include "TnClientDataSet.h"
#include "TnDMPowerParamGrid.h"
#include "TnField.h"
#include "TnFrmPowerParam.h"

namespace
{

void AglutinarEDesmembrar(TnFotos &f)
{
    struct TGrade {
        const char *Classe, *Arquivo;
        TnValoresFoto Valores;
        QList<QVariantList> Linhas;
        QStringList Campos;
    };
    for (const TGrade &g :
         {TGrade{"TVexaDPAglutinarBem",
                 "aglutinar-bens.png",
                 {{"pCodigoEmpresa", "1"},
                  {"pDataAglutinacao", "15/03/2026"},
                  {"pCodigoEstab", "1"},
                  {"pContaContabil", "202"},
                  {"pCentroCusto", "11"},
                  {"pLocalFisico", "3"},
                  {"pTipoDaconCredito", "2"},
                  {"pDataGarantia", "15/03/2027"},
                  {"pDescrisao", "Instalações do escritório"}},
                 {{321}, {322}, {20}},
                 {QStringLiteral("CodigoBem")}},
          TGrade{"TVexaDPDesmembrarBem",
                 "desmembrar-bem.png",
                 {{"pCodigoEmpresa", "1"}, {"pCodigoBem", "10"}},
                 {{QStringLiteral("Cadeiras ergonômicas da sala de reuniões"), 5, 5950.00}},
                 {QStringLiteral("Descricao"), QStringLiteral("Quantidade"), QStringLiteral("Valor")}}}) {
        std::unique_ptr<TnFrmPowerParam> form = f.FormProcesso(QLatin1String(g.Classe), g.Valores, 1100, 600, true);
        auto *processo = form ? qobject_cast<TnDMPowerParamGrid *>(form->DM()) : nullptr;
        if (!processo)
            continue;
        TnClientDataSet *ds = processo->nClientDataSet;
        for (const QVariantList &linha : g.Linhas) {
            ds->Append();
            for (int i = 0; i < linha.size(); ++i)
                ds->FieldByName(g.Campos[i])->SetValue(linha[i]);
            ds->Post();
        }
        if (QLatin1String(g.Classe) == QLatin1String("TVexaDPDesmembrarBem")) {
            ds->First();
            ds->Edit();
            ds->FieldByName(QStringLiteral("Quantidade"))->SetAsFloat(15);
            ds->FieldByName(QStringLiteral("Valor"))->SetAsFloat(17850.00);
            ds->Post();
        }
        form->Atualizar();
        f.Salvar(form.get(), QLatin1String(g.Arquivo));
    }
}
VEXA_FOTO(AglutinarEDesmembrar, 1500);

} // namespace
