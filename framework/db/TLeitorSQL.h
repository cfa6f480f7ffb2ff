#pragma once
// A query read one row at a time, forward only: values by column position,
// typed by the caller, nothing kept from one row to the next. For services
// that read many rows into structures of their own, where a full result
// (Nutildb::ConsultarSQL) would hold every row as variants first.
//
//   TLeitorSQL l(QStringLiteral("select CODIGOBEM, VALOR from PATENCCONTACONTABIL where CODIGOEMPRESA = :E"),
//                {empresa});
//   while (l.Proxima())
//       valores[l.Inteiro(0)] += l.Real(1);
//
// Parameters as in Nutildb (":name", case ignored; a map by name). NULL reads
// as 0, an empty text or an invalid date. The statement runs on the session's
// connection when none is given; an engine error raises EnErroBanco. The
// statement is the one kept on the connection (SqlExecucao::ComandoGuardado),
// parsed once however often the text is read, unless another open reader is
// stepping through it; while the reader has rows left, a run of the same text
// (Nutildb::ConsultarSQL, ExecutarSQL) takes a statement of its own. On SQLite
// the rows are stepped through the engine's own interface and on PostgreSQL
// read through libpq in single-row mode, the values read from the engine's own
// bytes (no variant per value) and converted as the driver converts them. On
// PostgreSQL a connection reads one result at a time: before the framework
// sends another statement while a reader has rows left, it reads them into the
// reader's memory (LiberarConexao), and the reader goes on with them; a reader
// destroyed half-way reads and drops the rest.

#include <QDate>
#include <QString>
#include <QVariant>
#include <memory>

class TnDMConexao;

class TLeitorSQL
{
public:
    TLeitorSQL(const QString &sql, const QVariantList &valores = {}, TnDMConexao *conexao = nullptr);
    TLeitorSQL(const QString &sql, const QVariantMap &valores, TnDMConexao *conexao = nullptr);
    ~TLeitorSQL();
    TLeitorSQL(const TLeitorSQL &) = delete;
    TLeitorSQL &operator=(const TLeitorSQL &) = delete;

    // Before another statement is sent on a PostgreSQL connection: the rows left
    // to the reader reading on it are read into that reader. Nothing on SQLite
    // or when no reader is reading.
    static void LiberarConexao(TnDMConexao &conexao);

    // Moves to the next row; false after the last.
    bool Proxima();
    int Colunas() const;
    // The name the select gives a column (its alias, when it has one).
    QString Nome(int coluna) const;

    bool Nulo(int coluna) const;
    qint64 Inteiro(int coluna) const;
    double Real(int coluna) const;
    QString Texto(int coluna) const;
    QDate Data(int coluna) const;

private:
    struct TDados;
    std::unique_ptr<TDados> d;
};
