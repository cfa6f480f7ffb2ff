#include "Nprocesso.h"

#include "Abort.h"
#include "EnErro.h"
#include "EnParam.h"
#include "Ndialogs.h"
#include "Ndireito.h"
#include "TnMsgTreeLista.h"
#include "Nparametros.h"
#include "TnPowerParam.h"
#include "TnControleMensagem.h"
#include "NantesDoCommit.h"
#include "NcadastroParametro.h"
#include "TnDMConexao.h"
#include "TnDMPowerParam.h"
#include "TnDMPowerParamGrid.h"
#include "TnProgressoConsole.h"

#include <algorithm>

namespace {

// A stop asked while a run works (a signal to the job executor) is seen at the
// run's next progress step; where none comes before a commit (a run without
// steps, or whose last step is behind it), the commit raises the silent abort
// instead of making the work durable, so the run rolls back as cancelled.
class TGuardaCancelamento {
public:
    TGuardaCancelamento()
        : FAnterior(NantesDoCommit::Instalar([] {
              if (TnProgressoConsole::CancelamentoPedido())
                  Abort();
          }))
    {
    }
    ~TGuardaCancelamento() { NantesDoCommit::Instalar(std::move(FAnterior)); }
    TGuardaCancelamento(const TGuardaCancelamento &) = delete;
    TGuardaCancelamento &operator=(const TGuardaCancelamento &) = delete;

private:
    NantesDoCommit::TVerificacao FAnterior;
};

void ExecutarNaTransacao(TnDMPowerParam &dm)
{
    TnVinculoMensagem vinculo(dm.GetMsgTreeLista());
    const TGuardaCancelamento cancelamento;
    TnDMConexao *conexao = dm.NaoCriarTrans() ? nullptr : nDMConexaoAtual();
    if (!conexao) {
        dm.Executar();
        return;
    }
    // A process that writes nothing (a query, a ledger, a list, a report) says
    // so in its options (SomenteLeitura; a grid process by default): it reads
    // in a read transaction, which waits for no writer and sees the last commit.
    if (dm.Opcoes.value(QStringLiteral("SomenteLeitura")).toBool())
        conexao->StartTransactionRO(1);
    else
        conexao->StartTransaction(1, true, false);
    try {
        dm.Executar();
    } catch (...) {
        conexao->RollBack(1);
        throw;
    }
    conexao->Commit(1);
}

// The first required item (visible and enabled) left empty that the caller did
// not name: the run needs it and nothing derived it from the given values.
QString ObrigatorioNaoInformado(const TnPowerParam &painel, const Nprocesso::TParametrosPorAlias &dados)
{
    for (TnPowerParamItem *item : painel.ItensNaOrdem()) {
        if (!item->Required() || !item->Visible() || !item->Enabled() || !item->Vazio())
            continue;
        const bool informado = std::any_of(dados.begin(), dados.end(), [item](const auto &p) {
            return p.first.compare(item->Alias(), Qt::CaseInsensitive) == 0;
        });
        if (!informado)
            return item->CaptionMostrado().isEmpty()
                       ? QStringLiteral("Falta o parâmetro obrigatório %1.").arg(item->Alias())
                       : QStringLiteral("Falta o parâmetro obrigatório %1 (\"%2\").")
                             .arg(item->Alias(), item->CaptionMostrado());
    }
    return QString();
}

} // namespace

