/*
 * Merges several existing assets (the sources) into one new asset, and cancels such a merge.
 * Aglutinar removes duplicate sources and opens a transaction with a guard built over the company
 * and the sources. It then runs the checks, inserts the new asset with its allocation,
 * configuration and credit rule, and links each source to it. It saves each source's situation and
 * rule end dates in PATAGLUTINACAOORIGEM before overwriting them, then regenerates credits and
 * charges. CancelarAglutinacao reads that saved record back to restore the sources and then
 * deletes the merged asset. Both functions reach Commit only as their last step, so any refusal
 * thrown earlier leaves it uncalled.
 */
#include "VexaAglutinacao.h"

#include "InsertPatAglutinacao.h"
#include "InsertPatBem.h"
#include "InsertPatBemContaContabil.h"
#include "InsertPatCFGBem.h"
#include "InsertPatCFGDACON.h"
#include "NbloqueioBem.h"
#include "EnErro.h"
#include "TLeitorSQL.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "TVexaDMControleApuracao.h"
#include "TVexaRepositorioConfiguracao.h"
#include "TVexaServicos.h"
#include "TVexaServicosDACON.h"
#include "TnDMConexao.h"
#include "TnDMSQLDataSet.h"
#include "TnTransacao.h"
#include "VexaContabilizacaoMovimento.h"
#include "VexaRegrasAglutinacao.h"

#include <algorithm>
#include <map>

using namespace VexaRegrasAglutinacao;

namespace
{

// Charge rate configured in PLANOESPEC for the company's account; 0 when the account has no row
// there.
double TaxaDaConta(int empresa, qint64 conta)
{
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select TAXAENCARGO from PLANOESPEC where CODIGOEMPRESA = :EMPRESA and CONTACTB = :CONTA"),
        QVariantList{empresa, conta});
    return r.Linhas.isEmpty() ? 0 : r.Linhas[0][0].toDouble();
}

// The merged asset, its allocation, configuration and credit rule.
qint64 InserirNovoBem(const TDadosAglutinacao &d, const TTotaisAglutinacao &totais)
{
    // Next asset number within the company only. The row code that ExecSQL returns below is a
    // separate value, and it is the one the other rows point to.
    const qint64 numero = TnDMSQLDataSet::PegarProximoCodigo(QStringLiteral("PATBEM"), QStringLiteral("NUMEROBEM"),
                                                             QStringLiteral("CODIGOEMPRESA = %1").arg(d.CodigoEmpresa));
    InsertPatBem bem;
    bem.SetCodigoEmpresa(d.CodigoEmpresa);
    bem.SetDataAquisicao(d.Data);
    bem.SetNumeroBem(numero);
    bem.SetAdicao(0);
    bem.SetTipoPatrimonio(1);
    bem.SetNumeroChapeira(d.NumeroChapeira);
    bem.SetQuantidade(1);
    // The value is the sources' summed value rounded to two places, with quantity 1, so one unit
    // carries the whole value.
    bem.SetValor(totais.Valor);
    bem.SetDataGarantia(d.DataGarantia);
    bem.SetDescrisao(d.Descricao);
    bem.SetBemAglutinado(1);
    bem.SetTipoLancamentoContabil(1);
    const qint64 novo = bem.ExecSQL();
    bem.Finalizar();

    // One allocation for the whole value, starting on the merge date. MovimentadoAposAglutinacao
    // counts any allocation with a higher code than this one as later movement.
    InsertPatBemContaContabil alocacao;
    alocacao.SetCodigoBem(novo);
    alocacao.SetCodigoEmpresa(d.CodigoEmpresa);
    alocacao.SetCodigoEstab(d.CodigoEstab);
    alocacao.SetDataInicial(d.Data);
    alocacao.SetQuantidade(1);
    alocacao.SetValor(totais.Valor);
    alocacao.SetContaCtb(d.ContaCtb);
    alocacao.SetCodigoCentroCusto(d.CentroCusto);
    alocacao.SetCodigoLocalFisico(d.LocalFisico);
    alocacao.SetCodigoOrigem(0);
    alocacao.ExecSQL();
    alocacao.Finalizar();

    InsertPatCFGBem cfg;
    cfg.SetCodigoBem(novo);
    cfg.SetCodigoEmpresa(d.CodigoEmpresa);
    cfg.SetDataInicial(d.Data);
    cfg.SetTipoDepreciacao(1);
    cfg.SetTipoConfiguracao(1);
    // The depreciation percentage comes from the account's configured rate, so an account without
    // a PLANOESPEC row gets 0.
    cfg.SetPercentualEncargo(TaxaDaConta(d.CodigoEmpresa, d.ContaCtb));
    cfg.ExecSQL();
    cfg.Finalizar();

    // Written for every credit type, "Não utiliza" included.
    const bool semCredito = d.TipoDaconCredito == 1;
    // Sequence 1 is the only rule the merge writes, so a rule with SEQ above 1 blocks
    // cancellation. The end date is computed from the percentage read back from the configuration
    // just written.
    InsertPatCFGDACON regra;
    regra.SetCodigoBem(novo);
    regra.SetSeq(1);
    regra.SetTipoDaconCredito(d.TipoDaconCredito);
    regra.SetDataInicial(d.Data);
    regra.SetDataFinal(DataFinalDacon(d.TipoDaconCredito, d.Data, cfg.GetPercentualEncargo()));
    regra.SetBaseCalculo(semCredito ? 0 : totais.BaseCalculo);
    regra.SetValorOperacao(semCredito ? 0 : totais.ValorOperacao);
    regra.SetIdentificacaoBem(d.IdentificacaoBem);
    regra.SetOrigemBem(d.OrigemBem);
    regra.SetUtilizacaoBem(d.UtilizacaoBem);
    regra.SetCdSituacaoTributPis(d.CstPis);
    regra.SetCdSituacaoTributCofins(d.CstCofins);
    regra.ExecSQL();
    regra.Finalizar();
    return novo;
}

