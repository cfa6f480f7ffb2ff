#pragma once
// Builds "insert the rows of a select into a table; a row whose key exists is
// updated (or kept)" for either engine:
//   INSERT INTO t AS alias (cols) SELECT ... FROM (<select>) src WHERE true
//   ON CONFLICT (<primary key of t>) DO UPDATE SET ... | DO NOTHING
// The update list is the upsert form ("C = EXCLUDED.C, ..."); when only the merge
// form is given ("C = SRC.C, ..."), the source alias is read as EXCLUDED.

#include <QString>

class TMergeUpsert {
public:
    // Target table and alias, its column list, the source select and, optionally,
    // the source alias, the match condition (the conflict target is the key of the
    // table; the condition is accepted and not used) and the values inserted
    // (expressions on the source alias; the column list when empty).
    TMergeUpsert &getComum(const QString &tabela, const QString &apelido, const QString &colunas,
                           const QString &select, const QString &apelidoOrigem = QString(),
                           const QString &condicao = QString(), const QString &valores = QString());
    TMergeUpsert &getMerge(const QString &atualizacao);
    TMergeUpsert &getUpsert(const QString &atualizacao, const QString &restricao = QString());
    // The statement; reads the table's key from the connection of the session.
    QString toSQL() const;

private:
    QString FTabela, FApelido, FColunas, FSelect, FApelidoOrigem, FValores, FMerge, FUpsert;
};
