/*
 * Turns a panel's request into a transfer, carries the transfer out and cancels it.
 * EFetuarTranferencia loads and locks the asset and checks its current allocations, the
 * destination and the guard's refusals. Then, for each allocation, it writes a transfer row, ends
 * the allocation on the date and opens its continuation in the destination from the next day.
 * Charges and credits are regenerated from the date before the bracket commits.
 * CancelarTransferencia reads the operation's rows and refuses when any continuation has moved;
 * otherwise it deletes the continuations, reopens the origins and removes the operation.
 * AlocacoesDaTransferencia lists the allocations both sides touch.
 */
#include "TVexaServicosTransferencia.h"

#include "ErroServico.h"
#include "Nutildb.h"
#include "TnDMControleEstab.h"
#include "TnPowerParam.h"
#include "TnTransacao.h"
#include "VexaContabilizacaoMovimento.h"
#include "VexaLeituraEncargos.h"
#include "VexaMovimentoBanco.h"

using namespace VexaLeituraEncargos;
using namespace VexaMovimentoBanco;

namespace {

// An alias the panel lacks reads as empty text, so InteiroDoTexto then gives the default or raises
// as it does for an empty value.
QString TextoParametroTransf(const TnPowerParam *painel, const char *alias)
{
    const TnPowerParamItem *item = painel->Find(QLatin1String(alias));
    return item ? item->AsString() : QString();
}

// Zero gives a null of type qint64, so the optional cost centre and location columns are written
// as null rather than 0.
QVariant CodigoOuNulo(qint64 codigo)
{
    return codigo ? QVariant(codigo) : QVariant(QMetaType::fromType<qint64>());
}

// True when the query gives at least one row.
bool ExisteLinha(const QString &sql, const QVariantList &valores)
{
    return !Nutildb::ConsultarSQL(sql, valores).Linhas.isEmpty();
}

// The destination's cost centre and location: required where the branch uses
// them, and existing (a location analytic) when given.
void VerificarDestino(const ITransferenciaInfo &info)
{
    const qint64 empresa = info.CodigoEmpresa;
    // The branch is checked first, so ControleEstab reads the flags of a branch that exists.
    if (!ExisteLinha(QStringLiteral("select 1 from ESTAB where CODIGOEMPRESA = :EMPRESA and CODIGOESTAB = :ESTAB"),
                     {empresa, qint64(info.CodigoEstab)}))
        throw ErroServico(QStringLiteral("Filial de destino %1 não encontrada!").arg(info.CodigoEstab));
    TnDMControleEstab &estab = ControleEstab();
    // A zero cost centre or location is refused only when the destination branch's flag requires
    // it; otherwise the new allocation keeps it null.
    if (info.CodigoCentroCusto == 0 && estab.AsBoolean(info.CodigoEmpresa, info.CodigoEstab, QStringLiteral("UTILCENTROCUSTO")))
        throw ErroServico(QStringLiteral("Centro de custo de destino obrigatório."));
    if (info.CodigoLocalFisico == 0 && estab.AsBoolean(info.CodigoEmpresa, info.CodigoEstab, QStringLiteral("UTILLOCALFISICO")))
        throw ErroServico(QStringLiteral("Local físico de destino obrigatório."));
    if (info.CodigoCentroCusto != 0
        && !ExisteLinha(QStringLiteral("select 1 from CENTROCUSTO where CODIGOEMPRESA = :EMPRESA "
                                       "and CODIGOCENTROCUSTO = :CENTRO"),
                        {empresa, info.CodigoCentroCusto}))
        throw ErroServico(QStringLiteral("Centro de custo de destino %1 não encontrado!").arg(info.CodigoCentroCusto));
    // A location of type 1 gets the same message as a location that does not exist.
    if (info.CodigoLocalFisico != 0
        && !ExisteLinha(QStringLiteral("select 1 from LOCALFISICO where CODIGOEMPRESA = :EMPRESA "
                                       "and CODIGOLOCALFISICO = :LOCAL and TIPOLOCALFISICO <> 1"),
                        {empresa, info.CodigoLocalFisico}))
        throw ErroServico(
            QStringLiteral("Local físico de destino %1 não encontrado ou sintético!").arg(info.CodigoLocalFisico));
}

// The one refusal behind both the guarded check and the early check of a later residual value
// change or revaluation.
void RecusarReavaliacaoPosterior(qint64 codigoBem, const QDate &data)
{
    if (PossuiCustoAtribuidoApos(codigoBem, data))
        throw ErroServico(QStringLiteral("Não é possível transferir o bem pois existem custos atribuídos em datas "
                                         "posteriores a informada!"));
}

} // namespace