namespace Nprocesso {

bool ExecutarProcesso(TnDMPowerParam &dm)
{
    dm.ExecutarValidacao();
    if (dm.ErrosValidacao() > 0)
        return false;
    ExecutarNaTransacao(dm);
    if (dm.TemForm())
        dm.SalvarParamsINI();
    return true;
}

void ExecutarConduzido(TnDMPowerParam &dm)
{
    if (!dm.ValidadoParaVersaoAtual())
        dm.ExecutarValidacao();
    if (dm.ErrosValidacao() > 0)
        throw EnErro(dm.PrimeiroErroValidacao());
    ExecutarNaTransacao(dm);
}

TExecucaoPorNome ExecutarPorNome(const QString &classe, const TParametrosPorAlias &dados,
                                 const std::function<QString(TnDMPowerParam &, TParametrosPorAlias &)> &verificar,
                                 const std::function<void(const QString &)> &aoMensagem)
{
    TParametrosPorAlias parametros = dados;
    TExecucaoPorNome r;
    auto recusa = [&r](int status, const QString &erro) -> TExecucaoPorNome && {
        r.Status = status;
        r.Erro = erro;
        return std::move(r);
    };
    if (!Nutilform::ClasseRegistrada(classe))
        return recusa(2, QStringLiteral("Classe não registrada: %1").arg(classe));
    // The right first: a class the user may not run is not even created.
    if (!Ndireito::PodeExecutarPorNome(classe, parametros))
        return recusa(1, QStringLiteral("O usuário %1 não tem direito de executar %2.")
                             .arg(Ndireito::UsuarioAtual().Nome, classe));
    try {
        r.Dm = Nutilform::CriarDMNovo(classe);
    } catch (const EnErro &e) {
        return recusa(2, e.Mensagem());
    }
    auto *processo = qobject_cast<TnDMPowerParam *>(r.Dm.get());
    if (!processo)
        return recusa(2, QStringLiteral("A classe %1 não é um processo.").arg(classe));
    for (const auto &[alias, valor] : parametros)
        if (!processo->npqPowerParam->Find(alias))
            return recusa(2, QStringLiteral("Parâmetro desconhecido de %1: %2").arg(classe, alias));
    if (verificar)
        if (const QString erro = verificar(*processo, parametros); !erro.isEmpty())
            return recusa(2, erro);
    TnMsgTreeLista *arvore = processo->GetMsgTreeLista();
    arvore->SetAoAdicionar(aoMensagem);
    Ndialogs::LimparPerguntasSemResposta();
    try {
        // A code outside a combo's or check list's choices stops the run before
        // anything is read or written.
        for (const auto &[alias, valor] : parametros)
            Nparametros::VerificarCodigosDeclarados(*processo->npqPowerParam->Find(alias), valor);
        {
            // As a user fills the panel; the change and exit steps write to the run's messages.
            TnVinculoMensagem vinculo(arvore);
            processo->npqPowerParam->PreencherComoUsuario(parametros);
        }
        if (const QString falta = ObrigatorioNaoInformado(*processo->npqPowerParam, parametros); !falta.isEmpty()) {
            arvore->SetAoAdicionar({});
            return recusa(2, falta);
        }
        // A company or branch that does not exist, alone or in a list, is
        // refused before anything runs, naming it.
        try {
            NcadastroParametro::Verificar(*processo->npqPowerParam);
        } catch (const EnParam &e) {
            arvore->SetAoAdicionar({});
            return recusa(2, e.Mensagem());
        }
        if (!ExecutarProcesso(*processo) || processo->ErrosUltimaExecucao() > 0)
            r.Status = 1;
    } catch (const EAbort &) {
        r.Status = 1;
    } catch (const std::exception &e) {
        const EnErro *en = dynamic_cast<const EnErro *>(&e);
        arvore->MsgTree(ntMsgErro, en ? en->Mensagem() : QString::fromLocal8Bit(e.what()));
        r.Status = 1;
    }
    // A question nobody answered ends the run as refused; when the run said
    // nothing of it, the question itself is the message.
    const QStringList semResposta = Ndialogs::PerguntasSemResposta();
    if (!semResposta.isEmpty() && r.Status == 0)
        for (const QString &pergunta : semResposta)
            arvore->MsgTree(ntMsgErro, pergunta);
    if (!semResposta.isEmpty())
        r.Status = 1;
    r.PerguntasSemResposta = semResposta;
    arvore->SetAoAdicionar({});
    r.Mensagens = arvore->Texto();
    return r;
}

TnRelatorio RelatorioDaGrade(TnDMPowerParamGrid &grade)
{
    TnRelatorio r = grade.CabecalhoRelatorio();
    r.DataSet = grade.nClientDataSet;
    r.Colunas = grade.nDBGrid.Colunas;
    r.CamposTotal = grade.nDBGrid.CamposTotal;
    if (const auto estilo = grade.nDBGrid.EstiloLinha)
        r.TipoLinha = [estilo](TnClientDataSet *cds) {
            switch (estilo(cds)) {
            case elTitulo: return tlrTitulo;
            case elTituloDestacado: return tlrSubTitulo;
            case elTotal: return tlrTotal;
            default: return tlrDetalhe;
            }
        };
    return r;
}

std::optional<TnRelatorio> RelatorioDoProcesso(TnDMPowerParam &dm)
{
    if (std::optional<TnRelatorio> r = dm.Relatorio())
        return r;
    auto *grade = qobject_cast<TnDMPowerParamGrid *>(&dm);
    if (!grade)
        return std::nullopt;
    return RelatorioDaGrade(*grade);
}

} // namespace Nprocesso
