/*
 * Records, cancels and previews the write-off of an asset's allocations. The parameter panel is
 * read into an IBaixaInfo. EfetuarBaixa takes the company's charge guard, validates the request
 * against the asset, its allocations and the posted periods, and writes one row per allocation
 * line. Those rows share a single operation code, which also tags the fiscal-document links and is
 * what CancelarBaixa later takes to delete them all. Both methods end by regenerating the asset's
 * charges from the write-off date before committing, so the regeneration runs in the same
 * transaction as the writes.
 */
#include "TVexaServicosBaixa.h"

#include "ErroServico.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "TnPowerParam.h"
#include "TnTransacao.h"
#include "VexaContabilizacaoMovimento.h"
#include "VexaLeituraEncargos.h"
#include "VexaListasPeriodo.h"
#include "VexaMovimentoBanco.h"

using namespace VexaLeituraEncargos;
using namespace VexaMovimentoBanco;

namespace {

// The limit is checked against the untrimmed summary, while emptiness is checked on the trimmed
// one, so surrounding spaces count toward the 100 characters.
constexpr int TamanhoSumariaBaixa = 100;

// A parameter missing from the panel reads as an empty string, and the caller's parse step then
// handles it like any empty value.
QString TextoDoParametro(const TnPowerParam *painel, const char *alias)
{
    const TnPowerParamItem *item = painel->Find(QLatin1String(alias));
    return item ? item->AsString() : QString();
}

// The document kind of a write-off's fiscal link.
int TipoDocumentoDaBaixa(int tipoBaixa)
{
    // Maps a write-off type to its document kind: type 2 gives 2, type 3 gives 1, and any other
    // type, such as the 7 that EfetuarBaixa accepts, gives 4.
    return tipoBaixa == 2 ? 2 : tipoBaixa == 3 ? 1 : 4;
}

} // namespace

// Only pCodigoEmpresa and pBaixa get a fallback value (0 and 1). The quantity is read only for a
// form other than 1, so a total write-off ignores pQuantidade. An empty pValor leaves Valor at its
// default, and a negative one is refused.
IBaixaInfo TBaixaFactory::npqPowerParamToBaixaInfo(const TnPowerParam *painel)
{
    IBaixaInfo info;
    const qint64 zero = 0;
    const qint64 total = 1;
    info.CodigoEmpresa =
        int(InteiroDoTexto(TextoDoParametro(painel, "pCodigoEmpresa"), QStringLiteral("pCodigoEmpresa"), &zero));
    info.CodigoBem = InteiroDoTexto(TextoDoParametro(painel, "pCodigoBem"), QStringLiteral("pCodigoBem"));
    info.TipoBaixa = int(InteiroDoTexto(TextoDoParametro(painel, "pTipoBaixa"), QStringLiteral("pTipoBaixa")));
    info.Baixa = int(InteiroDoTexto(TextoDoParametro(painel, "pBaixa"), QStringLiteral("pBaixa"), &total));
    const TnPowerParamItem *data = painel->Find(QStringLiteral("pDataBaixa"));
    info.DataBaixa = data ? data->AsDate() : QDate();
    if (!info.DataBaixa.isValid())
        throw ErroServico(QStringLiteral("Valor inválido para o parâmetro pDataBaixa"));
    if (info.Baixa != 1)
        info.Quantidade =
            double(InteiroDoTexto(TextoDoParametro(painel, "pQuantidade"), QStringLiteral("pQuantidade")));
    info.Sumaria = TextoDoParametro(painel, "pSumaria");
    const TnPowerParamItem *valor = painel->Find(QStringLiteral("pValor"));
    if (valor && !valor->Vazio()) {
        info.Valor = valor->AsFloat(-1);
        if (info.Valor < 0)
            throw ErroServico(QStringLiteral("Valor inválido para o parâmetro pValor"));
    }
    return info;
}

