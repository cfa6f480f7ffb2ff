/*
 * Generates, deletes, re-types and reports an asset's credit instalments (PATCREDITODACON) from
 * its credit rules (PATCFGDACON). Each generating call goes through Executar, which runs a
 * TExecucaoCreditos inside one transaction on the current connection. That run locks the assets
 * and reads their inputs in lots of up to 1000. It deletes the rows about to be rebuilt, computes
 * each rule with VexaCalculoCreditosDacon, and feeds the rows to one bulk insert that is flushed
 * at the end. A static object hooks the charge regenerator so that it re-runs the rules of types 6
 * and 7. The read functions sum or list the stored instalments.
 */
#include "TVexaServicosDACON.h"

#include "NbloqueioBem.h"
#include "Nutil.h"
#include "Nutildb.h"
#include "Nutilinclusao.h"
#include "SqlExecucao.h"
#include "TLeitorSQL.h"
#include "TVexaRegeradorEncargos.h"
#include "TnBulkInsert.h"
#include "TnDMConexao.h"
#include "TnTransacao.h"
#include "VexaLeituraEncargos.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <map>
#include <tuple>

using SqlExecucao::TComando;
using VexaLeituraEncargos::Data;
using VexaLeituraEncargos::Inteiro;
using VexaLeituraEncargos::Numero;

namespace VexaServicosDACON {
namespace {

using T = TTipoValorSQL;

// Assets whose inputs are read together (lists of at most 1000 codes).
constexpr int BensPorLoteCredito = 1000;

// This is the column order of the bulk insert. Lote passes each TCreditoDacon's fields in exactly
// this order.
const QStringList ColunasCredito = {
    QStringLiteral("CODIGOBEM"), QStringLiteral("SEQ"), QStringLiteral("CODIGOESTAB"), QStringLiteral("PARCELA"),
    QStringLiteral("PERIODO"), QStringLiteral("VALOROPERACAO"), QStringLiteral("QUOTAMENSAL"),
    QStringLiteral("VALORPIS"), QStringLiteral("VALORCOFINS"), QStringLiteral("CDSITUATRIBUTPIS"),
    QStringLiteral("CDSITUATRIBUTCOFINS")};

const TnMapaLinha<TRegraDacon> &MapaRegra()
{
    // Binds each selected column name to a TRegraDacon member, so the rules are read by column
    // name, not by position in the select.
    static const TnMapaLinha<TRegraDacon> mapa{
        {"CODIGOBEM", &TRegraDacon::CodigoBem},
        {"SEQ", &TRegraDacon::Seq},
        {"TIPODACONCREDITO", &TRegraDacon::TipoDaconCredito},
        {"DATAINICIAL", &TRegraDacon::DataInicial},
        {"DATAFINAL", &TRegraDacon::DataFinal},
        {"DATAFINALAPROVEITAMENTO", &TRegraDacon::DataFinalAproveitamento},
        {"BASECALCULO", &TRegraDacon::BaseCalculo},
        {"VALOROPERACAO", &TRegraDacon::ValorOperacao},
        {"CDSITUATRIBUTPIS", &TRegraDacon::CdSituacaoTributPis},
        {"CDSITUATRIBUTCOFINS", &TRegraDacon::CdSituacaoTributCofins}};
    return mapa;
}

QDate PrimeiroDia(const QDate &d)
{
    // A date on the 17th becomes the 1st of the same month. An invalid date stays invalid, and
    // callers read that as no lower bound on PERIODO.
    return d.isValid() ? QDate(d.year(), d.month(), 1) : QDate();
}

// Which rules a run touches and what it deletes first.
enum class TModoCredito {
    Regerar,        // every rule; the asset's rows from the month on are deleted first
    Gerar,          // rule `seq` (0: all); each rule's rows from the month on are replaced
    PorEncargo,     // rules of types 6 and 7, after the charges changed
};

// One run over one or many assets, lot by lot, inside the caller's transaction.
class TExecucaoCreditos {
public:
    // FMes is the first day of the given month and is the lower bound the deletes use. An invalid
    // data leaves it invalid, so nothing is bounded.
    TExecucaoCreditos(TnDMConexao &conexao, TModoCredito modo, const QDate &data, int seq)
        : FConexao(conexao), FModo(modo), FData(data), FMes(PrimeiroDia(data)), FSeq(seq),
          FInserir(QStringLiteral("PATCREDITODACON"), ColunasCredito, &conexao)
    {
    }

