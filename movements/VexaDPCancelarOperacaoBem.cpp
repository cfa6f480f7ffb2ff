/*
 * Shared base of the cancellations of one asset operation. Subclasses bind the company and the
 * asset through ParametroEmpresa and ParametroBem, check the asset against the company, and give
 * VerificarCancelamentoPreviamente a reader of their refusals. That reader is kept in FVerificacao
 * so that ExecutarCancelamento can call it again inside the transaction, under the posting guard,
 * before the subclass's cancel step runs. A failure is rethrown with the caller's context; an
 * EnErro is caught and written to the message tree.
 */
#include "VexaDPCancelarOperacaoBem.h"

#include "Abort.h"
#include "EnErro.h"
#include "Nutildb.h"
#include "TVexaServicos.h"
#include "TnMsgTreeLista.h"
#include "TnTransacao.h"
#include "VexaLeituraEncargos.h"
#include "VexaMovimentoBanco.h"
#include "TnPowerParam.h"

namespace
{

QString MensagemInvalido(const QString &alias)
{
    return QStringLiteral("Valor inválido para o parâmetro ") + alias;
}

} // namespace

// The lambda edits the by-value declaration before the base receives it, so every subclass gets
// shown messages and its own transaction whatever it passed.
TVexaDPCancelarOperacaoBem::TVexaDPCancelarOperacaoBem(TnDeclaracaoProcesso declaracao, QObject *parent)
    : TnDMPowerParam(
          [&] {
              declaracao.ExibirMensagens = true;
              declaracao.TransacaoPropria = true;
              return std::move(declaracao);
          }(),
          parent)
{
}

TnParametro TVexaDPCancelarOperacaoBem::ParametroEmpresa(TParams &params)
{
    return Nparametros::Empresa(&params.pCodigoEmpresa,
                                {.Requerido = false,
                                 .Dicionario = QStringLiteral("CodigoEmpresa"),
                                 .Invalido = MensagemInvalido(QStringLiteral("pCodigoEmpresa"))});
}

TnParametro TVexaDPCancelarOperacaoBem::ParametroBem(TParams &params, TnParametro p)
{
    p.Invalido = MensagemInvalido(QStringLiteral("pCodigoBem"));
    return Nparametros::Bem(&params.pCodigoBem, std::move(p));
}

qint64 TVexaDPCancelarOperacaoBem::GetCodigoBem() const
{
    return FParams.pCodigoBem;
}

qint64 TVexaDPCancelarOperacaoBem::GetCodigoControle() const
{
    return FParams.pCodigoControleBaixa;
}

int TVexaDPCancelarOperacaoBem::GetCodigoEmpresa() const
{
    return int(FParams.pCodigoEmpresa);
}

void TVexaDPCancelarOperacaoBem::ValidarBemDaEmpresa()
{
    // The aliases are checked on the panel first, so an empty field fails with the same message as
    // an invalid one, before the ownership query runs.
    for (const QString &alias : {QStringLiteral("pCodigoBem"), QStringLiteral("pCodigoEmpresa")})
        if (Param(alias)->Vazio())
            throw EnErro(MensagemInvalido(alias));
    TVexaServicos::VerificaSeBemPertenceEmpresa(FParams.pCodigoBem, int(FParams.pCodigoEmpresa));
}

QDate TVexaDPCancelarOperacaoBem::DataDaOperacao(const QString &sql) const
{
    // The operation number is the query's single bind value, and only the first column of the
    // first row is read, so `sql` must select the date first.
    const TResultadoSQL r = Nutildb::ConsultarSQL(sql, QVariantList{GetCodigoControle()});
    return r.Linhas.isEmpty() ? QDate() : VexaLeituraEncargos::Data(r.Linhas.first().at(0));
}

void TVexaDPCancelarOperacaoBem::RecusarCustoAtribuidoApos(const QDate &data, const QString &mensagem) const
{
    if (VexaMovimentoBanco::PossuiCustoAtribuidoApos(GetCodigoBem(), data))
        throw EnErro(mensagem);
}

void TVexaDPCancelarOperacaoBem::VerificarCancelamentoPreviamente(std::function<TVerificacaoGravacao()> verificacao)
{
    // Stored so that the same reads run again under the guard; a later call replaces the earlier
    // reader.
    FVerificacao = std::move(verificacao);
    VexaContabilizacaoMovimento::VerificarPreviamente(GetCodigoEmpresa(), FVerificacao());
}

void TVexaDPCancelarOperacaoBem::VerificarCancelamento(const VexaContabilizacaoMovimento::TGravacaoGuardada &guarda) const
{
    // When no early check ran, FVerificacao is empty and the guard is taken with nothing read
    // again.
    if (FVerificacao)
        guarda.Verificar(FVerificacao());
}

void TVexaDPCancelarOperacaoBem::ExecutarCancelamento(const std::function<void()> &cancelar, const QString &contexto,
                                                      const QString &sucesso)
{
    try {
        try {
            TnTransacao transacao;
            // The guard is taken and the refusals are read again after the transaction opens and
            // before `cancelar`, so a write committed since validation refuses the cancellation.
            VerificarCancelamento(VexaContabilizacaoMovimento::TGravacaoGuardada(GetCodigoEmpresa()));
            cancelar();
            transacao.Commit();
        } catch (...) {
            // Any exception from the transaction block goes through RelancarComContexto with
            // `contexto`; only an EnErro is caught below, and the two success entries are then
            // skipped.
            RelancarComContexto(contexto);
        }
        GetMsgTreeLista()->MsgTree(ntMsgConfirmacao, sucesso);
        GetMsgTreeLista()->MsgTree(ntMsgInformacao, TVexaServicos::IdentificacaoBem(GetCodigoBem()));
    } catch (const EnErro &e) {
        GetMsgTreeLista()->MsgTree(ntMsgErro, e.Mensagem());
    }
    // Reached after success or after an EnErro reported above; any other exception passes by this
    // refresh.
    Nutildb::AtualizarDM(QStringLiteral("TVexaDMPATCREDITODACON"));
}
