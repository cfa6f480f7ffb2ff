/*
 * Cancels an asset's transfer named by pCodigoControleBaixa. ValidarDado first checks that the
 * asset belongs to the company. It then hands the base a reader that finds the transfer's date and
 * refuses a later residual value change or revaluation, and also one written on the transfer's
 * allocations. The reader returns the date, the allocations the transfer created and the
 * later-movement rule used for the posting checks. Executar runs that reader again under the guard
 * in the base's transaction, then asks the transfer services to undo the transfer.
 */
#include "VexaDPCancelarTransferenciaPatBem_U.h"

#include "EnErro.h"
#include "Nutildb.h"
#include "TVexaServicos.h"
#include "TVexaServicosTransferencia.h"
#include "TnAcaoMenu.h"
#include "TnPowerParam.h"

VEXA_REGISTRAR_PROCESSO(TVexaDPCancelarTransferenciaPatBem);

// The control number is required and looked up among transfer operations; the company is optional
// on the panel, but ValidarBemDaEmpresa refuses it when empty.
TVexaDPCancelarTransferenciaPatBem::TVexaDPCancelarTransferenciaPatBem(QObject *parent)
    : TVexaDPCancelarOperacaoBem(
          {.Caption = QStringLiteral("Cancelar Tranferência de Bem"),
           .Acoes = {{.Categoria = QStringLiteral("30 Movimentos\\10 Transferências"),
                      .Caption = QStringLiteral("Cancelar Transferência de Bem"),
                      .Ordem = 20}},
           .Parametros = {ParametroEmpresa(FParams), ParametroBem(FParams, {}),
                          Nparametros::Codigo(&FParams.pCodigoControleBaixa,
                                              {.Alias = QStringLiteral("pCodigoControleBaixa"),
                                               .Requerido = true,
                                               .Dicionario = QStringLiteral("CODIGOCONTROLETRANSF"),
                                               .CampoLookup = QStringLiteral("CODIGOCONTROLEOPERACAO")})}},
          parent)
{
}

void TVexaDPCancelarTransferenciaPatBem::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    ValidarBemDaEmpresa();
    // The day's last operation may be cancelled whatever shares its day. The
    // transfer itself, and a residual value change or revaluation after it,
    // are read again under the charge lock, which another cancellation and
    // those changes take too. A residual value change of the transfer's day
    // written after it revalued the allocations it created (those holding the
    // asset at the end of the day), which the cancellation would delete: that
    // change is cancelled first.
    VerificarCancelamentoPreviamente([this]() -> TVerificacaoGravacao {
        // A null date means no transfer row has this number; this refusal comes before any other
        // read.
        const QDate data = DataDaOperacao(QStringLiteral("select DATATRANSF from PATTRANSFBEMCONTACONTABIL "
                                                         "where CODIGOCONTROLETRANSF = :OPERACAO"));
        if (!data.isValid())
            throw EnErro(
                QStringLiteral("A transferência %1 informada não foi encontrada!").arg(GetCodigoControle()));
        RecusarCustoAtribuidoApos(data, QStringLiteral("Não é possível cancelar a transferência pois existem custos "
                                                       "atribuídos após a data da mesma!"));
        // Joins the asset's allocations whose origin is the transfer's source allocation to the
        // revaluation allocation rows; any row found means a change was written on what the
        // transfer created.
        if (!Nutildb::ConsultarSQL(
                 QStringLiteral("select 1 from PATREAVALIACAOALOCACAO G join PATBEMCONTACONTABIL D "
                                "on D.CODIGOBEMCONTACONTABIL = G.CODIGOBEMCONTACONTABIL "
                                "join PATTRANSFBEMCONTACONTABIL T on T.CODIGOBEMCONTACONTABIL = D.CODIGOORIGEM "
                                "where T.CODIGOCONTROLETRANSF = :OPERACAO and D.CODIGOBEM = :BEM"),
                 QVariantMap{{QStringLiteral("OPERACAO"), GetCodigoControle()},
                             {QStringLiteral("BEM"), GetCodigoBem()}})
                 .Linhas.isEmpty())
            throw EnErro(QStringLiteral("Não é possível cancelar a transferência pois existe um custo atribuído "
                                        "gravado após a mesma na data da transferência!"));
        // The date bounds both the posted-period check and the later-movement check, and
        // OperacaoDoDia names this transfer for that movement check; the allocations listed are
        // the ones the cancellation changes.
        return {.Data = data,
                .Alocacoes = {.Alocacoes = TVexaServicosTransferencia::AlocacoesDaTransferencia(GetCodigoBem(),
                                                                                              GetCodigoControle())},
                .MensagemContabilizado = QStringLiteral("Não é possível cancelar a transferência pois existem "
                                                        "contabilizações após a data da mesma!"),
                .Movimentos = {{.Bem = GetCodigoBem(),
                                .Data = data,
                                .Mensagem = QStringLiteral("Não é possivel cancelar a transferência pois o bem "
                                                           "possui movimentação após a mesma."),
                                .OperacaoDoDia = GetCodigoControle()}}};
    });
}

void TVexaDPCancelarTransferenciaPatBem::Executar()
{
    // The base run comes first. CancelarTransferencia then runs inside ExecutarCancelamento's
    // transaction, after the refusals above are read again.
    TnDMPowerParam::Executar();
    ExecutarCancelamento(
        [this] { TVexaServicosTransferencia::CancelarTransferencia(GetCodigoBem(), GetCodigoControle()); },
        QStringLiteral("Erro ao cancelar transferência:"), QStringLiteral("Cancelado com sucesso!"));
}