    // When this is set, every computed instalment is also appended here, in computation order.
    std::vector<TCreditoDacon> *Devolver = nullptr;
    // Called once for each code handed in, repeats and codes without an asset included, before
    // that code is computed.
    TVexaServicosDACON::TAoIniciarBem AoIniciarBem;

    void Processar(const std::vector<qint64> &bens)
    {
        std::vector<qint64> ordenados = bens;
        std::sort(ordenados.begin(), ordenados.end());
        // The lock list is ascending and has no repeats, so two runs over overlapping assets take
        // their locks in the same order.
        ordenados.erase(std::unique(ordenados.begin(), ordenados.end()), ordenados.end());
        // Locked in code order before anything is read: another run waits, then reads what this one wrote.
        NbloqueioBem::BloquearBens(FConexao, ordenados);
        // Equal sizes plus an ascending input mean there are no repeats. The caller's order is
        // then the lock order, and no separate order list is needed.
        if (ordenados.size() == bens.size() && std::is_sorted(bens.begin(), bens.end())) {
            // Lots of up to 1000 codes: for example, 2500 codes give lots of 1000, 1000 and 500.
            for (size_t i = 0; i < ordenados.size(); i += BensPorLoteCredito)
                Lote(ordenados.data() + i, int(std::min<size_t>(BensPorLoteCredito, ordenados.size() - i)), {});
        } else {
            // The caller's order (repeats included) is kept for progress: lots in that order.
            for (size_t i = 0; i < bens.size(); i += BensPorLoteCredito) {
                const int n = int(std::min<size_t>(BensPorLoteCredito, bens.size() - i));
                std::vector<qint64> lote(bens.begin() + qsizetype(i), bens.begin() + qsizetype(i) + n);
                // Codes of earlier lots are done: their rows may still be held by the bulk insert.
                std::vector<qint64> unicos;
                // Dropping codes already computed in earlier lots keeps their rows, still held by
                // the bulk insert, from being deleted or computed again.
                for (qint64 codigo : lote)
                    if (!FFeitos.contains(codigo))
                        unicos.push_back(codigo);
                std::sort(unicos.begin(), unicos.end());
                unicos.erase(std::unique(unicos.begin(), unicos.end()), unicos.end());
                // Lote reads and deletes only the new codes but computes in the order of `lote`,
                // which keeps the repeats so that the callback still sees them.
                Lote(unicos.data(), int(unicos.size()), lote);
            }
        }
        // Writes the rows the bulk insert still holds, once per run, after every lot.
        FInserir.Finalizar();
    }

    // Counts the rows written over all lots, so it has a meaning only after Processar.
    qint64 Gravadas() const { return FInserir.LinhasGravadas(); }

private:
    TnDMConexao &FConexao;
    TModoCredito FModo;
    QDate FData, FMes;
    int FSeq;
    TnBulkInsert FInserir;
    // Rate lists per company, each read once per run through Aliquotas.
    QHash<int, std::vector<TAliquotaDacon>> FAliquotas;
    std::vector<TCreditoDacon> FSaida;
    // The codes already computed in this run; they are skipped in later lots and on repeats.
    QSet<qint64> FFeitos;

    // Everything read for one asset of a lot. Existe stays false for a code with no PATBEM row,
    // and such a code is skipped when computing.
    struct TBemCredito {
        bool Existe = false;
        int CodigoEmpresa = 0;
        TEntradaCreditosDacon Entrada;
        std::vector<TRegraDacon> Regras;
    };

    // The first asset of a company pays for one query, and later assets of that company reuse its
    // list. A company without rows gets an empty list, which is cached as well.
    const std::vector<TAliquotaDacon> &Aliquotas(int codigoEmpresa)
    {
        auto it = FAliquotas.constFind(codigoEmpresa);
        if (it == FAliquotas.constEnd()) {
            std::vector<TAliquotaDacon> lista;
            TComando c(FConexao, QStringLiteral("select DATAINICIAL, ALIQUOTAPIS, ALIQUOTACOFINS from PATALIQUOTADACON "
                                                "where CODIGOEMPRESA = :E"));
            for (const QVariantList &l : c.Consultar({codigoEmpresa}).Linhas)
                lista.push_back({Data(l[0]), Numero(l[1]), Numero(l[2])});
            it = FAliquotas.insert(codigoEmpresa, lista);
        }
        return *it;
    }