namespace {

// Refuses on a later residual value change or revaluation and gives the
// posted periods' check.
TVerificacaoGravacao LerRecusasDaData(qint64 codigoBem, const QDate &data)
{
    // This refusal is raised before the check is built. The returned check covers only this
    // asset's allocations and supplies the message used when a posted period reaches the date.
    if (PossuiCustoAtribuidoApos(codigoBem, data))
        throw ErroServico(QStringLiteral("Não é possível realizar a baixa pois existem custos atribuídos em datas "
                                         "posteriores a informada!"));
    return {.Data = data,
            .Alocacoes = {.Bens = {codigoBem}},
            .MensagemContabilizado = QStringLiteral("Não é possível realizar a baixa pois existem períodos "
                                                    "contabilizados na data da baixa ou após a mesma!")};
}

} // namespace

// Runs the check under a guard already held by the caller's transaction. VerificarDataPreviamente
// runs the same refusals before any guard exists, keyed only by company.
void TVexaServicosBaixa::VerificarData(const VexaContabilizacaoMovimento::TGravacaoGuardada &guarda,
                                       qint64 codigoBem, const QDate &data)
{
    guarda.Verificar(LerRecusasDaData(codigoBem, data));
}

void TVexaServicosBaixa::VerificarDataPreviamente(int codigoEmpresa, qint64 codigoBem, const QDate &data)
{
    VexaContabilizacaoMovimento::VerificarPreviamente(codigoEmpresa, LerRecusasDaData(codigoBem, data));
}

