/*
 * Gathers rows for one table in a flat buffer and writes them in batches. Each Adicionar checks
 * the row's width, grows the buffer and counts the row. When the count reaches the batch size,
 * Descarregar checks every value, opens a transaction if none is open, and hands the buffer to the
 * PostgreSQL COPY writer or the SQLite prepared-insert writer, chosen by dialect. After a
 * successful write the count moves into FGravadas and the buffer is emptied but keeps its
 * capacity. ReservarSequence draws a run of generator keys in one statement for such rows.
 */
#include "TnBulkInsert.h"
#include "EnErro.h"
#include "EnErroBanco.h"
#include "Nutildb.h"
#include "TLeitorSQL.h"
#include "TnDMConexao.h"

#include <QRegularExpression>

#include <libpq-fe.h>
#include <sqlite3.h>

// Private state behind d. Valores is row-major: flat index k belongs to row k / Colunas.size() and
// column k % Colunas.size().
struct TnBulkInsert::TDados {
    TnDMConexao *Conexao;
    QString Tabela;
    QStringList Colunas;
    // At least 1, because the constructor clamps it with qMax.
    int LinhasPorLote;
    // The rows held, one after another.
    std::vector<TValorSQL> Valores;
    // Rows in Valores not yet written; Descarregar resets it to 0 only after the write returns.
    int Linhas = 0;
};

namespace {

// Table and column names are pasted into SQL text rather than bound, so only identifier-shaped
// names pass: a letter or underscore, then letters, digits or underscores. "a b", "1x" or an empty
// name raise EnErro.
void ExigirNome(const QString &nome)
{
    static const QRegularExpression r(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!r.match(nome).hasMatch())
        throw EnErro(QStringLiteral("Nome inválido: %1").arg(nome));
}

// Runs the work of one batch inside a bracket when none is open.
template <typename F>
void EmTransacao(TnDMConexao &c, F &&trabalho)
{
    // Inside an open transaction the batch joins it, and a failure is left to the caller's own
    // rollback. Otherwise the batch gets its own StartTransaction/Commit pair, and any exception
    // rolls it back before propagating.
    if (c.EmTransacao()) {
        trabalho();
        return;
    }
    c.StartTransaction(1);
    try {
        trabalho();
    } catch (...) {
        c.RollBack(1);
        throw;
    }
    c.Commit(1);
}

} // namespace

// A null conexao falls back to nDMConexao(), which throws when no connection is current;
// linhasPorLote below 1 becomes 1. Names are trimmed before they are checked and stored, so "
// CODIGO " is kept as "CODIGO".
TnBulkInsert::TnBulkInsert(const QString &tabela, const QStringList &colunas, TnDMConexao *conexao, int linhasPorLote)
    : d(new TDados{conexao ? conexao : &nDMConexao(), tabela.trimmed(), {}, qMax(1, linhasPorLote), {}, 0})
{
    ExigirNome(d->Tabela);
    for (const QString &c : colunas) {
        ExigirNome(c.trimmed());
        d->Colunas.append(c.trimmed());
    }
    // An empty column list is refused here, so later code can take k % Colunas.size() without a
    // zero check.
    if (d->Colunas.isEmpty())
        throw EnErro(QStringLiteral("Inserção em massa sem colunas: %1").arg(tabela));
}

TnBulkInsert::~TnBulkInsert() = default;

void TnBulkInsert::LinhaAdicionada()
{
    // Flushes on the row that brings the count to LinhasPorLote: with 20000, the 20000th Adicionar
    // writes the batch before it returns.
    if (++d->Linhas >= d->LinhasPorLote)
        Descarregar();
}

// Runs before any value is appended, so a row of the wrong width raises EnErro and leaves Linhas
// and Valores unchanged.
void TnBulkInsert::ConferirLinha(qsizetype valores)
{
    if (valores != d->Colunas.size())
        throw EnErro(QStringLiteral("Número de valores (%1) diferente do número de colunas (%2) em %3")
                         .arg(valores).arg(d->Colunas.size()).arg(d->Tabela));
    // Room for a few rows at the first, for the whole batch (up to 20,000 rows)
    // once they are filled, kept from batch to batch: a buffer growing step by
    // step would move its values and touch fresh memory at each step (the pages
    // of the room no row reaches are never touched). A larger batch doubles the
    // room from there, never past the batch, so that all its moves together
    // come to fewer values than the batch holds, however many rows that is.
    const size_t n = d->Valores.size() + size_t(valores);
    const size_t capacidade = d->Valores.capacity();
    if (n > capacidade) {
        const size_t porLinha = size_t(valores);
        const size_t lote = size_t(d->LinhasPorLote) * porLinha;
        // Example with 3 columns and the default batch of 20000. The first reservation is 256
        // rows, or 768 values. At the next growth, 20000 * 3 = 60000 outranks qMin(60000, 1536),
        // so the buffer jumps straight to the whole batch.
        const size_t alvo = capacidade == 0
                                ? size_t(qMin(d->LinhasPorLote, 256)) * porLinha
                                : qMax(size_t(qMin(d->LinhasPorLote, 20000)) * porLinha, qMin(lote, 2 * capacidade));
        // qMax with n keeps the reservation at least as large as the values needed right now.
        d->Valores.reserve(qMax(n, alvo));
    }
}