    // Runs one query and calls `linha` with the whole result and each row in turn.
    template <typename F> void Ler(const QString &sql, const QVariantList &valores, F &&linha)
    {
        TComando c(FConexao, sql);
        const TResultadoSQL r = c.Consultar(valores);
        for (const QVariantList &l : r.Linhas)
            linha(r, l);
    }

    // `codigos` ascending without repeats; `ordem` the caller's order of the lot (empty: `codigos`).
    void Lote(const qint64 *codigos, int n, const std::vector<qint64> &ordem)
    {
        // Every code of this lot was computed in an earlier lot, so only the callbacks run, in the
        // caller's order.
        if (n == 0) {
            for (qint64 codigo : ordem)
                if (AoIniciarBem)
                    AoIniciarBem(codigo);
            return;
        }
        std::map<qint64, TBemCredito> bens;
        // Every code gets an entry up front, so later lookups find one even when no asset row
        // exists.
        for (int i = 0; i < n; ++i)
            bens[codigos[i]].Entrada.CodigoBem = codigos[i];
        // The codes go into the SQL text as a literal list, not as bound parameters.
        const QString lista = VexaLeituraEncargos::ListaCodigos(codigos, n);
        Ler(QStringLiteral("select CODIGOBEM, CODIGOEMPRESA, VALOR, SITUACAO, DATASITUACAO, NUMEROBEM, ADICAO "
                           "from PATBEM where CODIGOBEM in %1").arg(lista),
            {}, [&](const TResultadoSQL &, const QVariantList &l) {
                TBemCredito &b = bens[Inteiro(l[0])];
                b.Existe = true;
                b.CodigoEmpresa = int(Inteiro(l[1]));
                b.Entrada.ValorBem = Numero(l[2]);
                b.Entrada.NumeroBem = Inteiro(l[5]);
                b.Entrada.Adicao = int(Inteiro(l[6]));
                const qint64 situacao = Inteiro(l[3]);
                // Situations 1, 2 and 7 make the situation date the total write-off date. Any
                // other situation leaves that date unset.
                if (situacao == 1 || situacao == 2 || situacao == 7)
                    b.Entrada.DataBaixaTotal = Data(l[4]);
            });
        QString condicaoRegra;
        QVariantList valoresRegra;
        // PorEncargo reads only the rules of types 6 and 7, and Gerar with a positive seq reads
        // only that rule. Regerar, and Gerar with seq 0, read all rules.
        if (FModo == TModoCredito::PorEncargo)
            condicaoRegra = QStringLiteral(" and TIPODACONCREDITO in (6, 7)");
        else if (FModo == TModoCredito::Gerar && FSeq > 0) {
            condicaoRegra = QStringLiteral(" and SEQ = :SEQ");
            valoresRegra = {FSeq};
        }
        bool porEncargo = false;
        {
            TComando c(FConexao, QStringLiteral("select CODIGOBEM, SEQ, TIPODACONCREDITO, DATAINICIAL, DATAFINAL, "
                                                "DATAFINALAPROVEITAMENTO, BASECALCULO, VALOROPERACAO, CDSITUATRIBUTPIS, "
                                                "CDSITUATRIBUTCOFINS from PATCFGDACON where CODIGOBEM in %1%2 "
                                                "order by CODIGOBEM, SEQ").arg(lista, condicaoRegra));
            // The optional SEQ is the only bound value, because the code list is already in the
            // text.
            const TResultadoSQL r = c.Consultar(valoresRegra);
            const auto leitor = MapaRegra().Ligar(r);
            for (const QVariantList &l : r.Linhas) {
                const TRegraDacon regra = leitor.Ler(l);
                // The fiscal configuration and charge queries below run only when some rule of the
                // lot is of the depreciation or amortization type, which saves three queries
                // otherwise.
                porEncargo |= regra.TipoDaconCredito == tcdDepreciacao || regra.TipoDaconCredito == tcdAmortizacao;
                bens[regra.CodigoBem].Regras.push_back(regra);
            }
        }
        Ler(QStringLiteral("select CODIGOBEM, CODIGOESTAB, DATAINICIAL, DATAFINAL, VALOR from PATBEMCONTACONTABIL "
                           "where CODIGOBEM in %1").arg(lista),
            {}, [&](const TResultadoSQL &, const QVariantList &l) {
                bens[Inteiro(l[0])].Entrada.Alocacoes.push_back(
                    {int(Inteiro(l[1])), Data(l[2]), Data(l[3]), Numero(l[4])});
            });
        if (porEncargo) {
            Ler(QStringLiteral("select distinct CODIGOBEM from PATCFGBEM where CODIGOBEM in %1 "
                               "and TIPODEPRECIACAO = 1").arg(lista),
                {}, [&](const TResultadoSQL &, const QVariantList &l) {
                    // Marks the assets that have at least one configuration of depreciation type
                    // 1.
                    bens[Inteiro(l[0])].Entrada.PossuiConfiguracaoFiscal = true;
                });
            // The first configuration (lowest code) gives the charge accumulated before it.
            Ler(QStringLiteral("select P.CODIGOBEM, P.ENCARGOACUMULADO from PATCFGBEM P where P.CODIGOBEM in %1 "
                               "and P.CODIGOCFGBEM = (select min(Q.CODIGOCFGBEM) from PATCFGBEM Q "
                               "where Q.CODIGOBEM = P.CODIGOBEM)").arg(lista),
                {}, [&](const TResultadoSQL &, const QVariantList &l) {
                    bens[Inteiro(l[0])].Entrada.EncargoAcumulado = Numero(l[1]);
                });
            // Only charges of kind 1 and depreciation type 1 feed the calculation.
            Ler(QStringLiteral("select CODIGOBEM, CODIGOESTAB, DATAINICIAL, VALOR from PATENCCONTACONTABIL "
                               "where CODIGOBEM in %1 and TIPOENCARGO = 1 and TIPODEPRECIACAO = 1").arg(lista),
                {}, [&](const TResultadoSQL &, const QVariantList &l) {
                    bens[Inteiro(l[0])].Entrada.Encargos.push_back({Data(l[2]), int(Inteiro(l[1])), Numero(l[3])});
                });
        }
        // Deletion comes before computing, so each rule's rows are replaced from the month on. In
        // Gerar and PorEncargo only the rules read above are cleared, so the asset's other rules
        // keep their rows.
        Excluir(lista, bens);
        auto calcular = [&](qint64 codigo) {
            if (AoIniciarBem)
                AoIniciarBem(codigo);
            // A code given twice: the second regeneration would give the same rows.
            if (FFeitos.contains(codigo))
                return;
            FFeitos.insert(codigo);
            TBemCredito &b = bens[codigo];
            if (!b.Existe)
                return;
            // Copies the company's cached rates into this asset's input before its rules run.
            b.Entrada.Aliquotas = Aliquotas(b.CodigoEmpresa);
            // FSaida is reused for each asset, so Devolver receives only this asset's rows each
            // time.
            FSaida.clear();
            for (const TRegraDacon &regra : b.Regras)
                VexaCalculoCreditosDacon::CalcularRegra(b.Entrada, regra, FData, FSaida);
            for (const TCreditoDacon &c : FSaida)
                FInserir.Adicionar({c.CodigoBem, c.Seq, c.CodigoEstab, c.Parcela, c.Periodo, c.ValorOperacao,
                                    c.QuotaMensal, c.ValorPis, c.ValorCofins, c.CdSituacaoTributPis,
                                    c.CdSituacaoTributCofins});
            if (Devolver)
                Devolver->insert(Devolver->end(), FSaida.begin(), FSaida.end());
        };
        // Without an order list the codes run ascending. With one, they run in the caller's order,
        // and each code is computed the first time it appears.
        if (ordem.empty())
            for (int i = 0; i < n; ++i)
                calcular(codigos[i]);
        else
            for (qint64 codigo : ordem)
                calcular(codigo);
    }

