/*
 * Recalculates the PIS/COFINS credit instalments of one asset from a given month, as a process
 * with its own transaction and message list. ValidarDado copies the panel's parameters into the
 * fields that Executar and the public getters read, so Executar depends on it having run first.
 * Executar locks the company's charges, refuses when a posted period follows the month,
 * regenerates the credits and commits.
 */
#include "VexaDPPatRecalcularCreditoDacon_U.h"

#include "Abort.h"
#include "EnErro.h"
#include "NbloqueioBem.h"
#include "TVexaServicosDACON.h"
#include "TnAcaoMenu.h"
#include "TnControleContabilizacaoPat.h"
#include "TnDMConexao.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnTransacao.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPPatRecalcularCreditoDacon);

TVexaDPPatRecalcularCreditoDacon::TVexaDPPatRecalcularCreditoDacon(QObject *parent)
    : TnDMPowerParam(
          {.Caption = QStringLiteral("Recalcular Créditos Dacon"),
           .Selecao = QStringLiteral("CODIGOEMPRESA"),
           .Acoes = {{.Categoria = QStringLiteral("01 Cadastros\\Bem"),
                      .Caption = QStringLiteral("Recalcular Créditos Dacon"),
                      .Ordem = 20,
                      .Modulos = {4, 12},
                      .Menu = false,
                      .Direito = false}},
           .Parametros = {Nparametros::Empresa(&FParams.pCodigoEmpresa, {.Requerido = false}),
                          Nparametros::Texto(&FParams.pCodigoBem, {.Alias = QStringLiteral("pCodigoBem"),
                                                                   .Caption = QStringLiteral("Codigo Bem"),
                                                                   .Requerido = true}),
                          Nparametros::MesAno(&FParams.pData,
                                              {.Alias = QStringLiteral("pData"),
                                               .Caption = QStringLiteral("Informe a data inicial para recálculo")})},
           .ExibirMensagens = true,
           .TransacaoPropria = true},
          parent)
{
}

void TVexaDPPatRecalcularCreditoDacon::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    // The company is optional in the panel, so when left blank it stays 0 here.
    FCodigoEmpresa = int(FParams.pCodigoEmpresa);
    FCodigoBem = FParams.pCodigoBem;
    FData = FParams.pData;
}

void TVexaDPPatRecalcularCreditoDacon::Executar()
{
    TnDMPowerParam::Executar();
    TnTransacao transacao;
    // The company's charges first: the posted periods are read under the lock.
    NbloqueioBem::BloquearEncargosEmpresa(nDMConexao(), FCodigoEmpresa);
    TnControleContabilizacaoPat &periodos = ControleContabilizacaoPat();
    periodos.SetCodigoEmpresa(FCodigoEmpresa);
    // The check uses the company set just above. Any posted period after FData throws, and the
    // throw skips the commit below.
    if (periodos.PossuiContabilizacaoAposData(0, FData))
        throw EnErro(QStringLiteral("Operação cancelada, existem períodos apurados após o período informado!"));
    TVexaServicosDACON::RegerarCreditosDaconBem(FCodigoBem, FData);
    // Commit is reached only when the lock, the check and the regeneration have all finished
    // without throwing.
    transacao.Commit();
    GetMsgTreeLista()->MsgTree(ntMsgConfirmacao, QStringLiteral("Recálculo concluído."));
}