// The sources the eligibility lookup offers for the company, in the new
// asset's branch; refused with the list's own messages otherwise.
void VerificarFontes(const TDadosAglutinacao &d, const std::vector<qint64> &fontes)
{
    // An empty source list yields no condition and passes unchecked.
    const QString condicao = CondicaoCodigos(fontes, QStringLiteral("E.CODIGOBEM"));
    if (condicao.isEmpty())
        return;
    // Each eligible source code maps to whether any of its rows has the new asset's branch; max
    // over the 0/1 case gives 1 if at least one does.
    std::map<qint64, bool> doEstab;
    for (TLeitorSQL r(
             QStringLiteral("select E.CODIGOBEM, max(case when E.CODIGOESTABAGLUTINACAO = :ESTAB then 1 else 0 "
                            "end) from (%1) E where E.CODIGOEMPRESA = :EMPRESA and (%2) group by E.CODIGOBEM")
                 .arg(SqlBensParaAglutinacao(), condicao),
             QVariantMap{{QStringLiteral("ESTAB"), d.CodigoEstab}, {QStringLiteral("EMPRESA"), d.CodigoEmpresa}});
         r.Proxima();)
        doEstab[r.Inteiro(0)] = r.Inteiro(1) == 1;
    // A source absent from the map is refused as unavailable; a source present but outside the
    // branch gets the branch message instead.
    for (qint64 fonte : fontes) {
        const auto f = doEstab.find(fonte);
        if (f == doEstab.end())
            throw EnErro(VexaAglutinacao::FonteIndisponivel(fonte));
        if (!f->second)
            throw EnErro(QStringLiteral("O bem selecionado não pertence ao mesmo estabelecimeto do novo bem, favor "
                                        "verificar!"));
    }
}

// Runs before the new asset exists, so it cannot match itself. A blank tag number, after trimming,
// skips the check; any asset in the company with the same tag number refuses the merge.
void VerificarChapeira(const TDadosAglutinacao &d)
{
    const QString chapeira = d.NumeroChapeira.trimmed();
    if (!chapeira.isEmpty() &&
        !Nutildb::ConsultarSQL(QStringLiteral("select CODIGOBEM from PATBEM where CODIGOEMPRESA = :EMPRESA and "
                                              "NUMEROCHAPEIRA = :CHAPEIRA"),
                               QVariantList{d.CodigoEmpresa, chapeira})
             .Linhas.isEmpty())
        throw EnErro(QStringLiteral("Já existe um bem cadastrado com o número de chapeira informado!"));
}