    // The rows about to be written go first (the rows held by the bulk insert are
    // of earlier lots, other assets).
    void Excluir(const QString &lista, const std::map<qint64, TBemCredito> &bens)
    {
        // With a valid month only rows from its first day on are deleted, so a March run keeps
        // January and February. Without a month, every row of the rule or asset goes.
        const QString desde = FMes.isValid() ? QStringLiteral(" and PERIODO >= :MES") : QString();
        const QVariantList valores = FMes.isValid() ? QVariantList{FMes} : QVariantList{};
        // Regerar deletes all of the lot's rows in one statement, whatever rule they belong to.
        if (FModo == TModoCredito::Regerar) {
            TComando(FConexao, QStringLiteral("delete from PATCREDITODACON where CODIGOBEM in %1%2").arg(lista, desde))
                .Executar(valores);
            return;
        }
        TComando excluir(FConexao, QStringLiteral("delete from PATCREDITODACON where CODIGOBEM = :BEM and SEQ = :SEQ%1")
                                       .arg(desde));
        // The parameter types are declared once because the statement runs once per rule, always
        // with the same shape.
        excluir.DeclararTipos(FMes.isValid() ? QList<T>{T::Inteiro, T::Inteiro, T::Data} : QList<T>{T::Inteiro, T::Inteiro});
        // Every asset of the lot is visited, but only the rules read under the mode's filter
        // produce a delete.
        for (const auto &[codigo, b] : bens)
            for (const TRegraDacon &regra : b.Regras) {
                QVariantList v{codigo, regra.Seq};
                v += valores;
                excluir.Executar(v);
            }
    }
};

// Each call is one transaction on the current connection, and Commit runs only after Processar
// returns, so the locks, deletes and inserts of a call commit together.
qint64 Executar(TModoCredito modo, const std::vector<qint64> &bens, const QDate &data, int seq,
                std::vector<TCreditoDacon> *devolver, const TVexaServicosDACON::TAoIniciarBem &aoIniciarBem = {})
{
    TnDMConexao &conexao = nDMConexao();
    TnTransacao transacao(&conexao);
    TExecucaoCreditos execucao(conexao, modo, data, seq);
    execucao.Devolver = devolver;
    execucao.AoIniciarBem = aoIniciarBem;
    execucao.Processar(bens);
    transacao.Commit();
    // Read after Commit, this gives the rows written over all lots.
    return execucao.Gravadas();
}

// Types 6 and 7 follow the charges: installed into the charge engine while this
// library is loaded.
struct TGanchoEncargosCreditos {
    TGanchoEncargosCreditos()
    {
        // The first callback re-runs the type 6 and 7 rules of one asset from a date. The second
        // narrows a list of codes, ascending, to the assets that have such rules, so the
        // regenerator calls back only where one applies.
        TVexaRegeradorEncargos::DefinirRegeradorCreditos(
            [](qint64 codigoBem, const QDate &d0) { Executar(TModoCredito::PorEncargo, {codigoBem}, d0, 0, nullptr); },
            [](const qint64 *codigos, int n) {
                std::vector<qint64> seguem;
                for (const QVariantList &l :
                     Nutildb::ConsultarSQL(QStringLiteral("select distinct CODIGOBEM from PATCFGDACON where CODIGOBEM in "
                                                          "%1 and TIPODACONCREDITO in (6, 7) order by CODIGOBEM")
                                               .arg(VexaLeituraEncargos::ListaCodigos(codigos, n)))
                         .Linhas)
                    seguem.push_back(Inteiro(l[0]));
                return seguem;
            });
    }
    // Clears the hook when the static object is destroyed, so the charge engine no longer calls
    // into these callbacks.
    ~TGanchoEncargosCreditos() { TVexaRegeradorEncargos::DefinirRegeradorCreditos(nullptr); }
} GGanchoEncargosCreditos;

} // namespace
} // namespace VexaServicosDACON