qint64 TVexaServicosBaixa::EfetuarBaixa(qint64 codigoBem, const IBaixaInfo &info, qint64 chaveLctoFisSai)
{
    // Every write below happens inside this transaction, and Commit is reached only after the
    // rows, status, links and regeneration are all done.
    TnTransacao transacao;
    // The company's charges first: a posting run either waits for the
    // write-off or has its months seen by the check below.
    const VexaContabilizacaoMovimento::TGravacaoGuardada guarda(info.CodigoEmpresa);
    const TBemMovimento bem = CarregarBem(codigoBem, info.CodigoEmpresa);
    if (SituacaoBaixada(bem.Situacao))
        throw ErroServico(QStringLiteral("O bem já se encontra baixado!"));
    // Accepted types are 2, 3 and 7. Form 1 is passed on as a total write-off and form 2 as a
    // partial one.
    if (info.TipoBaixa != 2 && info.TipoBaixa != 3 && info.TipoBaixa != 7)
        throw ErroServico(QStringLiteral("Tipo de baixa inválido: %1.").arg(info.TipoBaixa));
    if (info.Baixa != 1 && info.Baixa != 2)
        throw ErroServico(QStringLiteral("Forma de baixa inválida: %1.").arg(info.Baixa));
    const QDate data = info.DataBaixa;
    if (!data.isValid())
        throw ErroServico(QStringLiteral("A data da baixa deve ser informada."));
    // A write-off on the acquisition day itself is allowed, and an asset with no acquisition date
    // skips this test.
    if (bem.DataAquisicao.isValid() && data < bem.DataAquisicao)
        throw ErroServico(QStringLiteral("A data da baixa não pode ser anterior à data de aquisição do bem!"));
    const QString sumaria = info.Sumaria.trimmed();
    if (sumaria.isEmpty())
        throw ErroServico(QStringLiteral("A sumária da baixa deve ser informada."));
    if (info.Sumaria.size() > TamanhoSumariaBaixa)
        throw ErroServico(QStringLiteral("A sumária da baixa deve ter no máximo 100 caracteres."));
    VerificarData(guarda, codigoBem, data);

    // The lines are computed from the allocations current now. Each line's allocation must already
    // have started on the write-off date, so a transfer dated after the write-off date makes the
    // request fail.
    const std::vector<TAlocacaoMovimento> alocacoes = AlocacoesAtuais(codigoBem);
    if (alocacoes.empty())
        throw ErroServico(QStringLiteral("O bem não possui alocação para baixar."));
    const std::vector<TLinhaBaixaMovimento> linhas =
        VexaCalculoMovimento::CalcularBaixa(alocacoes, info.Baixa == 1, info.Quantidade, info.Valor);
    for (const TLinhaBaixaMovimento &l : linhas)
        for (const TAlocacaoMovimento &a : alocacoes)
            if (a.Codigo == l.CodigoAlocacao && a.DataInicial.isValid() && data < a.DataInicial)
                throw ErroServico(QStringLiteral("A data da baixa é anterior ao início da alocação atual do bem!"));

    // The outgoing entry's documents, when a key is given.
    QList<qint64> documentos;
    // A key of zero or less links no documents.
    if (chaveLctoFisSai > 0) {
        const TResultadoSQL r = Nutildb::ConsultarSQL(
            QStringLiteral("select CODIGODOCUMENTOFISCAL from LCTOFISSAI where CODIGOEMPRESA = :EMPRESA "
                           "and CHAVELCTOFISSAI = :CHAVE and CODIGODOCUMENTOFISCAL is not null"),
            {qint64(bem.CodigoEmpresa), chaveLctoFisSai});
        // The second query separates an entry that exists but has no document, which links
        // nothing, from a missing entry, which is refused.
        if (r.Linhas.isEmpty()
            && Nutildb::ConsultarSQL(QStringLiteral("select 1 from LCTOFISSAI where CODIGOEMPRESA = :EMPRESA "
                                                    "and CHAVELCTOFISSAI = :CHAVE"),
                                     {qint64(bem.CodigoEmpresa), chaveLctoFisSai})
                   .Linhas.isEmpty())
            throw ErroServico(
                QStringLiteral("O lançamento fiscal de saída %1 não existe na empresa!").arg(chaveLctoFisSai));
        for (const QVariantList &l : r.Linhas)
            documentos << Inteiro(l[0]);
    }

    // This one code ties every row and link of the write-off together and is the value returned.
    const qint64 operacao = NovaOperacao(data);
    for (const TLinhaBaixaMovimento &l : linhas)
        Nutildb::ExecutarSQLDireto(
            QStringLiteral("insert into PATBAIXABEMCONTACONTABIL (CODIGOBAIXABEMCONTACONTABIL, CODIGOBEMCONTACONTABIL, "
                           "DATABAIXA, QUANTIDADE, VALOR, TIPOBAIXA, SUMARIABAIXA, CODIGOCONTROLEBAIXA) "
                           "values (:CODIGO, :ALOCACAO, :DATA, :QUANTIDADE, :VALOR, :TIPO, :SUMARIA, :OPERACAO)"),
            {Nutildb::PegarProximaSequence(QStringLiteral("GEN_CODIGOBAIXABEMCONTACONTABIL")), l.CodigoAlocacao, data,
             l.Quantidade, l.Valor, qint64(info.TipoBaixa), info.Sumaria, operacao});
    // The asset's status changes only when the lines exhaust it. A partial write-off that leaves
    // quantity keeps the current status.
    if (VexaCalculoMovimento::BaixaEsgotaBem(alocacoes, linhas))
        Nutildb::ExecutarSQLDireto(QStringLiteral("update PATBEM set SITUACAO = :SITUACAO, DATASITUACAO = :DATA "
                                                  "where CODIGOBEM = :BEM"),
                                   {qint64(SituacaoDaBaixa(info.TipoBaixa)), data, codigoBem});
    for (qint64 documento : documentos) {
        // An existing link is skipped, so a document listed twice, or already linked to the asset,
        // is inserted once only.
        if (!Nutildb::ConsultarSQL(QStringLiteral("select 1 from PATBEMDOCUMENTOFISCAL where CODIGOBEM = :BEM "
                                                  "and CODIGODOCUMENTOFISCAL = :DOCUMENTO"),
                                   {codigoBem, documento})
                 .Linhas.isEmpty())
            continue;
        Nutildb::ExecutarSQLDireto(
            QStringLiteral("insert into PATBEMDOCUMENTOFISCAL (CODIGOBEM, CODIGODOCUMENTOFISCAL, TIPODOCUMENTO, "
                           "CODIGOCONTROLEOPERACAO) values (:BEM, :DOCUMENTO, :TIPO, :OPERACAO)"),
            {codigoBem, documento, qint64(TipoDocumentoDaBaixa(info.TipoBaixa)), operacao});
    }
    Regerar(codigoBem, data);
    transacao.Commit();
    return operacao;
}

