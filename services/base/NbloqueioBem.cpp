/*
 * Serializes changes to assets, items, charges and asset numbering between PostgreSQL sessions; on
 * SQLite it only checks that a transaction is open. Each locking function needs an open
 * transaction. Those that lock rows first take the company's charge advisory lock, then lock rows
 * in ascending code order, so sessions wait in one consistent order. A wait that ends with error
 * 55P03 becomes an EnErro naming what the other session is doing. TBensBloqueados scopes remember
 * the assets already locked on a connection, and a thread-local list remembers the companies whose
 * charge lock the current transaction holds.
 */
#include "NbloqueioBem.h"

#include "EnErro.h"
#include "EnErroBanco.h"
#include "NutilSQL.h"
#include "SqlExecucao.h"
#include "TnBulkInsert.h"
#include "TnDMConexao.h"
#include "TnDMSQLDataSet.h"

#include <algorithm>

namespace NbloqueioBem {

namespace {

// The newest TBensBloqueados scope, or null when none is open; each scope reaches the one before
// it through FAnterior.
TBensBloqueados *GBensBloqueados = nullptr;

// First key of the companies' charge locks (advisory locks of two keys: the
// second is the company).
constexpr int ChaveEncargos = 0x56584543;

// Joins the codes as SQL integer literals separated by commas, for an in (...) list; an empty
// vector gives an empty string, which callers avoid by returning early when there are no codes.
QString ListaCodigos(const std::vector<qint64> &codigos)
{
    QString lista;
    for (const qint64 codigo : codigos) {
        if (!lista.isEmpty())
            lista += QStringLiteral(", ");
        lista += Nutil::ValorParaSQL(QVariant(codigo), TTipoValorSQL::Inteiro);
    }
    return lista;
}

// The codes of a lock statement: listed in it, or, past a few hundred (a
// statement listing thousands of codes costs more to plan than to lock them),
// loaded into a temporary table of the session, emptied at each commit, and
// read from there.
QString CodigosDoBloqueio(TnDMConexao &conexao, const std::vector<qint64> &codigos)
{
    if (codigos.size() <= 500)
        return ListaCodigos(codigos);
    const QString tabela = QStringLiteral("TMPITENSBLOQUEADOS");
    conexao.Executar(QStringLiteral("create temporary table if not exists %1 (CODIGO bigint not null) on commit "
                                    "delete rows")
                         .arg(tabela));
    // On commit delete rows empties the table only at commit, so rows left by an earlier call in
    // the same transaction are removed before loading.
    conexao.Executar(QStringLiteral("delete from ") + tabela);
    TnBulkInsert carga(tabela, {QStringLiteral("CODIGO")}, &conexao);
    for (const qint64 codigo : codigos)
        carga.Adicionar({codigo});
    carga.Finalizar();
    // The caller puts this select inside in (...), so 600 codes become one statement that reads
    // the table instead of 600 literals.
    return QStringLiteral("select CODIGO from ") + tabela;
}

// Tells a lock wait that ran out apart from other database errors, which callers rethrow
// unchanged.
bool EsperaEsgotada(const EnErroBanco &e)
{
    return e.CodigoNativo() == QLatin1String("55P03");   // lock_not_available
}

// The companies whose charge lock the thread's last transaction holds: taking
// it again in that transaction asks the server nothing.
struct TEncargosBloqueados {
    quint64 Transacao = 0;
    std::vector<int> Empresas;
};
thread_local TEncargosBloqueados GEncargosBloqueados;

// The companies whose charge lock the connection's current transaction holds.
std::vector<int> &EncargosTomados(const TnDMConexao &conexao)
{
    TEncargosBloqueados &tomados = GEncargosBloqueados;
    const quint64 transacao = conexao.IdentidadeTransacao();
    // Transaction advisory locks end with their transaction, so a different identity means the
    // list is stale: company 1 recorded in one transaction is dropped when the next transaction
    // asks, and the server is asked again.
    if (tomados.Transacao != transacao) {
        tomados.Transacao = transacao;
        tomados.Empresas.clear();
    }
    return tomados.Empresas;
}

bool EncargosJaTomados(const TnDMConexao &conexao, int codigoEmpresa)
{
    const std::vector<int> &empresas = EncargosTomados(conexao);
    return std::find(empresas.begin(), empresas.end(), codigoEmpresa) != empresas.end();
}

// The company's charge lock on PostgreSQL; a wait that ends raises EnErroBanco.
void TomarBloqueioEncargos(TnDMConexao &conexao, int codigoEmpresa)
{
    if (EncargosJaTomados(conexao, codigoEmpresa))
        return;
    SqlExecucao::ComandoGuardado(conexao, QStringLiteral("select pg_advisory_xact_lock(:K, :E)"))
        ->Consultar({ChaveEncargos, codigoEmpresa});
    // A company is recorded only after pg_advisory_xact_lock returns, so a lock that timed out is
    // never treated as held.
    EncargosTomados(conexao).push_back(codigoEmpresa);
}

QString MensagemEsperaEsgotada(const TnDMConexao &conexao, const QString &oQue)
{
    // EsperaBloqueio is shown in seconds; oQue completes the sentence, e.g. "alterando os bens de
    // 3 a 9".
    return QStringLiteral("Tempo de espera esgotado (%1 s): outra sessão está %2.").arg(conexao.EsperaBloqueio()).arg(oQue);
}

// Declared here so the public numbering functions below can call it; it is defined further down in
// this anonymous namespace.
void BloquearNumeracao(TnDMConexao &conexao, int codigoEmpresa, bool codigosItens);

} // namespace

TBensBloqueados::TBensBloqueados(TnDMConexao &conexao, const std::vector<qint64> &codigos)
    : FConexao(&conexao), FAnterior(GBensBloqueados)
{
    // Locks before registering, so this scope's own codes are not mistaken for already locked
    // ones; if BloquearBens throws, the scope is never registered.
    BloquearBens(conexao, codigos);
    FBens.insert(codigos.begin(), codigos.end());
    GBensBloqueados = this;
}

TBensBloqueados::~TBensBloqueados()
{
    // Scopes must end in reverse order of creation. Ending one only removes its registry entry:
    // row and advisory locks stay until the transaction ends.
    GBensBloqueados = FAnterior;
}

bool TBensBloqueados::Contem(const TnDMConexao &conexao, qint64 codigo) const
{
    // A code counts as locked only on the connection that locked it; the search covers this scope
    // and then each earlier one.
    return (&conexao == FConexao && FBens.count(codigo) > 0) || (FAnterior && FAnterior->Contem(conexao, codigo));
}

void BloquearBens(TnDMConexao &conexao, const qint64 *codigos, int n)
{
    // The transaction check comes before the SQLite test, so the call fails without a transaction
    // on either database.
    if (!conexao.EmTransacao())
        throw EnErro(QStringLiteral("Os bens só podem ser bloqueados dentro de uma transação."));
    if (n <= 0 || conexao.Dialeto().EhSQLite())
        return;
    std::vector<qint64> ordenados;
    // Codes that an open scope already locked on this connection are dropped, so a nested call may
    // lock nothing more.
    for (const qint64 *c = codigos; c != codigos + n; ++c)
        if (!GBensBloqueados || !GBensBloqueados->Contem(conexao, *c))
            ordenados.push_back(*c);
    if (ordenados.empty())
        return;
    std::sort(ordenados.begin(), ordenados.end());
    ordenados.erase(std::unique(ordenados.begin(), ordenados.end()), ordenados.end());
    // Built before the locks so the timeout message can name the range: codes {9, 3, 3, 5} become
    // {3, 5, 9} and read "alterando os bens de 3 a 9".
    const QString bens = ordenados.size() == 1 ? QStringLiteral("alterando o bem %1").arg(ordenados.front())
                                               : QStringLiteral("alterando os bens de %1 a %2")
                                                     .arg(ordenados.front())
                                                     .arg(ordenados.back());
    // Both statements share one try, so a timeout on the companies' charge locks or on the rows
    // gets the same message.
    try {
        // Whoever changes an asset's derived rows holds its company's charge lock.
        BloquearEncargosDosBens(conexao, ordenados);
        // The rows are locked as the sorted result is produced: in code order.
        SqlExecucao::TComando(conexao, QStringLiteral("select CODIGOBEM from PATBEM where CODIGOBEM in (")
                                           + ListaCodigos(ordenados) + QStringLiteral(") order by CODIGOBEM for update"))
            .Consultar({});
    } catch (const EnErroBanco &e) {
        if (!EsperaEsgotada(e))
            throw;
        throw EnErro(MensagemEsperaEsgotada(conexao, bens));
    }
}

void BloquearBens(TnDMConexao &conexao, const std::vector<qint64> &codigos)
{
    BloquearBens(conexao, codigos.data(), int(codigos.size()));
}

void BloquearItens(TnDMConexao &conexao, int codigoEmpresa, const std::vector<qint64> &codigos)
{
    if (!conexao.EmTransacao())
        throw EnErro(QStringLiteral("Os itens só podem ser bloqueados dentro de uma transação."));
    if (codigos.empty() || conexao.Dialeto().EhSQLite())
        return;
    // Unlike BloquearBens, items already locked are not filtered out; sorting and then removing
    // duplicates leaves each code once.
    std::vector<qint64> ordenados(codigos);
    std::sort(ordenados.begin(), ordenados.end());
    ordenados.erase(std::unique(ordenados.begin(), ordenados.end()), ordenados.end());
    // One item (the usual movement): a statement kept on the connection.
    if (ordenados.size() == 1) {
        // Only the lock matters here; the selected code is discarded.
        LerItemBloqueado(conexao, codigoEmpresa, ordenados.front(), QStringLiteral("CODIGOPATRIMONIOOBJCTB"));
        return;
    }
    const QString itens =
        QStringLiteral("alterando os itens de %1 a %2").arg(ordenados.front()).arg(ordenados.back());
    try {
        // The charge lock comes before the rows, the same order BloquearBens and BloquearNumeracao
        // use.
        BloquearEncargosEmpresa(conexao, codigoEmpresa);
        SqlExecucao::TComando(conexao, QStringLiteral("select CODIGOPATRIMONIOOBJCTB from PATRIMONIOOBJCTB where "
                                                      "CODIGOEMPRESA = :E and CODIGOPATRIMONIOOBJCTB in (")
                                           + CodigosDoBloqueio(conexao, ordenados)
                                           + QStringLiteral(") order by CODIGOPATRIMONIOOBJCTB for update"))
            .Consultar({codigoEmpresa});
    } catch (const EnErroBanco &e) {
        if (!EsperaEsgotada(e))
            throw;
        throw EnErro(MensagemEsperaEsgotada(conexao, itens));
    }
}

TResultadoSQL LerItemBloqueado(TnDMConexao &conexao, int codigoEmpresa, qint64 codigo, const QString &colunas)
{
    if (!conexao.EmTransacao())
        throw EnErro(QStringLiteral("Os itens só podem ser bloqueados dentro de uma transação."));
    const QString item = QStringLiteral(" from PATRIMONIOOBJCTB where CODIGOEMPRESA = :E and CODIGOPATRIMONIOOBJCTB = :I");
    // SQLite takes no lock: the row is only read, and still only inside a transaction.
    if (conexao.Dialeto().EhSQLite())
        return SqlExecucao::ComandoGuardado(conexao, QStringLiteral("select ") + colunas + item)
            ->Consultar({codigoEmpresa, codigo});
    // Decided once before the try, so the timeout message below matches the statement that was
    // actually sent.
    const bool comEncargos = !EncargosJaTomados(conexao, codigoEmpresa);
    try {
        if (!comEncargos)
            return SqlExecucao::ComandoGuardado(conexao, QStringLiteral("select ") + colunas + item
                                                             + QStringLiteral(" for update"))
                ->Consultar({codigoEmpresa, codigo});
        // The charge lock taken by the same statement, before the row's: the
        // scan evaluates the select list, then the row is locked.
        TResultadoSQL r = SqlExecucao::ComandoGuardado(conexao, QStringLiteral("select pg_advisory_xact_lock(:K, :E), ")
                                                                    + colunas + item + QStringLiteral(" for update"))
                              ->Consultar({ChaveEncargos, codigoEmpresa, codigo});
        // No matching row means the select list was never evaluated, so the advisory lock was not
        // taken; it is taken separately and an empty result is returned.
        if (r.Linhas.isEmpty()) {
            TomarBloqueioEncargos(conexao, codigoEmpresa);
            return {};
        }
        // Recorded only now that a row came back, which shows the lock in the select list was
        // taken.
        EncargosTomados(conexao).push_back(codigoEmpresa);
        // The lock function's leading column is removed from the names and from every row, so the
        // caller sees only the columns it asked for.
        r.Colunas.removeFirst();
        for (QVariantList &l : r.Linhas)
            l.removeFirst();
        return r;
    } catch (const EnErroBanco &e) {
        if (!EsperaEsgotada(e))
            throw;
        // One wait for both locks: either may have been the one waited for.
        throw EnErro(MensagemEsperaEsgotada(
            conexao, comEncargos ? QStringLiteral("gravando ou contabilizando encargos da empresa %1 ou alterando o item %2")
                              .arg(codigoEmpresa)
                              .arg(codigo)
                        : QStringLiteral("alterando o item %1").arg(codigo)));
    }
}

void BloquearNumeracaoBens(TnDMConexao &conexao, int codigoEmpresa)
{
    BloquearNumeracao(conexao, codigoEmpresa, false);
}

void BloquearNumeracaoItens(TnDMConexao &conexao, int codigoEmpresa)
{
    BloquearNumeracao(conexao, codigoEmpresa, true);
}

namespace {

void BloquearNumeracao(TnDMConexao &conexao, int codigoEmpresa, bool codigosItens)
{
    if (!conexao.EmTransacao())
        throw EnErro(QStringLiteral("A numeração dos bens só pode ser bloqueada dentro de uma transação."));
    const QString linha = QStringLiteral("select CODIGOEMPRESA from CFGEMPRESAPAT where CODIGOEMPRESA = :E");
    const bool sqlite = conexao.Dialeto().EhSQLite();
    TResultadoSQL linhas;
    try {
        // The charges before the numbering, as every writer of charges takes them.
        if (sqlite)
            linhas = SqlExecucao::ComandoGuardado(conexao, linha)->Consultar({codigoEmpresa});
        else {
            TomarBloqueioEncargos(conexao, codigoEmpresa);
            // The item codes' lock evaluated above the locked row: after it.
            linhas = codigosItens
                         ? SqlExecucao::ComandoGuardado(conexao, QStringLiteral("select pg_advisory_xact_lock(:K) from (")
                                                                     + linha + QStringLiteral(" for update) N"))
                               ->Consultar({TnDMSQLDataSet::ChaveBloqueio(QStringLiteral("PATRIMONIOOBJCTB"),
                                                                          QStringLiteral("CODIGOPATRIMONIOOBJCTB")),
                                            codigoEmpresa})
                         : SqlExecucao::ComandoGuardado(conexao, linha + QStringLiteral(" for update"))
                               ->Consultar({codigoEmpresa});
        }
    } catch (const EnErroBanco &e) {
        if (!EsperaEsgotada(e))
            throw;
        throw EnErro(MensagemEsperaEsgotada(conexao, QStringLiteral("numerando bens da empresa %1").arg(codigoEmpresa)));
    }
    // An empty result means CFGEMPRESAPAT has no row for the company; for item numbering on
    // PostgreSQL, the outer advisory lock was then not evaluated either.
    if (linhas.Linhas.isEmpty())
        throw EnErro(QStringLiteral("A empresa %1 não possui configuração do patrimônio.").arg(codigoEmpresa));
}

} // namespace

// The company-level way to take the charge lock, turning its timeout into an EnErro; repeated
// calls in one transaction ask the server only once.
void BloquearEncargosEmpresa(TnDMConexao &conexao, int codigoEmpresa)
{
    if (!conexao.EmTransacao())
        throw EnErro(QStringLiteral("Os encargos da empresa só podem ser bloqueados dentro de uma transação."));
    if (conexao.Dialeto().EhSQLite())
        return;
    try {
        TomarBloqueioEncargos(conexao, codigoEmpresa);
    } catch (const EnErroBanco &e) {
        if (!EsperaEsgotada(e))
            throw;
        throw EnErro(MensagemEsperaEsgotada(conexao, QStringLiteral("gravando ou contabilizando encargos da empresa %1").arg(codigoEmpresa)));
    }
}

// Takes the charge lock of every company that owns one of the assets, with ChaveEncargos formatted
// into the text; codes of assets that do not exist add no company. A timeout is not translated
// here, so callers such as BloquearBens catch it.
void BloquearEncargosDosBens(TnDMConexao &conexao, const std::vector<qint64> &codigos)
{
    if (!conexao.EmTransacao())
        throw EnErro(QStringLiteral("Os encargos da empresa só podem ser bloqueados dentro de uma transação."));
    if (codigos.empty() || conexao.Dialeto().EhSQLite())
        return;
    // The companies in code order: the subquery's order is the order of the locks.
    SqlExecucao::TComando(conexao, QStringLiteral("select pg_advisory_xact_lock(%1, E.CODIGOEMPRESA) from (select "
                                                  "distinct CODIGOEMPRESA from PATBEM where CODIGOBEM in (%2) order by "
                                                  "CODIGOEMPRESA) E")
                                       .arg(ChaveEncargos)
                                       .arg(ListaCodigos(codigos)))
        .Consultar({});
}

} // namespace NbloqueioBem