void TnBulkInsert::Adicionar(std::initializer_list<TValorSQL> linha)
{
    ConferirLinha(qsizetype(linha.size()));
    d->Valores.insert(d->Valores.end(), linha);
    LinhaAdicionada();
}

void TnBulkInsert::Adicionar(const QVariantList &linha)
{
    ConferirLinha(linha.size());
    for (const QVariant &v : linha)
        d->Valores.emplace_back(v);
    LinhaAdicionada();
}

void TnBulkInsert::Descarregar()
{
    if (d->Linhas == 0)
        return;
    // A value the engines would not keep alike stops the batch before any of it is written.
    const size_t colunas = size_t(d->Colunas.size());
    // k % colunas gives the column of each flat index: with 3 columns, index 7 is row 2, column 1,
    // so Recusar gets that column's name.
    for (size_t k = 0; k < d->Valores.size(); ++k)
        if (!d->Valores[k].Aceito())
            d->Valores[k].Recusar(d->Colunas[qsizetype(k % colunas)]);
    // The writer is chosen per batch from the connection's dialect; both writers read d->Valores
    // as it stands.
    EmTransacao(*d->Conexao, [this] {
        if (d->Conexao->Dialeto().EhPostgreSQL())
            GravarPostgreSQL();
        else
            GravarSQLite();
    });
    // The counters and the buffer change only after the write returns. If it throws, the rows stay
    // held and Linhas keeps its value.
    FGravadas += d->Linhas;
    d->Linhas = 0;
    // clear keeps the capacity, so the next batch reuses the reserved memory.
    d->Valores.clear();
}

// Flushes what is left (nothing when Linhas is 0) and returns the total written by every batch of
// this object.
qint64 TnBulkInsert::Finalizar()
{
    Descarregar();
    return FGravadas;
}

// Streams the batch through COPY FROM STDIN in text format: values separated by tabs, rows ended
// by newlines, sent in chunks of about 1 MiB.
void TnBulkInsert::GravarPostgreSQL()
{
    auto *pg = static_cast<PGconn *>(d->Conexao->HandleNativo());
    const QString comando = QStringLiteral("COPY %1 (%2) FROM STDIN").arg(d->Tabela, d->Colunas.join(QStringLiteral(", ")));
    // Takes the result's message, or the connection's when that is empty, plus the SQLSTATE when
    // there is a result. It then frees all pending results and throws EnErroBanco with the COPY
    // text.
    auto falha = [&](PGresult *r) {
        QString msg = QString::fromUtf8(r ? PQresultErrorMessage(r) : "").trimmed();
        if (msg.isEmpty())   // a lost connection leaves its reason with the connection
            msg = QString::fromUtf8(PQerrorMessage(pg)).trimmed();
        if (msg.isEmpty())
            msg = QStringLiteral("O banco de dados não informou o motivo da falha.");
        const QString estado = r ? QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE)) : QString();
        if (r)
            PQclear(r);
        // Leave the connection ready for the next statement.
        while (PGresult *resto = PQgetResult(pg))
            PQclear(resto);
        throw EnErroBanco(msg, estado, comando);
    };
    // Runs before the raw PGconn is used, as Executar also does before its own statements.
    TLeitorSQL::LiberarConexao(*d->Conexao);
    PGresult *r = PQexec(pg, comando.toUtf8().constData());
    // Any status but PGRES_COPY_IN means the server refused the COPY statement itself, and r may
    // carry its error.
    if (PQresultStatus(r) != PGRES_COPY_IN)
        falha(r);
    PQclear(r);
    QByteArray buf;
    buf.reserve(1 << 20);
    const size_t colunas = size_t(d->Colunas.size());
    for (size_t k = 0; k < d->Valores.size(); ++k) {
        // A tab goes before every value except the first of its row. After the last column (k %
        // colunas == colunas - 1) a newline ends the row.
        if (k % colunas)
            buf += '\t';
        d->Valores[k].AcrescentarCopy(buf);
        if (k % colunas != colunas - 1)
            continue;
        buf += '\n';
        // Chunks are sent only at row ends, once the buffer passes 1 MiB less 4 KiB, so each
        // PQputCopyData carries whole rows and the 1 MiB reserve is rarely exceeded.
        if (buf.size() > (1 << 20) - 4096) {
            if (PQputCopyData(pg, buf.constData(), int(buf.size())) != 1)
                falha(nullptr);
            buf.clear();
        }
    }
    if (!buf.isEmpty() && PQputCopyData(pg, buf.constData(), int(buf.size())) != 1)
        falha(nullptr);
    // PQputCopyEnd closes the stream. The server's verdict on the data, such as a constraint or
    // format error, arrives in the following PQgetResult.
    if (PQputCopyEnd(pg, nullptr) != 1)
        falha(nullptr);
    r = PQgetResult(pg);
    if (PQresultStatus(r) != PGRES_COMMAND_OK)
        falha(r);
    PQclear(r);
    // Reads until null so no result of this COPY stays pending for the next statement.
    while (PGresult *resto = PQgetResult(pg))
        PQclear(resto);
}