using namespace VexaServicosDACON;

void TVexaServicosDACON::LimparCreditosDaconBem(qint64 codigoBem, const QDate &data, int seq)
{
    TnDMConexao &conexao = nDMConexao();
    TnTransacao transacao(&conexao);
    // Locks the one asset the way a generating run does, so a concurrent run over it waits until
    // this transaction ends.
    NbloqueioBem::BloquearBens(conexao, &codigoBem, 1);
    QString sql = QStringLiteral("delete from PATCREDITODACON where CODIGOBEM = :BEM");
    QVariantList valores{codigoBem};
    // A seq of 0 or below clears every rule, and an invalid date clears every period. With both,
    // all of the asset's rows are deleted.
    if (seq > 0) {
        sql += QStringLiteral(" and SEQ = :SEQ");
        valores << seq;
    }
    if (data.isValid()) {
        sql += QStringLiteral(" and PERIODO >= :MES");
        // The bound is the first day of the given month, so that whole month's rows are deleted
        // too.
        valores << QDate(data.year(), data.month(), 1);
    }
    TComando(conexao, sql).Executar(valores);
    transacao.Commit();
}

std::vector<TCreditoDacon> TVexaServicosDACON::GerarCreditosDaconBem(qint64 codigoBem, const QDate &data, int seq)
{
    std::vector<TCreditoDacon> gerados;
    // Gerar with seq 0 rebuilds every rule of the asset, replacing only each rule's rows from the
    // month on.
    Executar(TModoCredito::Gerar, {codigoBem}, data, seq, &gerados);
    return gerados;
}

