#include "VexaDPReavaliacaoBemCloud_U.h"

#include "NutilWeb.h"
#include "Nutilform.h"
#include "TnAction.h"
#include "TnPowerParam.h"
#include "VexaServicoReavaliacao_U.h"

VEXA_REGISTRAR_CLASSE(TVexaDPReavaliacaoBemCloud);

TVexaDPReavaliacaoBemCloud::TVexaDPReavaliacaoBemCloud(QObject *parent) : TnDMPowerParam(parent)
{
    TVexaServicoReavaliacao::DefinirParametros(*npqPowerParam);
}

void TVexaDPReavaliacaoBemCloud::GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                                  const TnConjuntoModulos &modulos) const
{
    TnDMPowerParam::GerarPrincAction(lista, onExecute, modulos);
    if (!modulos.contains(12))
        return;
    TnAction *a = lista.NovaAction(this, onExecute);
    a->Category = QStringLiteral("01 Cadastros\\Bem");
    a->Caption = QStringLiteral("Informações para Reavaliação");
    a->MenuIndex = 3;
    a->CriarMenu = false;
    a->SetControlaDireito(false);
    a->FHash = TnActionList::Hash(QStringLiteral("actTVexaDMPATBEM"));
}

QString TVexaDPReavaliacaoBemCloud::ReavaliarBemCloudAjax(int codigoEmpresa, qint64 codigoBem, const QDate &data,
                                                          double valor, int vidaUtil)
{
    return ServicoReavaliacao().Reavaliar(codigoEmpresa, double(codigoBem), data, valor, vidaUtil);
}

namespace {

TnRegistroMetodoWeb ReavaliarWeb("TVexaDPReavaliacaoBemCloud", "ReavaliarBemCloudAjax",
                                 [](TnDM *dm, const QJsonObject &a) {
                                     QJsonObject r;
                                     r.insert(QStringLiteral("Resultado"),
                                              static_cast<TVexaDPReavaliacaoBemCloud *>(dm)->ReavaliarBemCloudAjax(
                                                  int(NutilWeb::JsonParaInteiro(a.value(QStringLiteral("CodigoEmpresa")),
                                                                                QStringLiteral("CodigoEmpresa"))),
                                                  NutilWeb::JsonParaInteiro(a.value(QStringLiteral("CodigoBem")),
                                                                            QStringLiteral("CodigoBem")),
                                                  NutilWeb::JsonParaData(a.value(QStringLiteral("Data"))),
                                                  a.value(QStringLiteral("Valor")).toDouble(),
                                                  int(NutilWeb::JsonParaInteiro(a.value(QStringLiteral("VidaUtil")),
                                                                                QStringLiteral("VidaUtil")))));
                                     return r;
                                 });

} // namespace
