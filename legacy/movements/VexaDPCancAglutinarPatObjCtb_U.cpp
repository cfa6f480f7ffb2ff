/*
 * Cancels the merge that produced one item. ValidarDado runs its checks in order before anything
 * changes: the item must have a row in PATRIMONIOOBJGRUPO, must have no row in PATRIMONIOENCCTB,
 * must pass VerificarItemAglutinado, the user's posting limit must allow the item's own
 * DATALCTOPAT, and the item must exist. Executar asks the user to confirm and takes the item's
 * identification while the item still exists. It then runs CancelarAglutinacao, passing its
 * messages to the message tree, posts the identification, and refreshes the two item data modules
 * for the company.
 */
#include "VexaDPCancAglutinarPatObjCtb_U.h"

#include "EnErro.h"
#include "EnParam.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "TResultadoSQL.h"
#include "TnDMControleUsuario.h"
#include "TnMsgTreeLista.h"
#include "VexaAglutinacaoItens.h"
#include "VexaMovimentoItem.h"
#include "VexasfuncoesItens.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPCancAglutinarPatObjCtb);

// The two parameters get the addresses of the FParams fields, which ValidarDado and Executar later
// read.
TVexaDPCancAglutinarPatObjCtb::TVexaDPCancAglutinarPatObjCtb(QObject *parent)
    : TnDMPowerParam({.Caption = QStringLiteral("Cancelar Aglutinação do Item"),
                      .Selecao = QStringLiteral("CodigoEmpresa"),
                      .Acoes = {{.Categoria = QStringLiteral("80 Antigo Patrimonial\\20 Movimentos\\30 Aglutinações"),
                                 .Caption = QStringLiteral("Cancelar Aglutinação do Item"),
                                 .Ordem = 20}},
                      .Parametros = {Nparametros::Empresa(&FParams.pCodigoEmpresa),
                                     Nparametros::Codigo(&FParams.pCodigoPatrimonioObjCtb, NmovimentoItem::ITEM)},
                      .ExibirMensagens = true,
                      .TransacaoPropria = true},
                     parent)
{
}

void TVexaDPCancAglutinarPatObjCtb::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    // The company is narrowed to int. The same two-value list binds :E and :I, in that order, in
    // each of the three queries below.
    const int empresa = int(FParams.pCodigoEmpresa);
    const qint64 item = FParams.pCodigoPatrimonioObjCtb;
    const QString alias = QStringLiteral("pCodigoPatrimonioObjCtb");
    const QVariantList chave{empresa, item};
    // With no group row the item was never merged, so there is nothing to cancel.
    if (Nutildb::ConsultarSQL(QStringLiteral("select 1 from PATRIMONIOOBJGRUPO where CODIGOEMPRESA = :E and "
                                             "CODIGOPATRIMONIOOBJCTB = :I"),
                              chave)
            .Linhas.isEmpty())
        throw EnParam(alias, QStringLiteral("Este item não é aglutinado! Processo cancelado!"));
    // Even one PATRIMONIOENCCTB row for the item stops the cancellation until that row is removed.
    if (!Nutildb::ConsultarSQL(QStringLiteral("select 1 from PATRIMONIOENCCTB where CODIGOEMPRESA = :E and "
                                              "CODIGOPATRIMONIOOBJCTB = :I"),
                               chave)
             .Linhas.isEmpty())
        throw EnParam(alias, QStringLiteral("Já foi efetuada a apuração para este item. Exclua a apuração para poder "
                                            "cancelar a aglutinação do item"));
    VexaAglutinacaoItens::VerificarItemAglutinado(empresa, item);
    // If the item has no row, value() falls back to defaults and the date passed to the limit
    // check is null.
    const QDate data = Nutildb::ConsultarSQL(QStringLiteral("select DATALCTOPAT from PATRIMONIOOBJCTB where "
                                                            "CODIGOEMPRESA = :E and CODIGOPATRIMONIOOBJCTB = :I"),
                                             chave)
                           .Linhas.value(0)
                           .value(0)
                           .toDate();
    // The same date is passed as both start and end. An empty result means the user has no limit,
    // and any other text is added to the error.
    const QString limite = ControleUsuario().VerificarLimiteUsuarioLctoPat(empresa, 1, data, data, false);
    if (!limite.isEmpty())
        throw EnErro(QStringLiteral("Data inválida pois este usuário é limitado no módulo Patrimônio.") + limite);
    VexaAglutinacaoItens::VerificarItemExiste(empresa, FParams.pCodigoPatrimonioObjCtb);
}

void TVexaDPCancAglutinarPatObjCtb::Executar()
{
    TnDMPowerParam::Executar();
    const int empresa = int(FParams.pCodigoEmpresa);
    VexaAglutinacaoItens::Confirmar(empresa, FParams.pCodigoPatrimonioObjCtb,
                                    QStringLiteral("Deseja realmente realizar o cancelamento da aglutinação do item: "));
    // Named as it was: the cancellation ends the merged item.
    const QString identificacao = Vexasfuncoes_u::IdentificacaoItem(empresa, FParams.pCodigoPatrimonioObjCtb);
    // CancelarAglutinacao reports through the lambda, and the int it passes is cast to
    // TnTipoMensagem for the tree.
    VexaAglutinacaoItens::CancelarAglutinacao(empresa, FParams.pCodigoPatrimonioObjCtb,
                                              [this](int tipo, const QString &texto) {
                                                  GetMsgTreeLista()->MsgTree(TnTipoMensagem(tipo), texto);
                                              });
    // The identification read before the cancellation is posted after the library's own messages.
    GetMsgTreeLista()->MsgTree(ntMsgInformacao, identificacao);
    // Both data module classes are refreshed for the company so that open views show the change.
    for (const char *classe : {"TVexaDMPatrimonioObjCtb", "TVexaDCPatrimonioObjCtb"})
        Nutildb::AtualizarDM(QLatin1String(classe), QString(), empresa);
}