// The posted periods of the new asset's branch and of the sources' allocations
// the merge ends.
TVerificacaoGravacao PeriodosAglutinacao(const TDadosAglutinacao &d, const std::vector<qint64> &fontes)
{
    // No sources are passed in the prior check, so there only the new asset's branch is checked
    // for posted periods from the merge date.
    return {.Data = d.Data,
            .Alocacoes = {.Bens = fontes, .Estabs = {d.CodigoEstab}},
            .MensagemContabilizado = VexaAglutinacao::PeriodoContabilizadoAglutinacao()};
}

// The merge writes the merged asset with one allocation, one configuration and
// credit rule 1: any other row hanging from it was stored after the merge, on
// its day or later, and the cancellation would delete it with the asset. A
// write-off, a transfer or another allocation; a residual value change, a
// revaluation, another book or units produced (its configurations); another
// credit rule; a merge into another asset. Its documents and details are the
// register's, not movements.
bool MovimentadoAposAglutinacao(qint64 bem)
{
    // True when any branch of the union finds a row. The branches are a later allocation or a
    // write-off or transfer on any allocation, a later configuration or one with units produced, a
    // rule with SEQ above 1, or the asset itself being a source of another merge.
    return !Nutildb::ConsultarSQL(
                QStringLiteral("select 1 from PATBEMCONTACONTABIL A where A.CODIGOBEM = :B and "
                               "(A.CODIGOBEMCONTACONTABIL > (select min(M.CODIGOBEMCONTACONTABIL) from "
                               "PATBEMCONTACONTABIL M where M.CODIGOBEM = :B) or exists (select 1 "
                               "from PATBAIXABEMCONTACONTABIL X where X.CODIGOBEMCONTACONTABIL = "
                               "A.CODIGOBEMCONTACONTABIL) or exists (select 1 from PATTRANSFBEMCONTACONTABIL T "
                               "where T.CODIGOBEMCONTACONTABIL = A.CODIGOBEMCONTACONTABIL)) "
                               "union all select 1 from PATCFGBEM C where C.CODIGOBEM = :B and (C.CODIGOCFGBEM > "
                               "(select min(M.CODIGOCFGBEM) from PATCFGBEM M where M.CODIGOBEM = :B) or exists "
                               "(select 1 from PATCFGBEMUNIDADEPRODUZIDA U where U.CODIGOCFGBEM = C.CODIGOCFGBEM)) "
                               "union all select 1 from PATCFGDACON R where R.CODIGOBEM = :B and R.SEQ > 1 "
                               "union all select 1 from PATAGLUTINACAO G where G.CODIGOBEM = :B"),
                QVariantMap{{QStringLiteral("B"), bem}})
                .Linhas.isEmpty();
}

// The cancellation's refusals but the posted periods; the merge's date.
QDate VerificarAglutinado(int empresa, qint64 bem)
{
    // An asset with no row reads as situation 0 and passes the situation check. Its absence is
    // caught afterwards by the missing merge date.
    const TResultadoSQL situacao =
        Nutildb::ConsultarSQL(QStringLiteral("select SITUACAO from PATBEM where CODIGOBEM = :BEM"), QVariantList{bem});
    switch (situacao.Linhas.isEmpty() ? 0 : situacao.Linhas[0][0].toInt()) {
    case 1:
        throw EnErro(QStringLiteral("Não é possível cancelar a aglutinação pois o Bem já foi perdido totalmente!"));
    case 2:
        throw EnErro(QStringLiteral("Não é possível cancelar a aglutinação pois o Bem já foi vendido totalmente!"));
    case 3:
        throw EnErro(QStringLiteral("Não é possível cancelar a aglutinação pois o Bem já foi aglutinado a outro Bem!"));
    default:
        break;
    }
    // With no merge row, the min comes back empty and the date is invalid.
    const QDate data = VexaAglutinacao::DataAglutinacao(bem);
    if (!data.isValid())
        throw EnErro(VexaAglutinacao::AglutinacaoNaoEncontrada());
    if (MovimentadoAposAglutinacao(bem))
        throw EnErro(VexaAglutinacao::MovimentoAposAglutinacao());
    // Only the calendar month of the merge date is asked about. For a merge on 15/03/2020, that is
    // 01/03/2020 to 31/03/2020.
    if (ControleApuracao().TemAlgumaApuracao(empresa, Nutil::StartOfTheMonth(data), Nutil::EndOfTheMonth(data)))
        throw EnErro(
            QStringLiteral("Não é possível cancelar a aglutinação pois existem períodos apurados após a mesma!"));
    return data;
}

