#pragma once
// Small reads and writes on the connection of the session. Table, columns,
// condition and order are SQL text written by the program; values enter them
// only through the literal helpers (NutilSQL.h) or FilterInterval.

#include <QString>
#include <QVariant>
#include <optional>

class TnDMSQLDataSet {
public:
    // "select <columns> from <table> [where <condition>] [order by <order>] LIMIT 1":
    // the first column of the first row, null without a row.
    static QVariant PegarValorCampo(const QString &tabela, const QString &colunas, const QString &condicao,
                                    const QString &ordem = QString());
    // Every column of the first row; no value without a row.
    static std::optional<QVariantList> PegarValoresCampos(const QString &tabela, const QString &colunas,
                                                          const QString &condicao, const QString &ordem = QString());
    // True when a row meets the condition.
    static bool PegarTemRegistro(const QString &tabela, const QString &colunaChave, const QString &condicao);
    static bool PegarTemRegistro(const QString &tabela, const QString &condicao);
    // "update <table> set <column> = <literal> [where <condition>]": the rows changed.
    static qint64 UpDateValorCampo(const QString &tabela, const QString &coluna, const QString &valorLiteral,
                                   const QString &condicao);
    // coalesce(max(column), 0) + passo under the condition, read in the caller's
    // transaction. On PostgreSQL a transaction-scoped advisory lock keyed on
    // "TABLE.COLUMN" comes first, so that two sessions never read the same value.
    // limite > 0: EnErro("Limite de códigos atingido") when the result exceeds it.
    static qint64 PegarProximoCodigo(const QString &tabela, const QString &coluna, const QString &condicao,
                                     qint64 limite = 0, qint64 passo = 1);
    // The same (step 1, no limit) with a condition of ":NAME" parameters and
    // their values, in the order the names first appear: the statements are
    // kept prepared on the connection, for writers that take codes run after run.
    static qint64 ProximoCodigo(const QString &tabela, const QString &coluna, const QString &condicao,
                                const QVariantList &valores);
    // The advisory lock key of a table column (a 64-bit hash of "TABLE.COLUMN").
    static qint64 ChaveBloqueio(const QString &tabela, const QString &coluna);
};
