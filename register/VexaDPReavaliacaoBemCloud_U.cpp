#include "VexaDPReavaliacaoBemCloud_U.h"

#include "NutilWeb.h"
#include "Nutilform.h"
#include "TnAcaoMenu.h"
#include "TnPowerParam.h"
#include "VexaServicoReavaliacao_U.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPReavaliacaoBemCloud, TVexaServicoReavaliacao::TParams);

TVexaDPReavaliacaoBemCloud::TVexaDPReavaliacaoBemCloud(QObject *parent) : TnDMPowerParam(parent)
{
    npqPowerParam->Caption = QStringLiteral("Informações para Reavaliação");
    Nparametros::Declarar(*npqPowerParam, Parametros());
}

const QList<TnParametro> &TVexaDPReavaliacaoBemCloud::Parametros()
{
    return TVexaServicoReavaliacao::Parametros();
}

void TVexaDPReavaliacaoBemCloud::GerarPrincAction(TnActionList &lista, const TnNotifyAction &onExecute,
                                                  const TnConjuntoModulos &modulos) const
{
    TnDMPowerParam::GerarPrincAction(lista, onExecute, modulos);
    Nmenu::AdicionarAcoes(lista, this, onExecute, modulos,
                          {{.Categoria = QStringLiteral("01 Cadastros\\Bem"),
                            .Caption = QStringLiteral("Informações para Reavaliação"),
                            .Ordem = 3,
                            .Menu = false,
                            .Direito = false,
                            .Pai = QStringLiteral("actTVexaDMPATBEM")}});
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