// Prepares one INSERT with a ? per column. For each row it binds the values to positions 1..n,
// steps and resets; the statement is finalized at the end or in falha.
void TnBulkInsert::GravarSQLite()
{
    auto *db = static_cast<sqlite3 *>(d->Conexao->HandleNativo());
    QStringList marcas;
    for (int i = 0; i < d->Colunas.size(); ++i)
        marcas.append(QStringLiteral("?"));
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(d->Tabela, d->Colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
    sqlite3_stmt *st = nullptr;
    // Reads the message and the extended code before sqlite3_finalize runs.
    auto falha = [&] {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
        const QString codigo = QString::number(sqlite3_extended_errcode(db));
        sqlite3_finalize(st);
        throw EnErroBanco(msg, codigo, sql);
    };
    const QByteArray texto = sql.toUtf8();
    if (sqlite3_prepare_v2(db, texto.constData(), int(texto.size()), &st, nullptr) != SQLITE_OK)
        falha();
    const size_t colunas = size_t(d->Colunas.size());
    for (size_t inicio = 0; inicio < d->Valores.size(); inicio += colunas) {
        for (size_t i = 0; i < colunas; ++i)
            if (d->Valores[inicio + i].VincularSQLite(st, int(i + 1)) != SQLITE_OK)
                falha();
        if (sqlite3_step(st) != SQLITE_DONE)
            falha();
        // reset lets the same statement run for the next row; every parameter is bound again
        // there, since each column gets a value.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

namespace Nutildb {

std::vector<qint64> ReservarSequence(const QString &gerador, int quantidade)
{
    std::vector<qint64> chaves;
    // Zero or a negative quantidade returns an empty vector without touching the database.
    if (quantidade <= 0)
        return chaves;
    chaves.reserve(size_t(quantidade));
    TnDMConexao &c = nDMConexao();
    const QString expr = c.Dialeto().GetGenCommand(gerador);
    // On PostgreSQL the expression from GetGenCommand is evaluated once per row of
    // generate_series(1, N).
    if (c.Dialeto().EhPostgreSQL()) {
        for (const QVariantList &l :
             ConsultarSQL(QStringLiteral("SELECT %1 FROM generate_series(1, :N)").arg(expr), {quantidade}).Linhas)
            chaves.push_back(l.at(0).toLongLong());
        return chaves;
    }
    // On SQLite one UPDATE adds quantidade to the upper-cased generator and returns the new value.
    // The keys are the quantidade values ending there: VALOR 100 after the update and quantidade 5
    // give 96 through 100.
    const TResultadoSQL r = ConsultarSQL(
        QStringLiteral("UPDATE GERADOR SET VALOR = VALOR + :N WHERE NOME = :NOME RETURNING VALOR"),
        {quantidade, gerador.toUpper()});
    // No row returned means no generator row has that upper-cased name.
    if (r.Linhas.isEmpty())
        throw EnErro(QStringLiteral("Gerador inexistente: %1").arg(gerador.toUpper()));
    const qint64 ultima = r.Linhas[0][0].toLongLong();
    for (qint64 k = ultima - quantidade + 1; k <= ultima; ++k)
        chaves.push_back(k);
    return chaves;
}

} // namespace Nutildb