// Subquery of a merged asset's sources. Each statement that appends it must bind NOVO.
const QString FONTES_DO_BEM =
    QStringLiteral("(select A.CODIGOBEM from PATAGLUTINACAO A where A.CODIGOBEMAGLUTINADO = :NOVO)");

} // namespace

namespace VexaAglutinacao
{

// Refusal texts shared with the guard and the checks. They are returned as values so each caller
// builds its EnErro from the same wording.
QString PeriodoContabilizadoAglutinacao()
{
    return QStringLiteral("Não é possível realizar a aglutinação pois existem períodos apurados após a data da "
                          "aglutinação!");
}

QString PeriodoContabilizadoCancelamento()
{
    return QStringLiteral("Não é possível cancelar a aglutinação pois existem períodos apurados após a data da "
                          "aglutinação!");
}

QString AglutinacaoNaoEncontrada()
{
    return QStringLiteral("Aglutinação não encontrada para o Bem informado!");
}

QString MovimentoAposAglutinacao()
{
    return QStringLiteral("Não é possível cancelar a aglutinação pois o Bem possui movimentação após a mesma!");
}

QString FonteIndisponivel(qint64 fonte)
{
    // The source's identification goes after a line break, so the user sees which asset failed.
    return QStringLiteral("Não é possível realizar a aglutinação pois o bem não está mais disponível para "
                          "aglutinação!\n") +
           TVexaServicos::IdentificacaoBem(fonte);
}

// Order of checks: tag number, then posted periods through the guard, then the sources'
// eligibility and branch.
void VerificarAglutinacao(const VexaContabilizacaoMovimento::TGravacaoGuardada &guarda,
                          const TDadosAglutinacao &dados, const std::vector<qint64> &fontes)
{
    VerificarChapeira(dados);
    guarda.Verificar(PeriodosAglutinacao(dados, fontes));
    VerificarFontes(dados, fontes);
}

// A check before the transaction: tag number and the new branch's posted periods only. Source
// eligibility waits for VerificarAglutinacao.
void VerificarAglutinacaoPreviamente(const TDadosAglutinacao &dados)
{
    VerificarChapeira(dados);
    VexaContabilizacaoMovimento::VerificarPreviamente(dados.CodigoEmpresa, PeriodosAglutinacao(dados, {}));
}

void VerificarCancelamento(const VexaContabilizacaoMovimento::TGravacaoGuardada &guarda, int codigoEmpresa,
                           qint64 bemAglutinado)
{
    // Throws on any refusal; otherwise returns the merge date used as the start of the period
    // check.
    const QDate data = VerificarAglutinado(codigoEmpresa, bemAglutinado);
    // The merged asset goes, the sources' allocations take their charges back.
    std::vector<qint64> bens = Fontes(bemAglutinado);
    bens.push_back(bemAglutinado);
    // Unlike the merge, no branch is passed: only the listed assets' allocations are checked.
    guarda.Verificar(
        {.Data = data, .Alocacoes = {.Bens = bens}, .MensagemContabilizado = PeriodoContabilizadoCancelamento()});
}

// Runs the situation, merge, later-movement and merge-month checks, but not the guard's
// posted-period check.
void VerificarCancelamentoPreviamente(int codigoEmpresa, qint64 bemAglutinado)
{
    VerificarAglutinado(codigoEmpresa, bemAglutinado);
}

// The earliest date among the merged asset's link rows. With no rows, value(0) yields an empty
// variant and the returned date is invalid.
QDate DataAglutinacao(qint64 bemAglutinado)
{
    return Nutildb::ConsultarSQL(QStringLiteral("select min(DATAAGLUTINACAO) from PATAGLUTINACAO "
                                                "where CODIGOBEMAGLUTINADO = :B"),
                                 QVariantList{bemAglutinado})
        .Linhas.value(0)
        .value(0)
        .toDate();
}

// Same layout as FonteIndisponivel: refusal text, line break, the source's identification.
QString FonteComEncargos(qint64 fonte)
{
    return QStringLiteral("Não é possível realizar a aglutinação pois o bem possui encargos de depreciação!\n") +
           TVexaServicos::IdentificacaoBem(fonte);
}

// Lowest source code with a non-zero charge starting on or before the merge date. Returns 0 when
// there is none or the list is empty, and 0 reads as false in Aglutinar.
qint64 PrimeiraFonteComEncargos(const std::vector<qint64> &fontes, const QDate &data)
{
    const QString condicao = CondicaoCodigos(fontes, QStringLiteral("E.CODIGOBEM"));
    if (condicao.isEmpty())
        return 0;
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("select min(E.CODIGOBEM) from PATENCCONTACONTABIL E where E.VALOR <> 0 and E.DATAINICIAL <= "
                       ":DATA and (%1)")
            .arg(condicao),
        QVariantMap{{QStringLiteral("DATA"), data}});
    return r.Linhas.isEmpty() ? 0 : r.Linhas[0][0].toLongLong();
}