// Empty pCodigoEmpresa, pContaCTB, pCodigoCentroCusto and pCodigoLocalFisico give 0, and an empty
// pRelacionarDoc gives 1. pCodigoBem and pCodigoEstab have no default, so an empty value raises
// for them.
ITransferenciaInfo TTransferenciaFactory::npqPowerParamToTransferenciaInfo(const TnPowerParam *painel)
{
    ITransferenciaInfo info;
    const qint64 zero = 0;
    const qint64 sim = 1;
    info.CodigoEmpresa =
        int(InteiroDoTexto(TextoParametroTransf(painel, "pCodigoEmpresa"), QStringLiteral("pCodigoEmpresa"), &zero));
    info.CodigoBem = InteiroDoTexto(TextoParametroTransf(painel, "pCodigoBem"), QStringLiteral("pCodigoBem"));
    // A missing date, or one that does not convert, leaves an invalid QDate and raises under the
    // parameter's name.
    const TnPowerParamItem *data = painel->Find(QStringLiteral("pDataTransferencia"));
    info.DataTransferencia = data ? data->AsDate() : QDate();
    if (!info.DataTransferencia.isValid())
        throw ErroServico(QStringLiteral("Valor inválido para o parâmetro pDataTransferencia"));
    info.CodigoEstab = int(InteiroDoTexto(TextoParametroTransf(painel, "pCodigoEstab"), QStringLiteral("pCodigoEstab")));
    info.ContaCtb = InteiroDoTexto(TextoParametroTransf(painel, "pContaCTB"), QStringLiteral("pContaCTB"), &zero);
    info.CodigoCentroCusto =
        InteiroDoTexto(TextoParametroTransf(painel, "pCodigoCentroCusto"), QStringLiteral("pCodigoCentroCusto"), &zero);
    info.CodigoLocalFisico =
        InteiroDoTexto(TextoParametroTransf(painel, "pCodigoLocalFisico"), QStringLiteral("pCodigoLocalFisico"), &zero);
    // Only 1 is true: "0" and "2" both give false.
    info.RelacionarDoc =
        InteiroDoTexto(TextoParametroTransf(painel, "pRelacionarDoc"), QStringLiteral("pRelacionarDoc"), &sim) == 1;
    return info;
}

