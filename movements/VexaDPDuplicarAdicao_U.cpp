/*
 * Copies one addition of a source asset, named by company, asset number and addition number, onto
 * each asset number listed in pNumeroBem as a new asset with the same addition number. Executar
 * asks first, then checks under the company guard for three cases: targets that already have that
 * addition, write-offs or agglutinations of the source, and listed numbers with no asset. It lists
 * every such case before refusing. Only when none occurs does it copy the source's tables through
 * TVexaCopiadorBem and regenerate the new assets' charges, in one transaction.
 */
#include "VexaDPDuplicarAdicao_U.h"

#include "Abort.h"
#include "EnErro.h"
#include "Ndialogs.h"
#include "Nutildb.h"
#include "Nutilform.h"
#include "Nutilinclusao.h"
#include "TVexaCopiadorBem.h"
#include "TVexaServicos.h"
#include "TnAcaoMenu.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "TnSelecao.h"
#include "TnTransacao.h"
#include "VexaContabilizacaoMovimento.h"

#include <algorithm>
#include <vector>

VEXA_REGISTRAR_PROCESSO(TVexaDPDuplicarAdicao);

namespace {

// What an addition takes of its source, in the order it is written.
constexpr std::initializer_list<TTabelaCopiaBem> TABELAS_ADICAO = {
    TTabelaCopiaBem::Alocacoes,   TTabelaCopiaBem::Transferencias, TTabelaCopiaBem::Configuracoes,
    TTabelaCopiaBem::RegrasDacon, TTabelaCopiaBem::CreditosDacon,  TTabelaCopiaBem::Documentos};

} // namespace

TVexaDPDuplicarAdicao::TVexaDPDuplicarAdicao(QObject *parent)
    : TnDMPowerParam({.Caption = QStringLiteral("Duplicar Adição"),
                      .Selecao = QStringLiteral("CodigoEmpresa"),
                      .Acoes = {{.Categoria = QStringLiteral("Processos"),
                                 .Caption = QStringLiteral("Duplicar Adição"),
                                 .Ordem = 10,
                                 .Menu = false,
                                 .Direito = false}},
                      .Parametros = {Nparametros::Empresa(&FParams.pCodigoEmpresa,
                                                          {.Tipo = TnTipoParam::Inteiro, .Requerido = false}),
                                     Nparametros::Selecao(&FParams.pNumeroBem, {.Alias = QStringLiteral("pNumeroBem"),
                                                                                .Caption = QStringLiteral("Número do Bem"),
                                                                                .Requerido = true,
                                                                                .Dicionario = QStringLiteral("NUMEROBEM"),
                                                                                .CampoLookup = QStringLiteral("NUMEROBEM")}),
                                     Nparametros::Inteiro(&FParams.pNumeroBemOrigem,
                                                          {.Alias = QStringLiteral("pNumeroBemOrigem")}),
                                     Nparametros::Inteiro(&FParams.pAdicaoOrigem,
                                                          {.Alias = QStringLiteral("pAdicaoOrigem")})},
                      .ExibirMensagens = true},
                     parent)
{
    // Only the target numbers are shown; the company, the source number and the source addition
    // are hidden.
    for (const char *oculto : {"pCodigoEmpresa", "pNumeroBemOrigem", "pAdicaoOrigem"})
        Param(QLatin1String(oculto))->SetVisible(false);
}

void TVexaDPDuplicarAdicao::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    // The company the user is working in.
    if (Param(QStringLiteral("pCodigoEmpresa"))->AsString().trimmed().isEmpty() && Selecao().CodigoEmpresa() > 0)
        Param(QStringLiteral("pCodigoEmpresa"))->SetAsString(QString::number(Selecao().CodigoEmpresa()));
}

TVexaDPDuplicarAdicao::TOrigem TVexaDPDuplicarAdicao::LerOrigem(int empresa, qint64 numeroOrigem,
                                                               int adicaoOrigem) const
{
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select CODIGOBEM, DATAAQUISICAO, VALOR, DESCRISAO from PATBEM where CODIGOEMPRESA = :E and "
                       "NUMEROBEM = :N and ADICAO = :A"),
        {empresa, numeroOrigem, adicaoOrigem});
    // No matching source gives an empty TOrigem, whose CodigoBem of 0 the callers below test as
    // "no source".
    if (r.Linhas.isEmpty())
        return {};
    const QVariantList &l = r.Linhas.first();
    return {l[0].toLongLong(), l[1].toDate(), l[2].toDouble(), l[3].toString()};
}