// Valor is the rounded sum of the sources' values. Credit totals add, per source, what its last
// rule still has to credit.
TTotaisAglutinacao CalcularTotal(const std::vector<qint64> &fontes, const QDate &data)
{
    TTotaisAglutinacao t;
    const QString condicao = CondicaoCodigos(fontes, QStringLiteral("B.CODIGOBEM"));
    if (condicao.isEmpty())
        return t;
    const TResultadoSQL valor =
        Nutildb::ConsultarSQL(QStringLiteral("select sum(B.VALOR) from PATBEM B where ") + condicao);
    if (!valor.Linhas.isEmpty())
        t.Valor = Nutil::RoundValor(valor.Linhas[0][0].toDouble(), 2);
    // What each source's last rule has not credited by the end of the month before
    // the merge, when its rule ends: its base and operation value less its
    // instalments up to then and, on a first rule that follows the depreciation,
    // the charge accumulated before the system.
    const QDate fim = Nutil::EndOfTheMonth(Nutil::StartOfTheMonth(data).addDays(-1));
    for (TLeitorSQL r(
             QStringLiteral(
                 "select R.TIPODACONCREDITO, R.SEQ, R.BASECALCULO, R.VALOROPERACAO, "
                 "(select sum(P.QUOTAMENSAL) from PATCREDITODACON P where P.CODIGOBEM = R.CODIGOBEM and "
                 "P.SEQ = R.SEQ and P.PERIODO <= :FIM), "
                 "(select sum(P.VALOROPERACAO) from PATCREDITODACON P where P.CODIGOBEM = R.CODIGOBEM and "
                 "P.SEQ = R.SEQ and P.PERIODO <= :FIM), "
                 "(select C.ENCARGOACUMULADO from PATCFGBEM C where C.CODIGOCFGBEM = (select min(F.CODIGOCFGBEM) "
                 "from PATCFGBEM F where F.CODIGOBEM = R.CODIGOBEM)) "
                 "from PATCFGDACON R join PATBEM B on B.CODIGOBEM = R.CODIGOBEM where R.SEQ = (select max(X.SEQ) "
                 "from PATCFGDACON X where X.CODIGOBEM = R.CODIGOBEM) and ") +
                 condicao,
             QVariantMap{{QStringLiteral("FIM"), fim}});
         r.Proxima();) {
        // Type 1 rules add nothing. A source with no PATCFGDACON row never appears because of the
        // join.
        const int tipo = int(r.Inteiro(0));
        if (tipo == 1)
            continue;
        // The pre-system charge is subtracted only when the last rule is the first one (SEQ 1) and
        // of type 6 or 7.
        const double e = r.Inteiro(1) == 1 && (tipo == 6 || tipo == 7) ? r.Real(6) : 0.0;
        // Each source is clamped at zero before adding. Base 1000 less 300 credited less 200
        // accumulated adds 500; with 900 credited it adds 0, not -100.
        t.BaseCalculo += std::max(0.0, Nutil::RoundValor(r.Real(2) - r.Real(4) - e, 2));
        t.ValorOperacao += std::max(0.0, Nutil::RoundValor(r.Real(3) - r.Real(5) - e, 2));
    }
    t.BaseCalculo = Nutil::RoundValor(t.BaseCalculo, 2);
    t.ValorOperacao = Nutil::RoundValor(t.ValorOperacao, 2);
    return t;
}

