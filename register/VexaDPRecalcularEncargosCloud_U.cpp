/*
 * Recalculates one asset's charges from a month for the web client, opened from the charges
 * query's action. Executar runs the base step and then RecalcularEncargos. That method takes the
 * company from the gCodigoEmpresa external variable and the asset and month from the panel. It
 * checks the posted months under a lock, regenerates the charges and reruns
 * TVexaDPConsultaEncargosBem through ExecutarConsultaEncargos before committing.
 */
#include "VexaDPRecalcularEncargosCloud_U.h"

#include "EnErro.h"
#include "Nutil.h"
#include "Nutilform.h"
#include "TVexaServicos.h"
#include "TnAcaoMenu.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnSelecao.h"
#include "TnTransacao.h"
#include "VexaContabilizacaoMovimento.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPRecalcularEncargosCloud);

TVexaDPRecalcularEncargosCloud::TVexaDPRecalcularEncargosCloud(QObject *parent)
    : TnDMPowerParam({.Caption = QStringLiteral("Informe a data inicial para recálculo"),
                      .Acoes = {{.Caption = QStringLiteral("Informe a data inicial para recálculo"),
                                 .Ordem = 1,
                                 .Menu = false,
                                 .Direito = false,
                                 .AcessoPor = QStringLiteral("\"Recalcular Encargos\" de Pat 2.0 > Consultas > "
                                                             "Consulta de Encargos por Bem")}},
                      .Parametros = {Nparametros::Texto(&FParams.pCodigoBem, {.Alias = QStringLiteral("pCodigoBem"),
                                                                              .Caption = QStringLiteral("Codigo Bem")}),
                                     Nparametros::MesAno(&FParams.pData, {.Alias = QStringLiteral("pData"),
                                                                          .Caption = QStringLiteral(
                                                                              "Período Inicial para Recálculo")})},
                      .TransacaoPropria = true},
                     parent)
{
}

void TVexaDPRecalcularEncargosCloud::Executar()
{
    TnDMPowerParam::Executar();
    RecalcularEncargos();
}

void TVexaDPRecalcularEncargosCloud::RecalcularEncargos(QObject *)
{
    // A missing or non-numeric value gives company 0.
    const int empresa = int(Nutil::StrToIntDef(ExternalVar(QStringLiteral("gCodigoEmpresa")), 0));
    const QDate data = FParams.pData;
    const qint64 bem = FParams.pCodigoBem;
    // An invalid month or a zero asset ends the call with no transaction, no error and no
    // confirmation message.
    if (!data.isValid() || bem == 0)
        return;
    TnTransacao t;
    // The company's charges first: the posted months are checked under the lock.
    VexaContabilizacaoMovimento::TGravacaoGuardada(empresa).Verificar(
        {.Data = data,
         .MensagemContabilizado =
             QStringLiteral("Operação cancelada, existem períodos apurados após o período informado!")});
    TVexaServicos::RegerarEncargos(bem, data);
    // Runs before the commit, so the query reads the regenerated charges inside this transaction.
    ExecutarConsultaEncargos();
    t.Commit();
    GetMsgTreeLista()->MsgTree(ntMsgConfirmacao, QStringLiteral("Recálculo concluído"));
}

void TVexaDPRecalcularEncargosCloud::ExecutarConsultaEncargos()
{
    // The query is created by its registered class name; a result that is not a TnDMPowerParam
    // ends in the error below.
    TnDMPtr dm = Nutilform::CriarDMNovo(QStringLiteral("TVexaDPConsultaEncargosBem"));
    auto *consulta = qobject_cast<TnDMPowerParam *>(dm.get());
    if (!consulta)
        throw EnErro(QStringLiteral("Classe não registrada: TVexaDPConsultaEncargosBem"));
    consulta->Param(QStringLiteral("pCodigoBem"))->SetAsInteger(FParams.pCodigoBem);
    // The query writes its messages into this process's list while it runs and is detached from
    // that list afterwards.
    consulta->SetMsgTreeLista(GetMsgTreeLista());
    consulta->Executar();
    consulta->SetMsgTreeLista(nullptr);
}
