/*
 * Builds one-row selects, a single-column update and next-code reads as SQL text, and runs them
 * through Nutildb on the session connection from nDMConexao(). The private Select helper assembles
 * every read and ends it with the dialect's row limit, so each query fetches at most one row. The
 * two code generators read coalesce(max(column), 0) and add a step. On PostgreSQL they first take
 * an advisory lock keyed by ChaveBloqueio, and that lock lasts until the caller's transaction
 * ends. Table, column, condition and order are pasted in as given, so callers must pass finished
 * SQL fragments.
 */
#include "TnDMSQLDataSet.h"
#include "EnErro.h"
#include "Nutildb.h"
#include "TnDMConexao.h"

namespace {

// A condition or order made only of spaces counts as absent, so no empty "where" or "order by"
// clause is emitted.
QString Select(const QString &tabela, const QString &colunas, const QString &condicao, const QString &ordem)
{
    QString sql = QStringLiteral("select ") + colunas + QStringLiteral(" from ") + tabela;
    if (!condicao.trimmed().isEmpty())
        sql += QStringLiteral(" where ") + condicao;
    if (!ordem.trimmed().isEmpty())
        sql += QStringLiteral(" order by ") + ordem;
    // The limit clause comes from the session's dialect, so the same text works on SQLite and
    // PostgreSQL; nDMConexao() raises EnErro when no connection is current.
    return sql + QLatin1Char(' ') + nDMConexao().Dialeto().Limite(1);
}

} // namespace

QVariant TnDMSQLDataSet::PegarValorCampo(const QString &tabela, const QString &colunas, const QString &condicao,
                                         const QString &ordem)
{
    const TResultadoSQL r = Nutildb::ConsultarSQL(Select(tabela, colunas, condicao, ordem));
    // A row whose first column is null and the absence of any row both give a null QVariant, so
    // callers cannot tell these two cases apart from the result.
    return r.Linhas.isEmpty() ? QVariant() : r.Linhas[0].value(0);
}

std::optional<QVariantList> TnDMSQLDataSet::PegarValoresCampos(const QString &tabela, const QString &colunas,
                                                               const QString &condicao, const QString &ordem)
{
    TResultadoSQL r = Nutildb::ConsultarSQL(Select(tabela, colunas, condicao, ordem));
    if (r.Linhas.isEmpty())
        return std::nullopt;
    // The whole first row is returned, one entry per selected column, in the order they were
    // listed.
    return r.Linhas[0];
}

bool TnDMSQLDataSet::PegarTemRegistro(const QString &tabela, const QString &colunaChave, const QString &condicao)
{
    return !Nutildb::ConsultarSQL(Select(tabela, colunaChave, condicao, QString())).Linhas.isEmpty();
}

bool TnDMSQLDataSet::PegarTemRegistro(const QString &tabela, const QString &condicao)
{
    // Selecting the constant 1 needs no column name and still yields one row per match; only the
    // presence of a row is tested.
    return PegarTemRegistro(tabela, QStringLiteral("1"), condicao);
}

qint64 TnDMSQLDataSet::UpDateValorCampo(const QString &tabela, const QString &coluna, const QString &valorLiteral,
                                        const QString &condicao)
{
    QString sql = QStringLiteral("update ") + tabela + QStringLiteral(" set ") + coluna + QStringLiteral(" = ")
                  + valorLiteral;
    // With an empty condition the update reaches every row of the table.
    if (!condicao.trimmed().isEmpty())
        sql += QStringLiteral(" where ") + condicao;
    return Nutildb::ExecutarSQLDireto(sql);
}

qint64 TnDMSQLDataSet::ChaveBloqueio(const QString &tabela, const QString &coluna)
{
    // FNV-1a, 64 bits.
    quint64 h = 14695981039346656037ull;
    // The key is taken from the trimmed, upper-cased UTF-8 text "TABLE.COLUMN", so "item.codigo"
    // and " ITEM.CODIGO" lock the same key.
    for (const char c : (tabela.trimmed() + QLatin1Char('.') + coluna.trimmed()).toUpper().toUtf8()) {
        h ^= quint8(c);
        h *= 1099511628211ull;
    }
    // The unsigned hash is reinterpreted bit for bit as a signed 64-bit value, which may be
    // negative, because the advisory lock takes a bigint.
    return qint64(h);
}

qint64 TnDMSQLDataSet::ProximoCodigo(const QString &tabela, const QString &coluna, const QString &condicao,
                                     const QVariantList &valores)
{
    // The advisory lock is held until the caller's transaction ends, so a second session asking
    // for the same table and column waits at this line until the first has committed its new row.
    if (nDMConexao().Dialeto().EhPostgreSQL())
        Nutildb::ConsultarSQL(QStringLiteral("SELECT pg_advisory_xact_lock(:CHAVE)"), {ChaveBloqueio(tabela, coluna)});
    // The condition is always appended after " where " and its ":NAME" parameters are bound from
    // valores. An aggregate always returns one row, so at(0).at(0) exists: an empty table gives 0
    // + 1 = 1, and a maximum of 41 gives 42.
    return Nutildb::ConsultarSQL(
               QStringLiteral("select coalesce(max(%1), 0) from %2 where ").arg(coluna, tabela) + condicao, valores)
               .Linhas.at(0)
               .at(0)
               .toLongLong() +
           1;
}

qint64 TnDMSQLDataSet::PegarProximoCodigo(const QString &tabela, const QString &coluna, const QString &condicao,
                                          qint64 limite, qint64 passo)
{
    TnDMConexao &c = nDMConexao();
    if (c.Dialeto().EhPostgreSQL())
        Nutildb::ConsultarSQL(QStringLiteral("SELECT pg_advisory_xact_lock(:CHAVE)"), {ChaveBloqueio(tabela, coluna)});
    QString sql = QStringLiteral("select coalesce(max(%1), 0) from %2").arg(coluna, tabela);
    if (!condicao.trimmed().isEmpty())
        sql += QStringLiteral(" where ") + condicao;
    // Example: a maximum of 41 with passo 10 gives 51. The coalesce makes an empty table start at
    // passo.
    const qint64 codigo = Nutildb::ConsultarSQL(sql).Linhas.at(0).at(0).toLongLong() + passo;
    // With limite 50, the code 51 from that example raises here. limite 0 or below disables the
    // check.
    if (limite > 0 && codigo > limite)
        throw EnErro(QStringLiteral("Limite de códigos atingido"));
    return codigo;
}