std::vector<TCreditoDacon> TVexaServicosDACON::RegerarCreditosDaconBem(qint64 codigoBem, const QDate &data)
{
    std::vector<TCreditoDacon> gerados;
    // Regerar deletes all of the asset's rows from the month on, then rebuilds every rule.
    Executar(TModoCredito::Regerar, {codigoBem}, data, 0, &gerados);
    return gerados;
}

qint64 TVexaServicosDACON::RegerarCreditosDaconBens(const std::vector<qint64> &bens, const QDate &data,
                                                    const TAoIniciarBem &aoIniciarBem)
{
    // A list returns no rows, only the count written. Progress is reported through aoIniciarBem.
    return Executar(TModoCredito::Regerar, bens, data, 0, nullptr, aoIniciarBem);
}

int TVexaServicosDACON::AtualizarCSTPisCofins(const TRecAtualizacaoCST &rec)
{
    // The asset filter is appended as extra SQL text after the company condition.
    const QString filtroBens = Nutilinclusao::FilterInterval(QStringLiteral("CODIGOBEM"), rec.Bens.trimmed());
    const QString linhas = QStringLiteral(
        " where PERIODO between :INICIO and :FIM and CODIGOBEM in "
        "(select B.CODIGOBEM from PATBEM B where B.CODIGOEMPRESA = :EMPRESA)%1").arg(filtroBens);
    TnDMConexao &conexao = nDMConexao();
    TnTransacao transacao(&conexao);
    // Periods are compared from the first day of the start month, so a start date in mid-month
    // still includes that month's row. The end date is used as given.
    const QDate inicio = PrimeiroDia(rec.DataInicial);
    int alteradas = 0;
    // tcstPIS changes only the PIS column, tcstCOFINS only the COFINS column, and any other type
    // changes both.
    const bool pis = rec.Tipo != tcstCOFINS, cofins = rec.Tipo != tcstPIS;
    if (pis && cofins) {
        // One statement: a row whose two columns change counts once.
        alteradas = int(TComando(conexao, QStringLiteral(
            "update PATCREDITODACON set "
            "CDSITUATRIBUTPIS = case when CDSITUATRIBUTPIS = :ATUAL then :NOVA else CDSITUATRIBUTPIS end, "
            "CDSITUATRIBUTCOFINS = case when CDSITUATRIBUTCOFINS = :ATUAL then :NOVA else CDSITUATRIBUTCOFINS end"
            "%1 and (CDSITUATRIBUTPIS = :ATUAL or CDSITUATRIBUTCOFINS = :ATUAL)").arg(linhas))
                            .Executar({rec.CstAtual, rec.CstNova, inicio, rec.DataFinal, rec.CodigoEmpresa}));
    } else {
        const QString coluna = pis ? QStringLiteral("CDSITUATRIBUTPIS") : QStringLiteral("CDSITUATRIBUTCOFINS");
        // The values follow the first appearance of each name in the text: NOVA, then INICIO, FIM
        // and EMPRESA of the row filter, then ATUAL.
        alteradas = int(TComando(conexao, QStringLiteral("update PATCREDITODACON set %1 = :NOVA%2 and %1 = :ATUAL")
                                              .arg(coluna, linhas))
                            .Executar({rec.CstNova, inicio, rec.DataFinal, rec.CodigoEmpresa, rec.CstAtual}));
    }
    transacao.Commit();
    return alteradas;
}