qint64 TVexaServicosTransferencia::EFetuarTranferencia(qint64 codigoBem, const ITransferenciaInfo &info)
{
    // The bracket commits only at the end, so any ErroServico raised before Commit leaves it
    // uncommitted.
    TnTransacao transacao;
    // The company's charges first, as every writer of charges: a posting run
    // waits for the transfer, or the transfer sees the months it posted.
    const VexaContabilizacaoMovimento::TGravacaoGuardada guarda(info.CodigoEmpresa);
    // Checks that the asset belongs to the company and locks it before its situation is read.
    const TBemMovimento bem = CarregarBem(codigoBem, info.CodigoEmpresa);
    if (SituacaoBaixada(bem.Situacao))
        throw ErroServico(QStringLiteral("O bem já se encontra baixado!"));
    const QDate data = info.DataTransferencia;
    if (!data.isValid())
        throw ErroServico(QStringLiteral("A data da transferência deve ser informada."));
    // Current allocations in code order. Exhausted ones give no transfer row but still bound the
    // date in the loop below.
    const std::vector<TAlocacaoMovimento> alocacoes = AlocacoesAtuais(codigoBem);
    const std::vector<TLinhaTransferenciaMovimento> linhas = VexaCalculoMovimento::CalcularTransferencia(alocacoes);
    if (linhas.empty())
        throw ErroServico(QStringLiteral("O bem não possui alocação para transferir."));
    // A transfer dated before an allocation began would end that allocation before it started.
    for (const TAlocacaoMovimento &a : alocacoes)
        if (a.DataInicial.isValid() && data < a.DataInicial)
            throw ErroServico(QStringLiteral("A data da transferência é anterior ao início da alocação atual do bem!"));
    // The destination is checked after the asset, so a written-off or unallocated asset is refused
    // with its own message first.
    VerificarDestino(info);
    // From the date on the charges of the allocations it ends and of those it
    // opens in the destination branch are written anew; a later write-off,
    // transfer or merge would be left on allocations ended before it.
    guarda.Verificar({.Data = data,
                      .Alocacoes = {.Bens = {codigoBem}, .Estabs = {info.CodigoEstab}},
                      .MensagemContabilizado = QStringLiteral("Não é possível realizar a transferência pois existem "
                                                              "períodos contabilizados na data da transferência ou "
                                                              "após a mesma!"),
                      .Movimentos = {{.Bem = codigoBem,
                                      .Data = data,
                                      .Mensagem = QStringLiteral("Não é possível realizar a transferência pois o bem "
                                                                 "possui movimentação após a data da "
                                                                 "transferência!")}}});
    // A residual value change or revaluation after it keeps the allocations it ends.
    VerificarReavaliacao(guarda, codigoBem, data);

    // The operation is numbered only after every refusal has passed, so a refused transfer numbers
    // nothing.
    const qint64 operacao = NovaOperacao(data);
    for (const TLinhaTransferenciaMovimento &l : linhas) {
        // A zero account keeps each allocation's own account, so allocations in different accounts
        // stay apart; a given account receives all of them.
        const qint64 conta = info.ContaCtb ? info.ContaCtb : l.ContaCtb;
        Nutildb::ExecutarSQLDireto(
            QStringLiteral("insert into PATTRANSFBEMCONTACONTABIL (CODIGOTRANSFBEMCONTACONTABIL, CODIGOEMPRESA, "
                           "CODIGOCONTROLETRANSF, CODIGOBEMCONTACONTABIL, DATATRANSF, QUANTIDADE, VALOR, CONTACTB, "
                           "CODIGOCENTROCUSTO, CODIGOLOCALFISICO) values (:CODIGO, :EMPRESA, :OPERACAO, :ALOCACAO, "
                           ":DATA, :QUANTIDADE, :VALOR, :CONTA, :CENTRO, :LOCAL)"),
            {Nutildb::PegarProximaSequence(QStringLiteral("GEN_CODIGOTRANSFBEMCONTACONTABIL")),
             qint64(bem.CodigoEmpresa), operacao, l.CodigoAlocacao, data, l.Quantidade, l.Valor, conta,
             CodigoOuNulo(info.CodigoCentroCusto), CodigoOuNulo(info.CodigoLocalFisico)});
        // The origin ends on the date and its continuation starts the next day, so the two never
        // share a day. A transfer dated day D leaves day D in the origin's branch.
        Nutildb::ExecutarSQLDireto(QStringLiteral("update PATBEMCONTACONTABIL set DATAFINAL = :DATA "
                                                  "where CODIGOBEMCONTACONTABIL = :ALOCACAO"),
                                   {data, l.CodigoAlocacao});
        // CODIGOORIGEM names the ended allocation, and the cancellation finds and deletes the
        // continuation through it. Quantity and value are what remained, and the corporate value
        // goes in proportion: value 1000, corporate 800 and 250 written off give 750 and 600.
        Nutildb::ExecutarSQLDireto(
            QStringLiteral("insert into PATBEMCONTACONTABIL (CODIGOBEMCONTACONTABIL, CODIGOORIGEM, CODIGOEMPRESA, "
                           "CODIGOBEM, CODIGOESTAB, CONTACTB, CODIGOCENTROCUSTO, CODIGOLOCALFISICO, DATAINICIAL, "
                           "DATAFINAL, QUANTIDADE, VALOR, VALORSOCIETARIO) values (:CODIGO, :ORIGEM, :EMPRESA, :BEM, "
                           ":ESTAB, :CONTA, :CENTRO, :LOCAL, :INICIO, null, :QUANTIDADE, :VALOR, :SOCIETARIO)"),
            {Nutildb::PegarProximaSequence(QStringLiteral("GEN_CODIGOBEMCONTACONTABIL")), l.CodigoAlocacao,
             qint64(bem.CodigoEmpresa), codigoBem, qint64(info.CodigoEstab), conta,
             CodigoOuNulo(info.CodigoCentroCusto), CodigoOuNulo(info.CodigoLocalFisico), data.addDays(1),
             l.Quantidade, l.Valor, l.ValorSocietario});
    }
    // Regeneration runs inside the bracket, so the charges already follow the new allocations when
    // it commits.
    Regerar(codigoBem, data);
    transacao.Commit();
    return operacao;
}

// Reads the same as the early check; the guard parameter makes the call happen under the
// transfer's locks.
void TVexaServicosTransferencia::VerificarReavaliacao(const VexaContabilizacaoMovimento::TGravacaoGuardada &,
                                                      qint64 codigoBem, const QDate &data)
{
    RecusarReavaliacaoPosterior(codigoBem, data);
}

void TVexaServicosTransferencia::VerificarReavaliacaoPreviamente(qint64 codigoBem, const QDate &data)
{
    RecusarReavaliacaoPosterior(codigoBem, data);
}