bool TVexaDPDuplicarAdicao::ListarConflitos(int empresa, int adicaoOrigem, qint64 numeroOrigem,
                                            const QString &condicao)
{
    // The condition narrows the query to the typed targets. Each target that already holds the
    // source's addition number, other than the source asset itself, is a conflict.
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("SELECT P.NUMEROBEM FROM PATBEM P WHERE P.CODIGOEMPRESA = :PCODIGOEMPRESA AND P.ADICAO = "
                       ":PADICAOORIGEM AND P.NUMEROBEM <> :PNUMEROBEMORIGEM ")
            + condicao + QStringLiteral("ORDER BY P.NUMEROBEM "),
        {empresa, adicaoOrigem, numeroOrigem});
    // Every conflict is listed, not only the first, so one run shows them all.
    for (const QVariantList &l : r.Linhas)
        GetMsgTreeLista()->MsgTree(ntMsgAviso, QStringLiteral("Adição %1 já existe para o bem %2.")
                                                   .arg(adicaoOrigem)
                                                   .arg(l[0].toLongLong()));
    return !r.Linhas.isEmpty();
}

bool TVexaDPDuplicarAdicao::ListarBaixas(const TOrigem &origem, int adicaoOrigem, qint64 numeroOrigem)
{
    // With no source there is nothing to read; the missing source is refused later in Executar.
    if (origem.CodigoBem == 0)
        return false;
    // Kind 0 rows are write-offs of the source's account entries and kind 1 rows are its
    // agglutinations. Ordering by date, then kind, then write-off code lists them chronologically.
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select 0, B.CODIGOCONTROLEBAIXA, B.DATABAIXA from PATBAIXABEMCONTACONTABIL B join "
                       "PATBEMCONTACONTABIL A on A.CODIGOBEMCONTACONTABIL = B.CODIGOBEMCONTACONTABIL where A.CODIGOBEM "
                       "= :B union select 1, 0, G.DATAAGLUTINACAO from PATAGLUTINACAO G where G.CODIGOBEM = :B "
                       "order by 3, 1, 2"),
        QVariantMap{{QStringLiteral("B"), origem.CodigoBem}});
    const auto inicio = QStringLiteral("Adição %1 do bem %2 ").arg(adicaoOrigem).arg(numeroOrigem);
    for (const QVariantList &l : r.Linhas) {
        const QString data = l[2].toDate().toString(QStringLiteral("dd/MM/yyyy"));
        GetMsgTreeLista()->MsgTree(ntMsgAviso, l[0].toInt() == 0 ? inicio + QStringLiteral("possui a baixa %1 de %2.")
                                                                          .arg(l[1].toLongLong())
                                                                          .arg(data)
                                                                 : inicio + QStringLiteral("foi aglutinada em %1.")
                                                                          .arg(data));
    }
    return !r.Linhas.isEmpty();
}

bool TVexaDPDuplicarAdicao::ListarInexistentes(const QString &alvos, qint64 numeroOrigem,
                                              const std::vector<qint64> &numeros)
{
    bool algum = false;
    // Each distinct typed number that is not the source and is not among the company's assets
    // found is reported.
    for (const qint64 numero : Nutilinclusao::ValoresUnicos(alvos))
        if (numero != numeroOrigem && std::find(numeros.begin(), numeros.end(), numero) == numeros.end()) {
            GetMsgTreeLista()->MsgTree(ntMsgAviso, QStringLiteral("Bem %1 não existe na empresa.").arg(numero));
            algum = true;
        }
    return algum;
}

std::vector<qint64> TVexaDPDuplicarAdicao::InserirAdicao(const TOrigem &origem, int adicaoOrigem,
                                                         const std::vector<qint64> &numeros)
{
    QList<TValoresNovoBem> novos;
    novos.reserve(qsizetype(numeros.size()));
    // A plate names one asset: the new additions get none.
    for (const qint64 numero : numeros)
        novos << TValoresNovoBem{.NumeroBem = numero, .Adicao = adicaoOrigem, .Valor = origem.Valor,
                                 .Descricao = origem.Descricao, .NumeroChapeira = QString()};
    // The returned codes are the new assets; Executar regenerates their charges and names them in
    // the success message.
    return TVexaCopiadorBem::CopiarBens(origem.CodigoBem, novos, TABELAS_ADICAO);
}

TVerificacaoGravacao TVexaDPDuplicarAdicao::Contabilizacao(const TOrigem &origem)
{
    // The check is made at the source's acquisition date over the source's allocations, the date
    // from which the copies' charges are regenerated.
    return {.Data = origem.DataAquisicao,
            .Alocacoes = {.Bens = {origem.CodigoBem}},
            .MensagemContabilizado = VexaContabilizacaoMovimento::PerguntaInclusaoContabilizada()};
}