std::vector<TCreditoDaconBem> TVexaServicosDACON::CreditosDaconBem(int codigoEmpresa, qint64 codigoBem)
{
    // The rules read once each, their instalments under them (CROSS JOIN keeps
    // that order on SQLite, where each instalment would look its rule up); the
    // asset is read for its company only.
    const QString sql =
        codigoEmpresa > 0
            ? QStringLiteral("select C.SEQ, C.PARCELA, C.PERIODO, R.TIPODACONCREDITO, C.QUOTAMENSAL, C.VALORPIS, "
                             "C.VALORCOFINS from PATBEM B cross join PATCFGDACON R cross join PATCREDITODACON C where "
                             "B.CODIGOBEM = :BEM and B.CODIGOEMPRESA = :EMPRESA and R.CODIGOBEM = B.CODIGOBEM and "
                             "C.CODIGOBEM = R.CODIGOBEM and C.SEQ = R.SEQ")
            : QStringLiteral("select C.SEQ, C.PARCELA, C.PERIODO, R.TIPODACONCREDITO, C.QUOTAMENSAL, C.VALORPIS, "
                             "C.VALORCOFINS from PATCFGDACON R cross join PATCREDITODACON C where R.CODIGOBEM = :BEM "
                             "and C.CODIGOBEM = R.CODIGOBEM and C.SEQ = R.SEQ");
    QVariantList valores{codigoBem};
    // With a positive company the asset must belong to it. With 0 or below there is no company
    // check.
    if (codigoEmpresa > 0)
        valores << codigoEmpresa;
    // The branches' rows of an instalment and month summed, by rule, instalment
    // and month (the rule gives the credit type).
    std::map<std::tuple<int, int, qint64, int>, TCreditoDaconBem> somas;
    for (TLeitorSQL l(sql, valores); l.Proxima();) {
        const QDate periodo = l.Data(2);
        const int seq = int(l.Inteiro(0)), parcela = int(l.Inteiro(1)), tipo = int(l.Inteiro(3));
        // Rows with the same rule, instalment, month and type add into one entry across branches.
        // For example, an instalment split 60/40 over two branches comes back as one row. The map
        // key also orders the result by rule, instalment and month.
        TCreditoDaconBem &c = somas[{seq, parcela, periodo.toJulianDay(), tipo}];
        c.Seq = seq;
        c.Parcela = parcela;
        c.TipoDaconCredito = tipo;
        c.DataInicial = periodo;
        c.QuotaMensal += l.Real(4);
        c.CreditoPIS += l.Real(5);
        c.CreditoCOFINS += l.Real(6);
    }
    std::vector<TCreditoDaconBem> lista;
    lista.reserve(somas.size());
    for (auto &[chave, c] : somas) {
        // Rounding happens only after summing, which gives the rounded total rather than a sum of
        // rounded parts. Each row spans its whole month, from the first day to the last.
        c.DataInicial = PrimeiroDia(c.DataInicial);
        c.DataFinal = Nutil::EndOfTheMonth(c.DataInicial);
        c.QuotaMensal = Nutil::RoundValor(c.QuotaMensal, 2);
        c.CreditoPIS = Nutil::RoundValor(c.CreditoPIS, 2);
        c.CreditoCOFINS = Nutil::RoundValor(c.CreditoCOFINS, 2);
        lista.push_back(c);
    }
    return lista;
}