void TVexaServicosTransferencia::CancelarTransferencia(qint64 codigoBem, qint64 codigoControleOperacao)
{
    TnTransacao transacao;
    // Column 0 is the asset of the origin allocation, so rows of another asset make
    // VerificarOperacaoDoBem refuse. That call also locks the asset and gives the transfer date.
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select A.CODIGOBEM, T.DATATRANSF, T.CODIGOBEMCONTACONTABIL from PATTRANSFBEMCONTACONTABIL T "
                       "join PATBEMCONTACONTABIL A on A.CODIGOBEMCONTACONTABIL = T.CODIGOBEMCONTACONTABIL "
                       "where T.CODIGOCONTROLETRANSF = :OPERACAO order by T.CODIGOBEMCONTACONTABIL"),
        QVariantList{codigoControleOperacao});
    const QDate data =
        VerificarOperacaoDoBem(r, codigoBem, QStringLiteral("A transferência informada não pertence ao bem!"));

    // Every origin is checked before anything is deleted, so a refusal leaves all of them
    // untouched. A continuation counts as moved when it has ended, has write-off rows or is itself
    // the origin of a transfer row.
    for (const QVariantList &l : r.Linhas) {
        const qint64 origem = Inteiro(l[2]);
        // What continues the allocation must not have moved since.
        if (ExisteLinha(QStringLiteral("select 1 from PATBEMCONTACONTABIL D where D.CODIGOORIGEM = :ORIGEM "
                                       "and D.CODIGOBEM = :BEM and (D.DATAFINAL is not null "
                                       "or exists (select 1 from PATBAIXABEMCONTACONTABIL B "
                                       "where B.CODIGOBEMCONTACONTABIL = D.CODIGOBEMCONTACONTABIL) "
                                       "or exists (select 1 from PATTRANSFBEMCONTACONTABIL T "
                                       "where T.CODIGOBEMCONTACONTABIL = D.CODIGOBEMCONTACONTABIL))"),
                        {origem, codigoBem}))
            throw ErroServico(QStringLiteral("A transferência não pode ser cancelada: o bem foi movimentado após a "
                                             "mesma."));
    }
    for (const QVariantList &l : r.Linhas) {
        const qint64 origem = Inteiro(l[2]);
        // The continuation goes, and the origin becomes current again together with its earlier
        // write-offs.
        Nutildb::ExecutarSQLDireto(QStringLiteral("delete from PATBEMCONTACONTABIL where CODIGOORIGEM = :ORIGEM "
                                                  "and CODIGOBEM = :BEM"),
                                   {origem, codigoBem});
        Nutildb::ExecutarSQLDireto(QStringLiteral("update PATBEMCONTACONTABIL set DATAFINAL = null "
                                                  "where CODIGOBEMCONTACONTABIL = :ALOCACAO"),
                                   {origem});
    }
    // The transfer rows go only after every origin is reopened. ExcluirOperacao then removes the
    // operation and the asset's document links to it.
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("delete from PATTRANSFBEMCONTACONTABIL where CODIGOCONTROLETRANSF = :OPERACAO"),
        {codigoControleOperacao});
    ExcluirOperacao(codigoBem, codigoControleOperacao);
    // Regenerates from the transfer's date, the same point the transfer regenerated from.
    Regerar(codigoBem, data);
    transacao.Commit();
}

// A union of the origins the operation ended and their continuations for this asset, so each code
// appears once. Named values are used because :OPERACAO appears in both halves.
std::vector<qint64> TVexaServicosTransferencia::AlocacoesDaTransferencia(qint64 codigoBem, qint64 codigoControleOperacao)
{
    std::vector<qint64> alocacoes;
    for (const QVariantList &l :
         Nutildb::ConsultarSQL(
             QStringLiteral("select T.CODIGOBEMCONTACONTABIL from PATTRANSFBEMCONTACONTABIL T "
                            "where T.CODIGOCONTROLETRANSF = :OPERACAO union "
                            "select D.CODIGOBEMCONTACONTABIL from PATBEMCONTACONTABIL D "
                            "join PATTRANSFBEMCONTACONTABIL T on T.CODIGOBEMCONTACONTABIL = D.CODIGOORIGEM "
                            "where T.CODIGOCONTROLETRANSF = :OPERACAO and D.CODIGOBEM = :BEM"),
             QVariantMap{{QStringLiteral("OPERACAO"), codigoControleOperacao}, {QStringLiteral("BEM"), codigoBem}})
             .Linhas)
        alocacoes.push_back(Inteiro(l.at(0)));
    return alocacoes;
}
