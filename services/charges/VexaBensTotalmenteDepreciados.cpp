// The assets whose book ended in a period. One statement gives the candidates:
// the assets whose last month charge in the book falls within the period, with
// the allocation of that charge; the engine's summaries of those assets, read a
// lot at a time, keep those whose book reached its base by then.

#include "Abort.h"
#include "Nutilinclusao.h"
#include "TLeitorSQL.h"
#include "TVexaMotorEncargos.h"
#include "TVexaRegeradorEncargos.h"
#include "TVexaServicos.h"

#include <QHash>

namespace
{

// Works in two passes. The SQL finds each asset whose latest type-1 charge of this book falls
// between the dates, with that row's branch, account and descriptions. The engine's summaries then
// keep only those assets whose depreciation end, computed up to dataFinal, is valid and not before
// dataInicial, and each kept asset gets its book base as Valor.
std::vector<TBemTotalmenteDepreciado> ListaPorLivro(TLivroEncargo livro, const QDate &dataInicial,
                                                    const QDate &dataFinal, const QString &empresa,
                                                    const QString &estab, const QString &conta)
{
    QString filtroEmpresa;
    try {
        // The same company filter goes into both the inner grouping and the outer rows, so the
        // last month is sought only among the company's rows.
        filtroEmpresa = Nutilinclusao::FilterInterval(QStringLiteral("E.CODIGOEMPRESA"), empresa.trimmed());
    } catch (...) {
        // Not a company code: nothing of any company.
        (void)TextoDoErro();
        return {};
    }
    // Fiscal book: TIPODEPRECIACAO 1 with configuration 1. Corporate book: any other depreciation
    // type with configuration 1. Any other book (fair value here): other depreciation types with
    // configuration 2.
    const QString condicaoLivro =
        livro == leFiscal        ? QStringLiteral(" and E.TIPODEPRECIACAO = 1 and E.TIPOCONFIGURACAO = 1")
        : livro == leSocietario ? QStringLiteral(" and E.TIPODEPRECIACAO <> 1 and E.TIPOCONFIGURACAO = 1")
                                : QStringLiteral(" and E.TIPODEPRECIACAO <> 1 and E.TIPOCONFIGURACAO = 2");
    // The latest row of the last month wins when several allocations share it.
    const QString sql =
        QStringLiteral("select E.CODIGOBEM, E.CODIGOESTAB, E.CONTACTB, E.DATAFINAL, P.DATAAQUISICAO, P.DESCRISAO, "
                       "PE.DESCRCONTA from PATENCCONTACONTABIL E join (select E.CODIGOBEM, max(E.DATAFINAL) as FIM "
                       "from PATENCCONTACONTABIL E where E.TIPOENCARGO = 1")
        + condicaoLivro + filtroEmpresa
        + QStringLiteral(" group by E.CODIGOBEM having max(E.DATAFINAL) between :pDataInicial and :pDataFinal) U "
                         "on U.CODIGOBEM = E.CODIGOBEM and U.FIM = E.DATAFINAL join PATBEM P on P.CODIGOBEM = "
                         "E.CODIGOBEM left join PLANOESPEC PE on PE.CODIGOEMPRESA = E.CODIGOEMPRESA and PE.CONTACTB = "
                         "E.CONTACTB where E.TIPOENCARGO = 1")
        + condicaoLivro + filtroEmpresa
        + Nutilinclusao::FilterInterval(QStringLiteral("E.CODIGOESTAB"), estab.trimmed())
        + Nutilinclusao::FilterInterval(QStringLiteral("E.CONTACTB"), conta.trimmed())
        + QStringLiteral(" order by E.CODIGOBEM, E.CODIGOENCCONTACONTABIL desc");
    std::vector<TBemTotalmenteDepreciado> candidatos;
    // Rows come ordered by asset, then by charge row code descending, so the first row read for an
    // asset is its highest-coded row of the last month; the asset's later rows are skipped.
    for (TLeitorSQL l(sql, QVariantList{dataInicial, dataFinal}); l.Proxima();) {
        const qint64 bem = l.Inteiro(0);
        if (!candidatos.empty() && candidatos.back().CodigoBem == bem)
            continue;
        candidatos.push_back({.CodigoEstab = int(l.Inteiro(1)),
                              .CodigoBem = bem,
                              .ContaCtb = l.Inteiro(2),
                              .DataAquisicao = l.Data(4),
                              .DataFinal = l.Data(3),
                              .DescrConta = l.Texto(6),
                              .Descrisao = l.Texto(5)});
    }
    // With no candidate the engine is not asked at all.
    if (candidatos.empty())
        return {};
    QHash<qint64, double> bases;
    std::vector<qint64> codigos;
    codigos.reserve(candidatos.size());
    for (const TBemTotalmenteDepreciado &c : candidatos)
        codigos.push_back(c.CodigoBem);
    // The callback receives an asset code and its charge output. Only this book's situation at
    // dataFinal is examined, with an empty summary as the second argument.
    TVexaRegeradorEncargos(nullptr).Resumir(codigos, [&](qint64 bem, const TSaidaEncargos &saida) {
        const QDate fim =
            VexaEncargos::CalcularSituacaoDepreciacao(saida.Livros[livro], TResumoLivroEncargo(), dataFinal)
                .DataFinalDeprFiscal;
        // An end before dataInicial means the book was already done before the period, so the
        // asset is left out even though its last charge falls in the period.
        if (fim.isValid() && fim >= dataInicial)
            bases.insert(bem, saida.Livros[livro].Base);
    });
    // Candidate order is kept; assets the callback never inserted into bases are dropped.
    std::vector<TBemTotalmenteDepreciado> lista;
    for (TBemTotalmenteDepreciado &c : candidatos)
        if (const auto it = bases.constFind(c.CodigoBem); it != bases.constEnd()) {
            c.Valor = *it;
            lista.push_back(std::move(c));
        }
    return lista;
}

} // namespace

// The three public lists differ only in the book they pass on.
std::vector<TBemTotalmenteDepreciado> TVexaServicos::ListaBensTotalmenteDepreciadosFiscal(
    const QDate &dataInicial, const QDate &dataFinal, const QString &empresa, const QString &estab,
    const QString &conta)
{
    return ListaPorLivro(leFiscal, dataInicial, dataFinal, empresa, estab, conta);
}

std::vector<TBemTotalmenteDepreciado> TVexaServicos::ListaBensTotalmenteDepreciadosSocietario(
    const QDate &dataInicial, const QDate &dataFinal, const QString &empresa, const QString &estab,
    const QString &conta)
{
    return ListaPorLivro(leSocietario, dataInicial, dataFinal, empresa, estab, conta);
}

std::vector<TBemTotalmenteDepreciado> TVexaServicos::ListaBensTotalmenteDepreciadosJusto(
    const QDate &dataInicial, const QDate &dataFinal, const QString &empresa, const QString &estab,
    const QString &conta)
{
    return ListaPorLivro(leValorJusto, dataInicial, dataFinal, empresa, estab, conta);
}
