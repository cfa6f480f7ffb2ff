#include "VexaDPCancelarOperacaoBem.h"

#include "Abort.h"
#include "EnErro.h"
#include "NbloqueioBem.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "TVexaServicos.h"
#include "TnControleContabilizacaoPat.h"
#include "TnMsgTreeLista.h"
#include "TnDMConexao.h"
#include "TnTransacao.h"
#include "VexaLeituraEncargos.h"
#include "VexaMovimentoBanco.h"

TVexaDPCancelarOperacaoBem::TParams::TParams()
{
    Membro(QStringLiteral("pCodigoEmpresa"), pCodigoEmpresa);
    Membro(QStringLiteral("pCodigoBem"), pCodigoBem);
    Membro(QStringLiteral("pCodigoControleBaixa"), pCodigoControleBaixa);
}

TVexaDPCancelarOperacaoBem::TVexaDPCancelarOperacaoBem(QObject *parent) : TnDMPowerParam(parent) {}

void TVexaDPCancelarOperacaoBem::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    GetMsgTreeLista()->SetMsgExibir(true);
    // The run opens its own transaction.
    SetNaoCriarTrans(true);
}

qint64 TVexaDPCancelarOperacaoBem::GetCodigoBem() const
{
    return Nutil::StrToIntDef(FParams.pCodigoBem.trimmed(), 0);
}

qint64 TVexaDPCancelarOperacaoBem::GetCodigoControle() const
{
    return Nutil::StrToIntDef(FParams.pCodigoControleBaixa.trimmed(), 0);
}

int TVexaDPCancelarOperacaoBem::GetCodigoEmpresa() const
{
    return int(Nutil::StrToIntDef(FParams.pCodigoEmpresa.trimmed(), 0));
}

void TVexaDPCancelarOperacaoBem::ValidarBemDaEmpresa()
{
    FParams.MapearParams(npqPowerParam);
    const qint64 bem = VexaMovimentoBanco::InteiroDoTexto(FParams.pCodigoBem, QStringLiteral("pCodigoBem"));
    const qint64 empresa =
        VexaMovimentoBanco::InteiroDoTexto(FParams.pCodigoEmpresa, QStringLiteral("pCodigoEmpresa"));
    TVexaServicos::VerificaSeBemPertenceEmpresa(bem, int(empresa));
}

QDate TVexaDPCancelarOperacaoBem::DataDaOperacao(const QString &sql) const
{
    const TResultadoSQL r = Nutildb::ConsultarSQL(sql, QVariantList{GetCodigoControle()});
    return r.Linhas.isEmpty() ? QDate() : VexaLeituraEncargos::Data(r.Linhas.first().at(0));
}

void TVexaDPCancelarOperacaoBem::ValidarContabilizacao(int codigoEstab, const QDate &data, const QString &mensagem)
{
    FVerificacao = TVerificacaoContabilizacao{codigoEstab, data, mensagem};
    TnControleContabilizacaoPat &periodos = ControleContabilizacaoPat();
    periodos.SetCodigoEmpresa(GetCodigoEmpresa());
    if (periodos.PossuiContabilizacaoAposData(codigoEstab, data))
        throw EnErro(mensagem);
}

void TVexaDPCancelarOperacaoBem::ExecutarCancelamento(const std::function<void()> &cancelar, const QString &contexto,
                                                      const QString &sucesso)
{
    try {
        try {
            TnTransacao transacao;
            NbloqueioBem::BloquearEncargosEmpresa(nDMConexao(), GetCodigoEmpresa());
            if (FVerificacao)
                ValidarContabilizacao(FVerificacao->CodigoEstab, FVerificacao->Data, FVerificacao->Mensagem);
            cancelar();
            transacao.Commit();
        } catch (...) {
            RelancarComContexto(contexto);
        }
        GetMsgTreeLista()->MsgTree(ntMsgConfirmacao, sucesso);
    } catch (const EnErro &e) {
        GetMsgTreeLista()->MsgTree(ntMsgErro, e.Mensagem());
    }
    Nutildb::AtualizarDM(QStringLiteral("TVexaDMPATCREDITODACON"));
}