qint64 Aglutinar(const TDadosAglutinacao &dados, const std::vector<qint64> &fontesDadas)
{
    // Sorting then unique drops repeated sources: {7, 3, 7} becomes {3, 7}.
    std::vector<qint64> fontes = fontesDadas;
    std::sort(fontes.begin(), fontes.end());
    fontes.erase(std::unique(fontes.begin(), fontes.end()), fontes.end());

    TnDMConexao &conexao = nDMConexao();
    // Every write below shares this transaction, and Commit is reached only after the last check.
    TnTransacao t(&conexao);
    // The company's charges, its numbering (the new asset's number), then the
    // sources; what the merge checks is read under the locks.
    const VexaContabilizacaoMovimento::TGravacaoGuardada guarda(
        dados.CodigoEmpresa, fontes, VexaContabilizacaoMovimento::TGravacaoGuardada::NumerandoBens);
    // All checks run before the first insert.
    VerificarAglutinacao(guarda, dados, fontes);
    // Totals are read before the sources are marked merged and before their rules are ended below.
    const qint64 novo = InserirNovoBem(dados, CalcularTotal(fontes, dados.Data));

    // One insert object is reused for each source's link row and finalised once after the loop.
    InsertPatAglutinacao aglutinacao;
    for (qint64 fonte : fontes) {
        aglutinacao.SetCodigoBem(fonte);
        aglutinacao.SetCodigoBemAglutinado(novo);
        aglutinacao.SetDataAglutinacao(dados.Data);
        aglutinacao.ExecSQL();
    }
    aglutinacao.Finalizar();

    // What the merge overwrites, for the cancellation to give back.
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("insert into PATAGLUTINACAOORIGEM (CODIGOBEMAGLUTINADO, CODIGOBEM, SEQ, SITUACAO, DATASITUACAO, "
                       "DATAFINAL) select A.CODIGOBEMAGLUTINADO, B.CODIGOBEM, 0, B.SITUACAO, B.DATASITUACAO, "
                       "CAST(NULL AS DATE) from PATAGLUTINACAO A join PATBEM B on B.CODIGOBEM = A.CODIGOBEM "
                       "where A.CODIGOBEMAGLUTINADO = :NOVO "
                       "union all select A.CODIGOBEMAGLUTINADO, R.CODIGOBEM, R.SEQ, CAST(NULL AS SMALLINT), "
                       "CAST(NULL AS DATE), R.DATAFINAL from PATAGLUTINACAO A join PATCFGDACON R on R.CODIGOBEM = "
                       "A.CODIGOBEM where A.CODIGOBEMAGLUTINADO = :NOVO and R.TIPODACONCREDITO <> 1"),
        QVariantMap{{QStringLiteral("NOVO"), novo}});
    // Must run after the PATAGLUTINACAOORIGEM insert so that the saved SITUACAO is the source's
    // prior one. SEQ 0 rows hold situations; other SEQs hold rule end dates, and the cancellation
    // relies on that split.
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("update PATBEM set SITUACAO = 3, DATASITUACAO = :DATA where CODIGOBEM in ") + FONTES_DO_BEM,
        QVariantMap{{QStringLiteral("DATA"), dados.Data}, {QStringLiteral("NOVO"), novo}});
    // Type 1 rules keep their end date. The others end on the last day of the month before the
    // merge, the same date CalcularTotal counts instalments to.
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("update PATCFGDACON set DATAFINAL = :FIM where TIPODACONCREDITO <> 1 and CODIGOBEM in ") +
            FONTES_DO_BEM,
        QVariantMap{{QStringLiteral("FIM"), Nutil::EndOfTheMonth(Nutil::StartOfTheMonth(dados.Data).addDays(-1))},
                    {QStringLiteral("NOVO"), novo}});
    // A document linked to several sources is linked once.
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("insert into PATBEMDOCUMENTOFISCAL (CODIGOBEM, CODIGODOCUMENTOFISCAL, TIPODOCUMENTO) "
                       "select CAST(:NOVO AS BIGINT), D.CODIGODOCUMENTOFISCAL, min(D.TIPODOCUMENTO) "
                       "from PATBEMDOCUMENTOFISCAL D where D.CODIGOBEM in ") +
            FONTES_DO_BEM + QStringLiteral(" group by D.CODIGODOCUMENTOFISCAL"),
        QVariantList{novo});

    // The sources' charges stop at the merge; their rules ended the month before.
    // Their whole schedule is regenerated, so that what they were charged before
    // the merge is seen even where it was never stored: a source with any charge
    // left would keep it in the ledgers beside the merged asset's own.
    TVexaServicosDACON::RegerarCreditosDaconBens(fontes, QDate());
    // Charges are regenerated after credits, and the remaining-charge check only after both.
    TVexaServicos::RegerarEncargos(fontes, QDate());
    // A source still carrying a charge up to the merge date aborts the merge before Commit.
    if (const qint64 comEncargos = PrimeiraFonteComEncargos(fontes, dados.Data))
        throw EnErro(FonteComEncargos(comEncargos));
    // The new asset's charges start on the merge date, and its credits are generated from the rule
    // written by InserirNovoBem.
    TVexaServicos::RegerarEncargos(novo, dados.Data);
    TVexaServicosDACON::GerarCreditosDaconBem(novo, QDate(), 0);
    t.Commit();
    return novo;
}

