/*
 * Registers the process that undoes a merge of assets. ValidarDado checks that the asset belongs
 * to the company and that its merge may be cancelled, and asks for confirmation. It then reads the
 * merge date and runs the posting check over the merged asset and its sources. Executar hands the
 * work to VexaAglutinacao::CancelarAglutinacao behind a progress window, refreshes the asset
 * modules and writes the outcome to the message tree. DepoisConfigurar narrows the asset lookup to
 * merged assets.
 */
#include "VexaDPCancelarAglutinacaoBem_U.h"

#include "Abort.h"
#include "EnErro.h"
#include "Ndialogs.h"
#include "Nmodos.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "TVexaServicos.h"
#include "TnAcaoMenu.h"
#include "VexaContabilizacaoMovimento.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnProgresso.h"
#include "VexaAglutinacao.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPCancelarAglutinacaoBem);

TVexaDPCancelarAglutinacaoBem::TVexaDPCancelarAglutinacaoBem(QObject *parent)
    : TnDMPowerParam({.Caption = QStringLiteral("Cancelar Aglutinação Bens"),
                      .Selecao = QStringLiteral("CodigoEmpresa"),
                      .Acoes = {{.Categoria = QStringLiteral("30 Movimentos\\20 Aglutinações"),
                                 .Caption = QStringLiteral("Cancelar Aglutinação Bens"),
                                 .Ordem = 20,
                                 .Http = true}},
                      .Parametros = {Nparametros::Empresa(&FParams.pCodigoEmpresa),
                                     Nparametros::Bem(&FParams.pCodigoBem,
                                                      {.Caption = QStringLiteral("Chave do Lançamento"),
                                                       .Requerido = true,
                                                       .Dica = QStringLiteral("Informe o código do bem Aglutinado"),
                                                       .Invalido = QStringLiteral(
                                                           "Bem informado não existe ou não pertence a empresa!")})},
                      .TransacaoPropria = true},
                     parent)
{
}

void TVexaDPCancelarAglutinacaoBem::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    // The tree is shown because Executar reports both success and failure only there.
    GetMsgTreeLista()->SetMsgTreeExibir(true);
}

// The lookup offers the merged assets only.
void TVexaDPCancelarAglutinacaoBem::DepoisConfigurar(QObject *form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    TnPowerParamItem *bem = Param(QStringLiteral("pCodigoBem"));
    // In cloud mode the lookup switches to a named dataset and no filter callback is installed.
    // Otherwise the callback appends BEMAGLUTINADO = '1', adding " and " only when the filter
    // already has text, so an empty filter becomes just that condition.
    if (Nmodos::EhCloud()) {
        bem->LinkLookupDataSetNome = QStringLiteral("VexaDCPATBEMCloud");
        return;
    }
    bem->OnDepoisCriarFiltro = [](TnPowerParamItem *, QString &filtro) {
        if (!filtro.isEmpty())
            filtro += QStringLiteral(" and ");
        filtro += QStringLiteral("BEMAGLUTINADO = '1'");
    };
}

int TVexaDPCancelarAglutinacaoBem::GetCodigoEmpresa() const
{
    return int(FParams.pCodigoEmpresa);
}

qint64 TVexaDPCancelarAglutinacaoBem::GetCodigobem() const
{
    const qint64 bem = FParams.pCodigoBem;
    // Zero is the default of pCodigoBem and is taken as no asset, raised with the parameter's own
    // unknown-asset message.
    if (bem == 0)
        throw EnErro(QStringLiteral("Bem informado não existe ou não pertence a empresa!"));
    return bem;
}

void TVexaDPCancelarAglutinacaoBem::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    const qint64 bem = GetCodigobem();
    TVexaServicos::VerificaSeBemPertenceEmpresa(bem, GetCodigoEmpresa());
    // Ownership and the merge's own refusals come before the confirmation dialog, so the user is
    // not asked about an asset that would be refused anyway.
    VexaAglutinacao::VerificarCancelamentoPreviamente(GetCodigoEmpresa(), bem);
    // Closing the dialog counts as "Não"; under the job executor it is a notice.
    if (Ndialogs::nMessageDlgAviso(QStringLiteral("Tem certeza que deseja cancelar a Aglutinação do bem?"),
                                   TnTipoDialogo::Confirmacao, {QStringLiteral("Sim"), QStringLiteral("Não")}) != 0) {
        // Any answer other than the first button is logged as a user cancellation, and Abort stops
        // the process before the date and posting checks.
        GetMsgTreeLista()->MsgTree(ntMsgErro, QStringLiteral("Cancelado pelo Usuário!"));
        Abort();
    }
    // The posting check covers the merged asset and every source at the merge date. For example,
    // sources 5 and 7 merged into 9 give the list {5, 7, 9}.
    FDataAglutinacao = VexaAglutinacao::DataAglutinacao(bem);
    std::vector<qint64> bens = VexaAglutinacao::Fontes(bem);
    bens.push_back(bem);
    VexaContabilizacaoMovimento::VerificarPreviamente(
        GetCodigoEmpresa(), {.Data = FDataAglutinacao,
                             .Alocacoes = {.Bens = bens},
                             .MensagemContabilizado = VexaAglutinacao::PeriodoContabilizadoCancelamento()});
}

void TVexaDPCancelarAglutinacaoBem::Executar()
{
    TnDMPowerParam::Executar();
    const qint64 bem = GetCodigobem();
    std::unique_ptr<TnProgresso> progresso = TnProgresso::Criar(nullptr);
    progresso->MostrarSimples(QStringLiteral("Cancelando aglutinação bens, aguarde..."));
    // Named as it was: the cancellation ends the merged asset.
    const QString identificacao = TVexaServicos::IdentificacaoBem(bem);
    try {
        // The callback ignores the code it receives and advances the progress total by one per
        // call.
        VexaAglutinacao::CancelarAglutinacao(bem, [&](qint64) { progresso->IncProgressoTotal(1); });
        // Open asset modules are refreshed only outside the HTTP executable.
        if (!Nmodos::EhHttpExe()) {
            Nutildb::AtualizarDM(QStringLiteral("TVexaDCPatBemParaAglutinacao"));
            Nutildb::AtualizarDM(QStringLiteral("TVexaDCPatBem"));
        }
        GetMsgTreeLista()->MsgTree(ntMsgConfirmacao, QStringLiteral("Cancelamento efetuado com sucesso"));
        GetMsgTreeLista()->MsgTree(ntMsgInformacao, identificacao);
    } catch (...) {
        GetMsgTreeLista()->MsgTree(ntMsgErro, QStringLiteral("Problema ao cancelar aglutinação! Mensagem original: ") +
                                                  TextoDoErro());
    }
}
