/*
 * Assembles one INSERT ... SELECT ... ON CONFLICT statement for a table from pieces stored by
 * chained setters, each returning *this. getComum must be called before toSQL; getMerge and
 * getUpsert are optional, and when both are set the upsert list wins. The conflict target is not
 * stored: toSQL reads the table's primary key each time it runs.
 */
#include "TMergeUpsert.h"
#include "EnErro.h"
#include "Nutildb.h"

#include <QRegularExpression>

TMergeUpsert &TMergeUpsert::getComum(const QString &tabela, const QString &apelido, const QString &colunas,
                                     const QString &select, const QString &apelidoOrigem, const QString &,
                                     const QString &valores)
{
    FTabela = tabela.trimmed();
    FApelido = apelido.trimmed();
    FColunas = colunas.trimmed();
    FSelect = select;
    FApelidoOrigem = apelidoOrigem.trimmed();
    FValores = valores.trimmed();
    return *this;
}

TMergeUpsert &TMergeUpsert::getMerge(const QString &atualizacao)
{
    FMerge = atualizacao.trimmed();
    return *this;
}

TMergeUpsert &TMergeUpsert::getUpsert(const QString &atualizacao, const QString &)
{
    FUpsert = atualizacao.trimmed();
    return *this;
}

QString TMergeUpsert::toSQL() const
{
    const QStringList chave = Nutildb::ChavePrimaria(FTabela);
    if (chave.isEmpty())
        throw EnErro(QStringLiteral("Tabela sem chave primária: %1").arg(FTabela));
    const QString origem = FApelidoOrigem.isEmpty() ? QStringLiteral("ORI") : FApelidoOrigem;
    QString atualizacao = FUpsert;
    // Example: with the source alias SRC, "VALOR = src . VALOR" becomes "VALOR = EXCLUDED.VALOR";
    // the \b keeps "XSRC." unchanged.
    if (atualizacao.isEmpty() && !FMerge.isEmpty()) {
        atualizacao = FMerge;
        atualizacao.replace(QRegularExpression(QStringLiteral("\\b%1\\s*\\.").arg(QRegularExpression::escape(origem)),
                                               QRegularExpression::CaseInsensitiveOption),
                            QStringLiteral("EXCLUDED."));
    }
    QString sql = QStringLiteral("INSERT INTO ") + FTabela;
    if (!FApelido.isEmpty())
        sql += QStringLiteral(" AS ") + FApelido;
    // With no values list, the column list is also the select list, so the source must give
    // columns under the target's names.
    sql += QStringLiteral(" (") + FColunas + QStringLiteral(") SELECT ")
           + (FValores.isEmpty() ? FColunas : FValores) + QStringLiteral(" FROM (") + FSelect + QStringLiteral(") ")
           + origem + QStringLiteral(" WHERE true ON CONFLICT (") + chave.join(QStringLiteral(", "))
           + QStringLiteral(") ");
    // With no update list at all, rows whose key already exists are left as they are.
    sql += atualizacao.isEmpty() ? QStringLiteral("DO NOTHING") : QStringLiteral("DO UPDATE SET ") + atualizacao;
    return sql;
}
