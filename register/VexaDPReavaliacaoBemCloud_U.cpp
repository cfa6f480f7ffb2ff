/*
 * Gives the web client a revaluation page. It registers a hidden action under the asset register's
 * action, whose panel takes its parameters from the revaluation service, and one method the client
 * calls by name. The registration at the end maps the class and method names to a lambda. That
 * lambda reads the call's JSON arguments, runs ReavaliarBemCloudAjax on the page's data module and
 * returns its text under "Resultado".
 */
#include "VexaDPReavaliacaoBemCloud_U.h"

#include "NutilWeb.h"
#include "Nutilform.h"
#include "TnAcaoMenu.h"
#include "TnPowerParam.h"
#include "VexaServicoReavaliacao_U.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPReavaliacaoBemCloud);

TVexaDPReavaliacaoBemCloud::TVexaDPReavaliacaoBemCloud(QObject *parent)
    : TnDMPowerParam({.Caption = QStringLiteral("Informações para Reavaliação"),
                      .Acoes = {{.Categoria = QStringLiteral("01 Cadastros\\Bem"),
                                 .Caption = QStringLiteral("Informações para Reavaliação"),
                                 .Ordem = 3,
                                 .Menu = false,
                                 .Direito = false,
                                 .Pai = QStringLiteral("actTVexaDMPATBEM")}},
                      .Parametros = TVexaServicoReavaliacao::Parametros()},
                     parent)
{
}

QString TVexaDPReavaliacaoBemCloud::ReavaliarBemCloudAjax(int codigoEmpresa, qint64 codigoBem, const QDate &data,
                                                          double valor, int vidaUtil)
{
    // Delegates the whole revaluation to the service; this class adds no checks of its own.
    return ServicoReavaliacao().Reavaliar(codigoEmpresa, double(codigoBem), data, valor, vidaUtil);
}

namespace {

// Built during static initialisation, so the method is callable by name as soon as this unit is
// loaded.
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