bool TVexaDPDuplicarAdicao::ConfirmarContabilizacaoPosterior(const TOrigem &origem) const
{
    // With no source, or no posting found, there is nothing to ask. The result is false, which
    // leaves the posting check under the guard in Executar to run.
    if (origem.CodigoBem == 0
        || !VexaContabilizacaoMovimento::PossuiContabilizacao(int(FParams.pCodigoEmpresa), origem.DataAquisicao,
                                                              Contabilizacao(origem).Alocacoes))
        return false;
    // Only "Não" stops it, as in the asset's duplication; under the job
    // executor it is the answer unless the run answers "Sim".
    if (Ndialogs::nMessageDlg(VexaContabilizacaoMovimento::PerguntaInclusaoContabilizada(), TnTipoDialogo::Aviso,
                              {QStringLiteral("Sim"), QStringLiteral("Não")})
        == 1)
        throw EnErro(QStringLiteral("Cancelado pelo Usuário!"));
    // True only after "Sim", which makes Executar skip the posting check under the guard.
    return true;
}

void TVexaDPDuplicarAdicao::Executar()
{
    TnDMPowerParam::Executar();
    // A question under the job executor too: "Não" unless the run answers "Sim".
    if (Ndialogs::nMessageDlg(QStringLiteral("Deseja duplicar a adição?"), TnTipoDialogo::Aviso,
                              {QStringLiteral("Sim"), QStringLiteral("Não")})
        == 1)
        return;
    // The source comes from the hidden parameters; the targets come from the typed list, which
    // also builds the SQL condition.
    const int empresa = int(FParams.pCodigoEmpresa);
    const QString alvos = FParams.pNumeroBem.trimmed();
    const qint64 numeroOrigem = FParams.pNumeroBemOrigem;
    const int adicaoOrigem = int(FParams.pAdicaoOrigem);
    // The same condition serves the conflict query and the target search, so both see the same
    // typed numbers.
    const QString condicao = Nutilinclusao::FilterInterval(QStringLiteral("P.NUMEROBEM"), alvos);
    // The new additions take the source's allocations and their charges from
    // its acquisition: asked as the asset's duplication asks, before the write
    // holds its locks; under them a month posted since, not confirmed, refuses.
    const bool confirmada = ConfirmarContabilizacaoPosterior(LerOrigem(empresa, numeroOrigem, adicaoOrigem));

    // The transaction is committed only after the copies and their charges are written.
    TnTransacao transacao;
    const VexaContabilizacaoMovimento::TGravacaoGuardada guarda(
        empresa, {}, VexaContabilizacaoMovimento::TGravacaoGuardada::NumerandoBens);
    const TOrigem origem = LerOrigem(empresa, numeroOrigem, adicaoOrigem);
    if (!confirmada && origem.CodigoBem != 0)
        guarda.Verificar(Contabilizacao(origem));
    // All three lists run before any refusal, so the message tree shows every reason at once.
    const bool conflitos = ListarConflitos(empresa, adicaoOrigem, numeroOrigem, condicao);
    const bool baixas = ListarBaixas(origem, adicaoOrigem, numeroOrigem);
    std::vector<qint64> numeros;
    // The targets are the distinct asset numbers in the condition, source excluded; a number with
    // several additions counts once.
    for (const QVariantList &l :
         Nutildb::ConsultarSQL(QStringLiteral("SELECT DISTINCT P.NUMEROBEM FROM PATBEM P WHERE P.CODIGOEMPRESA = "
                                              ":PCODIGOEMPRESA AND P.NUMEROBEM <> :PNUMEROBEMORIGEM ")
                                   + condicao + QStringLiteral("ORDER BY P.NUMEROBEM "),
                               {empresa, numeroOrigem})
             .Linhas)
        numeros.push_back(l[0].toLongLong());
    const bool inexistentes = ListarInexistentes(alvos, numeroOrigem, numeros);
    // A missing source is refused here too, after the lists, without a message of its own.
    if (conflitos || baixas || inexistentes || origem.CodigoBem == 0)
        throw EnErro(QStringLiteral("Nenhuma adição foi duplicada"));
    std::vector<qint64> novos;
    try {
        novos = InserirAdicao(origem, adicaoOrigem, numeros);
        // The new assets' charges are regenerated from the source's acquisition date inside the
        // same transaction, before Commit.
        TVexaServicos::RegerarEncargos(novos, origem.DataAquisicao);
        transacao.Commit();
    } catch (...) {
        // Any failure while copying, regenerating or committing goes to RelancarComContexto with
        // this prefix.
        RelancarComContexto(QStringLiteral("Erro ao gravar as adições: "));
    }
    Nutildb::AtualizarDM(QStringLiteral("TVexaDMPATBEM"), QString(), empresa);
    // The count is of target numbers; the lines that follow name each asset created.
    QString sucesso = QString::number(numeros.size()) + QStringLiteral(" Adições incluídas com sucesso.");
    for (const qint64 bem : novos)
        sucesso += QLatin1Char('\n') + TVexaServicos::IdentificacaoBem(bem);
    Ndialogs::nShowMessageConclusion(sucesso);
}