void TVexaServicosBaixa::CancelarBaixa(qint64 codigoBem, qint64 codigoControleOperacao)
{
    TnTransacao transacao;
    // The operation's own rows give the asset and the write-off date. The date read here, not
    // today's date, is where regeneration starts.
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select A.CODIGOBEM, B.DATABAIXA from PATBAIXABEMCONTACONTABIL B join PATBEMCONTACONTABIL A "
                       "on A.CODIGOBEMCONTACONTABIL = B.CODIGOBEMCONTACONTABIL where B.CODIGOCONTROLEBAIXA = :OPERACAO"),
        QVariantList{codigoControleOperacao});
    const QDate data = VerificarOperacaoDoBem(r, codigoBem, QStringLiteral("A baixa informada não pertence ao bem!"));
    // The status is read before the rows are deleted, because the decision below depends on the
    // asset's state at the time of the write-off.
    const int situacao = int(Inteiro(
        Nutildb::ConsultarSQL(QStringLiteral("select SITUACAO from PATBEM where CODIGOBEM = :BEM"), {codigoBem})
            .Linhas.value(0)
            .value(0)));

    Nutildb::ExecutarSQLDireto(
        QStringLiteral("delete from PATBAIXABEMCONTACONTABIL where CODIGOCONTROLEBAIXA = :OPERACAO"),
        {codigoControleOperacao});
    ExcluirOperacao(codigoBem, codigoControleOperacao);
    // Written off no longer: the charges decide again whether it is depreciated.
    if (SituacaoBaixada(situacao) && situacao != 3) {
        bool resta = false;
        for (const TAlocacaoMovimento &a : AlocacoesAtuais(codigoBem))
            resta = resta || !a.Esgotada();
        if (resta)
            Nutildb::ExecutarSQLDireto(
                QStringLiteral("update PATBEM set SITUACAO = 0, DATASITUACAO = null where CODIGOBEM = :BEM"),
                {codigoBem});
    }
    Regerar(codigoBem, data);
    transacao.Commit();
}

// Each allocation appears once, even when the operation wrote several rows for it.
std::vector<qint64> TVexaServicosBaixa::AlocacoesDaBaixa(qint64 codigoControleOperacao)
{
    std::vector<qint64> alocacoes;
    for (const QVariantList &l :
         Nutildb::ConsultarSQL(QStringLiteral("select distinct CODIGOBEMCONTACONTABIL from PATBAIXABEMCONTACONTABIL "
                                              "where CODIGOCONTROLEBAIXA = :OPERACAO"),
                               QVariantList{codigoControleOperacao})
             .Linhas)
        alocacoes.push_back(Inteiro(l.at(0)));
    return alocacoes;
}

// Previews totals without writing anything. Quantities and values of the computed lines are
// summed, and only the summed value is rounded to 2 places, so rounding each line separately could
// give a different total.
TFigurasBaixa TVexaServicosBaixa::FigurasBaixa(qint64 codigoBem, bool total, double quantidade)
{
    TFigurasBaixa figuras;
    for (const TLinhaBaixaMovimento &l : VexaCalculoMovimento::LinhasDaBaixa(AlocacoesAtuais(codigoBem), total, quantidade)) {
        figuras.Quantidade += l.Quantidade;
        figuras.Valor += l.Valor;
    }
    figuras.Valor = Nutil::RoundValor(figuras.Valor, 2);
    return figuras;
}
