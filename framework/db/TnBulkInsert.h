#pragma once
// Set-wise writing of many rows into one table: COPY through the PostgreSQL
// driver's native connection, one prepared insert reused on SQLite. Rows are
// kept in memory and written in batches (at Descarregar, Finalizar or when the
// batch is full), inside the caller's transaction; outside any bracket each
// batch gets one of its own. Between batches the connection is free for other
// statements; rows still held are not visible to them until Descarregar.
// Values: one per column, each kept by its kind (TValorSQL: integers, reals,
// dates, date-times, texts, null) and written from it, with no variant made per
// value; a variant is taken as bound parameters take it.
//
//   TnBulkInsert b("PATENCARGO", {"CODIGOBEM", "DATAINICIAL", "VALOR"});
//   for (...) b.Adicionar({codigo, data, valor});
//   b.Finalizar();
//
// Destroying it without Finalizar discards the rows still held (an error path).

#include "TValorSQL.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <vector>

class TnDMConexao;

namespace Nutildb {
// The next `quantidade` values of a generator, taken in one statement: the keys
// of rows about to be bulk-inserted.
std::vector<qint64> ReservarSequence(const QString &gerador, int quantidade);
} // namespace Nutildb

class TnBulkInsert {
public:
    // Table and column names must be plain names; raises EnErro otherwise.
    TnBulkInsert(const QString &tabela, const QStringList &colunas, TnDMConexao *conexao = nullptr,
                 int linhasPorLote = 20000);
    TnBulkInsert(const TnBulkInsert &) = delete;
    TnBulkInsert &operator=(const TnBulkInsert &) = delete;
    ~TnBulkInsert();

    void Adicionar(std::initializer_list<TValorSQL> linha);
    void Adicionar(const QVariantList &linha);
    // Writes the rows held so far.
    void Descarregar();
    // Writes the rest; the rows written in all.
    qint64 Finalizar();
    qint64 LinhasGravadas() const { return FGravadas; }

private:
    struct TDados;
    std::unique_ptr<TDados> d;
    qint64 FGravadas = 0;
    void ConferirLinha(qsizetype valores);
    void LinhaAdicionada();
    void GravarPostgreSQL();
    void GravarSQLite();
};