std::vector<TCreditoDaconPeriodo> TVexaServicosDACON::CreditosDaconPeriodo(
    const QString &empresas, const QString &estabs, const QDate &data, const QString &contas,
    const QString &tiposCredito, const QString &bens, const QString &cstPis, const QString &cstCofins,
    bool incluirSemParcela)
{
    using Nutilinclusao::FilterInterval;
    const QDate mes = PrimeiroDia(data), fimMes = Nutil::EndOfTheMonth(mes);
    // With incluirSemParcela, a rule with no instalment in the month is still listed, with null
    // instalment columns.
    const QString juncao = incluirSemParcela ? QStringLiteral("left join") : QStringLiteral("join");
    QString sql = QStringLiteral(
        "select B.CODIGOEMPRESA, C.CODIGOESTAB, B.CODIGOBEM, B.NUMEROBEM, B.ADICAO, B.DESCRISAO, B.DATAAQUISICAO, "
        "B.VALOR, R.SEQ, R.TIPODACONCREDITO, R.BASECALCULO, C.QUOTAMENSAL, C.VALORPIS, C.VALORCOFINS, "
        "C.CDSITUATRIBUTPIS, C.CDSITUATRIBUTCOFINS, "
        "(select sum(X.QUOTAMENSAL) from PATCREDITODACON X where X.CODIGOBEM = R.CODIGOBEM and X.SEQ = R.SEQ "
        "and X.PERIODO <= :MES), "
        "(select count(distinct X.PARCELA) from PATCREDITODACON X where X.CODIGOBEM = R.CODIGOBEM and X.SEQ = R.SEQ "
        "and X.PERIODO <= :MES), "
        "(select max(A.CONTACTB) from PATBEMCONTACONTABIL A where A.CODIGOBEM = R.CODIGOBEM "
        "and (C.CODIGOESTAB is null or A.CODIGOESTAB = C.CODIGOESTAB) and A.DATAINICIAL <= :FIM "
        "and (A.DATAFINAL is null or A.DATAFINAL >= :MES)) "
        "from PATCFGDACON R join PATBEM B on B.CODIGOBEM = R.CODIGOBEM "
        "%1 PATCREDITODACON C on C.CODIGOBEM = R.CODIGOBEM and C.SEQ = R.SEQ and C.PERIODO = :MES "
        "where R.TIPODACONCREDITO between 2 and 9")
                      .arg(juncao);
    // Only rules of credit types 2 to 9 are listed. These filters apply to the rule and the asset
    // whichever join is used.
    sql += FilterInterval(QStringLiteral("B.CODIGOEMPRESA"), empresas.trimmed());
    sql += FilterInterval(QStringLiteral("R.TIPODACONCREDITO"), tiposCredito.trimmed());
    sql += FilterInterval(QStringLiteral("R.CODIGOBEM"), bens.trimmed());
    // An empty COFINS filter falls back to the PIS filter.
    const QString cofins = cstCofins.trimmed().isEmpty() ? cstPis : cstCofins;
    // Without rule-only rows, the branch and CST filters apply to the instalment. With them, the
    // CSTs come from the rule and the branch filter is not applied.
    if (!incluirSemParcela) {
        sql += FilterInterval(QStringLiteral("C.CODIGOESTAB"), estabs.trimmed());
        sql += FilterInterval(QStringLiteral("C.CDSITUATRIBUTPIS"), cstPis.trimmed());
        sql += FilterInterval(QStringLiteral("C.CDSITUATRIBUTCOFINS"), cofins.trimmed());
    } else {
        sql += FilterInterval(QStringLiteral("R.CDSITUATRIBUTPIS"), cstPis.trimmed());
        sql += FilterInterval(QStringLiteral("R.CDSITUATRIBUTCOFINS"), cofins.trimmed());
    }
    sql += QStringLiteral(" order by B.CODIGOEMPRESA, B.CODIGOBEM, R.SEQ, C.CODIGOESTAB");
    std::vector<TCreditoDaconPeriodo> lista;
    // Only two values are bound, :MES then :FIM, although :MES appears several times in the text.
    for (const QVariantList &l : Nutildb::ConsultarSQL(sql, {mes, fimMes}).Linhas) {
        TCreditoDaconPeriodo c;
        c.CodigoEmpresa = int(Inteiro(l[0]));
        c.CodigoEstab = int(Inteiro(l[1]));
        c.CodigoBem = Inteiro(l[2]);
        c.NumeroBem = Inteiro(l[3]);
        c.Adicao = int(Inteiro(l[4]));
        c.Descricao = l[5].toString();
        c.DataAquisicao = Data(l[6]);
        c.ValorBem = Numero(l[7]);
        c.Seq = int(Inteiro(l[8]));
        c.TipoDaconCredito = int(Inteiro(l[9]));
        c.BaseCalculo = Numero(l[10]);
        // A depreciation or amortization rule with a zero base takes the asset's value as its
        // base.
        if (c.BaseCalculo == 0 && (c.TipoDaconCredito == tcdDepreciacao || c.TipoDaconCredito == tcdAmortizacao))
            c.BaseCalculo = c.ValorBem;
        c.QuotaMensal = Numero(l[11]);
        c.CreditoPIS = Numero(l[12]);
        c.CreditoCOFINS = Numero(l[13]);
        c.CstPis = int(Inteiro(l[14]));
        c.CstCofins = int(Inteiro(l[15]));
        // The total and the count cover the rule's instalments up to and including the month, over
        // all branches.
        c.TotalApropriado = Nutil::RoundValor(Numero(l[16]), 2);
        c.ParcelasApropriadas = int(Inteiro(l[17]));
        // The account is the highest one among the allocations in force during the month, limited
        // to the instalment's branch when there is one.
        c.ContaCtb = Inteiro(l[18]);
        // The account filter runs in code after the query, because the account comes from a
        // subquery. An empty filter keeps every row.
        if (!contas.trimmed().isEmpty() && !Nutilinclusao::CheckInInclusion(c.ContaCtb, contas))
            continue;
        lista.push_back(c);
    }
    return lista;
}