// Returned in ascending order by the ORDER BY. CancelarAglutinacao's set_difference depends on
// that order.
std::vector<qint64> Fontes(qint64 bemAglutinado)
{
    std::vector<qint64> fontes;
    for (const QVariantList &l :
         Nutildb::ConsultarSQL(QStringLiteral("select CODIGOBEM from PATAGLUTINACAO where CODIGOBEMAGLUTINADO = :B "
                                              "order by CODIGOBEM"),
                               QVariantList{bemAglutinado})
             .Linhas)
        fontes.push_back(l[0].toLongLong());
    return fontes;
}

// The optional callback is called once per source before the first write.
void CancelarAglutinacao(qint64 bemAglutinado, const std::function<void(qint64)> &aoIniciar)
{
    TnDMConexao &conexao = nDMConexao();
    TnTransacao t(&conexao);
    // The company's charges first, then the assets; the sources and what the
    // cancellation checks are read under the locks.
    const QVariantList empresa =
        Nutildb::ConsultarSQL(QStringLiteral("select CODIGOEMPRESA from PATBEM where CODIGOBEM = :B"),
                              QVariantList{bemAglutinado})
            .Linhas.value(0);
    // An unknown asset has no company row and is refused as a merge not found.
    if (empresa.isEmpty())
        throw EnErro(AglutinacaoNaoEncontrada());
    // The guard is built from the company alone. The sources are read after it, and together with
    // the merged asset they are locked in ascending order.
    const VexaContabilizacaoMovimento::TGravacaoGuardada guarda(empresa.at(0).toInt());
    const std::vector<qint64> fontes = Fontes(bemAglutinado);
    std::vector<qint64> bloqueio = fontes;
    bloqueio.push_back(bemAglutinado);
    std::sort(bloqueio.begin(), bloqueio.end());
    NbloqueioBem::BloquearBens(conexao, bloqueio);
    // Checks run only after the locks, so the sources and movements they read are those under
    // lock.
    VerificarCancelamento(guarda, empresa.at(0).toInt(), bemAglutinado);
    // Read before the link rows are deleted below, because the sources' charges are regenerated
    // from this date at the end.
    const QDate dataAglutinacao = DataAglutinacao(bemAglutinado);

    std::vector<qint64> regerarCreditos;
    std::vector<qint64> semRegistro;
    // Sources with a saved SEQ 0 row are restored from it. The rest are merges without a record:
    // sources {3, 5, 9} with record {5} give semRegistro {3, 9}.
    const TResultadoSQL registrados = Nutildb::ConsultarSQL(
        QStringLiteral("select CODIGOBEM from PATAGLUTINACAOORIGEM where CODIGOBEMAGLUTINADO = :B and SEQ = 0"),
        QVariantList{bemAglutinado});
    for (const QVariantList &l : registrados.Linhas)
        regerarCreditos.push_back(l[0].toLongLong());
    // set_difference needs both ranges sorted; fontes already is.
    std::sort(regerarCreditos.begin(), regerarCreditos.end());
    std::set_difference(fontes.begin(), fontes.end(), regerarCreditos.begin(), regerarCreditos.end(),
                        std::back_inserter(semRegistro));

    if (aoIniciar)
        for (qint64 fonte : fontes)
            aoIniciar(fonte);
    const QVariantList b{bemAglutinado};
    // Puts back each recorded source's situation and situation date.
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("update PATBEM set SITUACAO = R.SITUACAO, DATASITUACAO = R.DATASITUACAO "
                       "from PATAGLUTINACAOORIGEM R where R.CODIGOBEMAGLUTINADO = :B and R.SEQ = 0 "
                       "and R.CODIGOBEM = PATBEM.CODIGOBEM"),
        b);
    // Puts back the end date of each recorded rule, matched by asset and SEQ.
    Nutildb::ExecutarSQLDireto(
        QStringLiteral("update PATCFGDACON set DATAFINAL = R.DATAFINAL from PATAGLUTINACAOORIGEM R "
                       "where R.CODIGOBEMAGLUTINADO = :B and R.SEQ > 0 and R.CODIGOBEM = PATCFGDACON.CODIGOBEM "
                       "and R.SEQ = PATCFGDACON.SEQ"),
        b);

    // A merge without a record: active again, every rule ended at the normal end
    // of its first rule other than type 1.
    for (qint64 fonte : semRegistro) {
        // Without a record, the prior situation is unknown and the source is set active with no
        // situation date.
        Nutildb::ExecutarSQLDireto(
            QStringLiteral("update PATBEM set SITUACAO = 0, DATASITUACAO = NULL where CODIGOBEM = :S"),
            QVariantList{fonte});
        // Rules ordered by SEQ; the first rule other than type 1 sets the end. A source with only
        // type 1 rules keeps its end dates and is not regenerated.
        const TResultadoSQL regra = Nutildb::ConsultarSQL(
            QStringLiteral("select DATAINICIAL, TIPODACONCREDITO from PATCFGDACON where CODIGOBEM = :S and "
                           "TIPODACONCREDITO <> :TIPO order by SEQ"),
            QVariantList{fonte, 1});
        if (regra.Linhas.isEmpty())
            continue;
        const int tipo = regra.Linhas[0][1].toInt();
        double taxa = 0;
        // Only type 6 uses a rate, taken from the first fiscal configuration; with none it is 0.
        if (tipo == 6) {
            const std::vector<IConfiguracao> fiscais = TVexaRepositorioConfiguracao::ConfiguracoesFiscaisBem(fonte);
            taxa = fiscais.empty() ? 0 : fiscais.front().Configuracao.PercentualEncargo;
        }
        // The end date is computed from the rule's start date plus the months for its type and
        // rate. The update has no SEQ filter, so each of the source's rules gets it, type 1
        // included.
        const QDate fim = UltimoDiaApos(regra.Linhas[0][0].toDate(), MesesDataFinalOrigem(tipo, taxa));
        Nutildb::ExecutarSQLDireto(QStringLiteral("update PATCFGDACON set DATAFINAL = :FIM where CODIGOBEM = :S"),
                                   QVariantList{fim, fonte});
        regerarCreditos.push_back(fonte);
    }

    // Links are removed before the asset itself is deleted.
    Nutildb::ExecutarSQLDireto(QStringLiteral("delete from PATAGLUTINACAO where CODIGOBEMAGLUTINADO = :B"), b);
    // Its allocation, configuration, rule, instalments, charges, document links
    // and the merge's record go with it (ON DELETE CASCADE).
    Nutildb::ExecutarSQLDireto(QStringLiteral("delete from PATBEM where CODIGOBEM = :B"), b);

    // Sources without a record were appended after the sorted recorded ones: {5} then 3 and 9
    // gives {5, 3, 9}, sorted to {3, 5, 9}.
    std::sort(regerarCreditos.begin(), regerarCreditos.end());
    TVexaServicosDACON::RegerarCreditosDaconBens(regerarCreditos, QDate());
    // Source charges are regenerated from the merge date read before the link rows were deleted.
    if (!fontes.empty())
        TVexaServicos::RegerarEncargos(fontes, dataAglutinacao);
    t.Commit();
}

} // namespace VexaAglutinacao
