/*
 * Runs SQL on SQLite or PostgreSQL and returns TResultadoSQL rows with one kind per column. A
 * TComando splits its rewritten text into pieces and named parameters once. It builds the engine's
 * text with "?" or "$n" placeholders (cast on PostgreSQL) and prepares it lazily, again whenever
 * the casts derived from the values change. On SQLite, texts with parameters are bound and stepped
 * through sqlite3 itself; EnviarPostgreSQL sends through libpq against a server-side PREPARE.
 * Column kinds come from declared types or else from values, and every value is normalized to its
 * kind. ComandoGuardado shares kept statements per connection through a mutex-guarded table.
 */
#include "SqlExecucao.h"
#include "EnErro.h"
#include "EnErroBanco.h"
#include "Nutil.h"
#include "SqlTexto.h"
#include "TLeitorSQL.h"
#include "TnClientDataSet.h"
#include "TValorSQL.h"
#include "TnDMConexao.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QUuid>

#include <libpq-fe.h>
#include <sqlite3.h>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

// Linear, case-insensitive search where the first match wins. Returns -1 when no column has the
// name.
int TResultadoSQL::IndiceColuna(const QString &nome) const
{
    for (int i = 0; i < Colunas.size(); ++i)
        if (Colunas[i].Nome.compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

namespace SqlExecucao {

// Always throws EnErroBanco, carrying the original SQL.
void LancarErro(const TnDMConexao &conexao, const QSqlError &erro, const QString &sql)
{
    QString codigo = erro.nativeErrorCode();
    // On SQLite the driver's code is replaced by sqlite3's extended code from the native handle,
    // when there is one.
    if (conexao.TipoBanco() == TTipoBanco::SQLite) {
        if (auto *db = static_cast<sqlite3 *>(conexao.HandleNativo()))
            codigo = QString::number(sqlite3_extended_errcode(db));
    }
    // The text falls back from the database text to the driver text, then to libpq's message, then
    // to a fixed sentence. The thrown text is never empty.
    QString texto = erro.databaseText().trimmed();
    if (texto.isEmpty())
        texto = erro.text().trimmed();
    // A connection lost to the server leaves its reason with libpq only.
    if (texto.isEmpty() && conexao.TipoBanco() == TTipoBanco::PostgreSQL)
        if (auto *pg = static_cast<PGconn *>(conexao.HandleNativo()))
            texto = QString::fromUtf8(PQerrorMessage(pg)).trimmed();
    if (texto.isEmpty())
        texto = QStringLiteral("O banco de dados não informou o motivo da falha.");
    throw EnErroBanco(texto, codigo, sql);
}

// The kind comes from the variant's stored type, not its content: a QString holding digits is
// still Texto. Unlisted types such as QTime or QUuid give Indefinido. CastsPostgreSQL also uses
// this for typed nulls.
TTipoValorSQL TipoDoValor(const QVariant &valor)
{
    switch (valor.metaType().id()) {
    case QMetaType::QString: case QMetaType::QChar: return TTipoValorSQL::Texto;
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Long: case QMetaType::ULong:
        return TTipoValorSQL::Inteiro;
    case QMetaType::Double: case QMetaType::Float: return TTipoValorSQL::Numero;
    case QMetaType::QDate: return TTipoValorSQL::Data;
    case QMetaType::QDateTime: return TTipoValorSQL::DataHora;
    case QMetaType::Bool: return TTipoValorSQL::Logico;
    case QMetaType::QByteArray: return TTipoValorSQL::Binario;
    default: return TTipoValorSQL::Indefinido;
    }
}

namespace {

// "yyyy-MM-dd", with " HH:mm:ss[.zzz]" when comHora (formatting by hand: this
// runs once per value of bulk writes).
QString TextoData(const QDate &d, const QTime &t, bool comHora)
{
    // With a four-digit year the longest form, "yyyy-MM-dd HH:mm:ss.zzz", is 23 characters. The
    // length comes from snprintf's return.
    char buf[32];
    int n;
    // Milliseconds are written only when nonzero, so a time of 10:15:00.000 ends in "10:15:00".
    if (comHora && t.msec())
        n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", d.year(), d.month(), d.day(),
                          t.hour(), t.minute(), t.second(), t.msec());
    else if (comHora)
        n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(),
                          t.minute(), t.second());
    else
        n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    return QString::fromLatin1(buf, n);
}

} // namespace

// Gives the value as it is bound. Invalid or null variants and zero dates become a null QVariant;
// dates become ISO texts; booleans become qint64 0/1; other integer widths widen to qint64.
// LongLong, Double, QByteArray and unlisted types pass through unchanged.
QVariant ValorParaMotor(const QVariant &valor, TTipoBanco tipo)
{
    if (!valor.isValid() || valor.isNull())
        return QVariant();
    switch (valor.metaType().id()) {
    case QMetaType::QDate: {
        const QDate d = valor.toDate();
        if (Nutil::EhDataZero(d))
            return QVariant();
        return TextoData(d, QTime(), false);
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = valor.toDateTime();
        const QDate d = dt.date();
        if (Nutil::EhDataZero(d))
            return QVariant();
        const QTime t = dt.time();
        // A midnight date-time on SQLite is written as "yyyy-MM-dd" alone, matching
        // SqlDialeto::LiteralDataHora. PostgreSQL always gets the time.
        return TextoData(d, t, !(tipo == TTipoBanco::SQLite && t == QTime(0, 0)));
    }
    case QMetaType::Bool: return qint64(valor.toBool() ? 1 : 0);
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::ULongLong:
        return valor.toLongLong();
    case QMetaType::Float: return valor.toDouble();
    case QMetaType::QChar: return valor.toString();
    case QMetaType::QString:
        // A null QString that reaches this point is bound as an empty text, not as NULL.
        if (static_cast<const QString *>(valor.constData())->isNull())
            return QStringLiteral("");
        return valor;
    default: return valor;
    }
}

// Only the listed field types have a kind; any other gives Indefinido.
TTipoValorSQL TipoDoCampo(TnFieldType tipo)
{
    switch (tipo) {
    case ftSmallint: case ftInteger: case ftLargeint: return TTipoValorSQL::Inteiro;
    case ftFloat: case ftBCD: return TTipoValorSQL::Numero;
    case ftString: case ftMemo: return TTipoValorSQL::Texto;
    case ftDate: return TTipoValorSQL::Data;
    case ftDateTime: return TTipoValorSQL::DataHora;
    case ftBoolean: return TTipoValorSQL::Logico;
    default: return TTipoValorSQL::Indefinido;
    }
}

// Logico maps to ftLargeint because booleans travel as 0/1 integers here. Binario maps to ftMemo,
// and Texto and Indefinido map to ftString.
TnFieldType TipoDeCampo(TTipoValorSQL tipo)
{
    switch (tipo) {
    case TTipoValorSQL::Inteiro: case TTipoValorSQL::Logico: return ftLargeint;
    case TTipoValorSQL::Numero: return ftFloat;
    case TTipoValorSQL::Data: return ftDate;
    case TTipoValorSQL::DataHora: return ftDateTime;
    case TTipoValorSQL::Binario: return ftMemo;
    default: return ftString;
    }
}

// An active dataset keeps its field definitions. Otherwise they are rebuilt as one field per
// column, in column order.
void DefinirCampos(TnClientDataSet *ds, const TResultadoSQL &r)
{
    if (ds->Active())
        return;
    TnFieldDefs *defs = ds->FieldDefs();
    defs->Clear();
    for (const TColunaSQL &c : r.Colunas)
        defs->Add(c.Nome, TipoDeCampo(c.Tipo));
}

void Preencher(TnClientDataSet *ds, const TResultadoSQL &r)
{
    DefinirCampos(ds, r);
    // Rows are loaded in result order. On an active dataset they load against the fields it
    // already has.
    ds->IniciarCarga();
    for (const QVariantList &linha : r.Linhas)
        ds->CarregarLinha(linha);
}

namespace {

// An empty result, from Indefinido, means the placeholder gets no cast.
QString CastPostgreSQL(TTipoValorSQL t)
{
    switch (t) {
    case TTipoValorSQL::Texto: return QStringLiteral("varchar");
    case TTipoValorSQL::Inteiro: return QStringLiteral("bigint");
    case TTipoValorSQL::Numero: return QStringLiteral("double precision");
    case TTipoValorSQL::Data: return QStringLiteral("date");
    case TTipoValorSQL::DataHora: return QStringLiteral("timestamp");
    // Logico is cast to smallint because it is sent as 0/1.
    case TTipoValorSQL::Logico: return QStringLiteral("smallint");
    case TTipoValorSQL::Binario: return QStringLiteral("bytea");
    default: return QString();
    }
}

// Kind of a column from its declared type on SQLite.
TTipoValorSQL TipoDeclarado(const char *decl)
{
    // A result column that is an expression has no declared type (null here). It is later typed by
    // its values.
    if (!decl)
        return TTipoValorSQL::Indefinido;
    const QByteArray t = QByteArray(decl).toUpper();
    // Order matters: DATETIME and TIMESTAMP are tested before DATE, and "INT" before the text and
    // numeric tests. So a declared type containing INT anywhere is Inteiro.
    if (t.startsWith("DATETIME") || t.startsWith("TIMESTAMP"))
        return TTipoValorSQL::DataHora;
    if (t.startsWith("DATE"))
        return TTipoValorSQL::Data;
    if (t.contains("INT"))
        return TTipoValorSQL::Inteiro;
    if (t.contains("CHAR") || t.contains("TEXT") || t.contains("CLOB"))
        return TTipoValorSQL::Texto;
    // FLOA and DOUB catch FLOAT and DOUBLE PRECISION.
    if (t.contains("NUMERIC") || t.contains("DECIMAL") || t.contains("REAL") || t.contains("FLOA")
        || t.contains("DOUB"))
        return TTipoValorSQL::Numero;
    if (t.contains("BLOB"))
        return TTipoValorSQL::Binario;
    return TTipoValorSQL::Indefinido;
}

// The kind comes from the Qt type the driver reports. Long, ULong and Float are not listed, so
// they give Indefinido and are later typed by values.
TTipoValorSQL TipoDoCampoSql(const QSqlField &f)
{
    switch (f.metaType().id()) {
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::LongLong: case QMetaType::ULongLong:
        return TTipoValorSQL::Inteiro;
    case QMetaType::Double: return TTipoValorSQL::Numero;
    case QMetaType::QDate: return TTipoValorSQL::Data;
    case QMetaType::QDateTime: return TTipoValorSQL::DataHora;
    case QMetaType::Bool: return TTipoValorSQL::Logico;
    case QMetaType::QByteArray: return TTipoValorSQL::Binario;
    case QMetaType::QString: return TTipoValorSQL::Texto;
    default: return TTipoValorSQL::Indefinido;
    }
}

// Both patterns are compiled once. The date-time pattern takes a space or "T" separator, optional
// seconds, and one to six fraction digits.
const QRegularExpression &PadraoData()
{
    static const QRegularExpression r(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    return r;
}
const QRegularExpression &PadraoDataHora()
{
    static const QRegularExpression r(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}[ T]\\d{2}:\\d{2}(:\\d{2}(\\.\\d{1,6})?)?$"));
    return r;
}

// Tries ISO with milliseconds, then plain ISO, then the first ten characters as a date at
// midnight. An unreadable date gives an invalid QDateTime.
QDateTime LerDataHora(const QString &s)
{
    QString t = s;
    t.replace(QLatin1Char(' '), QLatin1Char('T'));
    QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(t, Qt::ISODate);
    if (!dt.isValid() && t.size() >= 10)
        dt = QDateTime(QDate::fromString(t.left(10), Qt::ISODate), QTime(0, 0));
    return dt;
}

// Kind of a column of unknown declared type, from its values.
TTipoValorSQL TipoPelosValores(const QList<QVariantList> &linhas, int coluna)
{
    // Each flag records that at least one non-null value of that shape was seen.
    bool inteiro = false, numero = false, texto = false, data = false, dataHora = false, binario = false;
    for (const QVariantList &l : linhas) {
        // Every row must hold at least coluna + 1 values.
        const QVariant &v = l[coluna];
        if (v.isNull())
            continue;
        switch (v.metaType().id()) {
        // Only LongLong, Int, Double and QByteArray are taken by type. Every other non-null value,
        // including a QDate, is judged by its text.
        case QMetaType::LongLong: case QMetaType::Int: inteiro = true; break;
        case QMetaType::Double: numero = true; break;
        case QMetaType::QByteArray: binario = true; break;
        default: {
            // Once a text is seen the column is text: the other values are not
            // tried; and only a value shaped "9999-99-99..." is matched against
            // the date patterns.
            if (texto)
                break;
            const QString s = v.toString();
            if (s.size() < 10 || s.at(4) != QLatin1Char('-') || s.at(7) != QLatin1Char('-'))
                texto = true;
            else if (PadraoData().match(s).hasMatch())
                data = true;
            else if (PadraoDataHora().match(s).hasMatch())
                dataHora = true;
            else
                texto = true;
        }
        }
    }
    // Order of decision: any blob makes the column Binario. Any plain text, or dates mixed with
    // numbers, make it Texto. Then DataHora beats Data and Numero beats Inteiro. For example, 1
    // and 2.5 give Numero, while "yyyy-MM-dd" and "yyyy-MM-dd HH:mm" give DataHora.
    if (binario)
        return TTipoValorSQL::Binario;
    if (texto || ((data || dataHora) && (inteiro || numero)))
        return TTipoValorSQL::Texto;
    if (dataHora)
        return TTipoValorSQL::DataHora;
    if (data)
        return TTipoValorSQL::Data;
    if (numero)
        return TTipoValorSQL::Numero;
    if (inteiro)
        return TTipoValorSQL::Inteiro;
    // A column holding only nulls, or no rows at all, is Texto.
    return TTipoValorSQL::Texto;
}

// Converts one value to its column's kind; a null stays a null QVariant.
QVariant Normalizar(const QVariant &v, TTipoValorSQL tipo)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (tipo) {
    case TTipoValorSQL::Inteiro:
        // A Double in an integer column is truncated toward zero, so 2.9 becomes 2 and -2.9
        // becomes -2.
        if (v.metaType().id() == QMetaType::Double)
            return qint64(v.toDouble());
        return v.toLongLong();
    case TTipoValorSQL::Numero: return v.toDouble();
    case TTipoValorSQL::Data:
        if (v.metaType().id() == QMetaType::QDate)
            return v;
        if (v.metaType().id() == QMetaType::QDateTime)
            return v.toDateTime().date();
        // Only the first ten characters are read. An unreadable text gives an invalid QDate, not a
        // null.
        return QDate::fromString(v.toString().left(10), Qt::ISODate);
    case TTipoValorSQL::DataHora:
        if (v.metaType().id() == QMetaType::QDateTime)
            return v;
        if (v.metaType().id() == QMetaType::QDate)
            return QDateTime(v.toDate(), QTime(0, 0));
        return LerDataHora(v.toString());
    // Logico values stay as qint64 0/1, the same form ValorParaMotor binds.
    case TTipoValorSQL::Logico: return qint64(v.toBool() ? 1 : 0);
    case TTipoValorSQL::Binario: return v.toByteArray();
    // Texto and Indefinido become strings.
    default: return v.toString();
    }
}

} // namespace

// Per-statement state behind the d pointer. Query, TextoMotor, CastsPreparados and Preparado
// describe the current QSqlQuery preparation and are rebuilt together by Preparar.
struct TComando::TDados {
    SqlTexto::TSqlParametrizado Partes;
    // The kinds declared by the caller, one per distinct parameter name, in the order of
    // Partes.Nomes.
    QList<TTipoValorSQL> Declarados;
    QList<TTipoValorSQL> CastsPreparados;   // casts of the prepared text
    // False until Preparar runs, and false again after DeclararTipos.
    bool Preparado = false;
    std::unique_ptr<QSqlQuery> Query;
    // The exact text last prepared; Rodar runs it with exec(text) when there are no parameters.
    QString TextoMotor;
    // The column names of the last result as the engine gave them and in upper
    // case: a statement run again is not given its names again.
    QStringList NomesMotor, Nomes;
    // PostgreSQL through libpq (EnviarPostgreSQL): the name of the statement
    // prepared on the server and the casts of its text; the types the server
    // gave its parameters, read when first needed.
    QByteArray NomePG;
    QList<TTipoValorSQL> CastsPG;
    // Filled from PQdescribePrepared and emptied whenever PrepararPostgreSQL prepares anew.
    std::vector<Oid> TiposPG;
    bool TiposPGLidos = false;
    // Set through MarcarLeitura. While it is true, Executar and Consultar run on a separate
    // TComando.
    bool EmLeitura = false;
};

TComando::TComando(TnDMConexao &conexao, const QString &sql)
    : FConexao(conexao), FSQL(sql), d(new TDados)
{
    // The text is rewritten for the dialect before parameters are split, so Partes describes the
    // engine's text. FSQL keeps the caller's text for error messages and column lookups.
    d->Partes = SqlTexto::SepararParametros(conexao.Dialeto().Reescrever(sql));
}

TComando::~TComando()
{
    // Only a statement prepared by PrepararPostgreSQL has a server-side name to free.
    if (d->NomePG.isEmpty())
        return;
    // Freed on the server unless the connection is gone or a result is being read
    // on it (then it goes with the session).
    auto *pg = static_cast<PGconn *>(FConexao.HandleNativo());
    // The DEALLOCATE result is cleared and never checked, so the destructor does not throw.
    if (pg && PQstatus(pg) == CONNECTION_OK && PQtransactionStatus(pg) != PQTRANS_ACTIVE)
        PQclear(PQexec(pg, QByteArray("DEALLOCATE " + d->NomePG).constData()));
}

const QStringList &TComando::Nomes() const { return d->Partes.Nomes; }
bool TComando::EmLeitura() const { return d->EmLeitura; }
void TComando::MarcarLeitura(bool emLeitura) { d->EmLeitura = emLeitura; }
const QList<TTipoValorSQL> &TComando::TiposDeclarados() const { return d->Declarados; }

// New kinds change the casts, so the next run must prepare again.
void TComando::DeclararTipos(const QList<TTipoValorSQL> &tipos)
{
    d->Declarados = tipos;
    d->Preparado = false;
}

// Trechos holds one more piece than Indices; each gap receives the placeholder of its parameter.
// For ":a ... :b ... :a", PostgreSQL gets "$1 ... $2 ... $1" and SQLite gets "? ... ? ... ?".
QString TComando::TextoParaMotor(const QList<TTipoValorSQL> &casts) const
{
    const bool pg = FConexao.TipoBanco() == TTipoBanco::PostgreSQL;
    QString texto = d->Partes.Trechos[0];
    for (int i = 0; i < d->Partes.Indices.size(); ++i) {
        const int k = d->Partes.Indices[i];
        // PostgreSQL reads $n once per name; SQLite (through Qt) takes one "?" per occurrence.
        const QString marca = pg ? QStringLiteral("$") + QString::number(k + 1) : QStringLiteral("?");
        // Only an index with a cast in range gets CAST(marker AS type). Trailing Indefinido kinds
        // were trimmed, so a shorter list means no cast for the rest.
        const QString cast = pg && k < casts.size() ? CastPostgreSQL(casts[k]) : QString();
        texto += cast.isEmpty() ? marca : QStringLiteral("CAST(%1 AS %2)").arg(marca, cast);
        texto += d->Partes.Trechos[i + 1];
    }
    return texto;
}

// Each call replaces the query with a new forward-only QSqlQuery. A text without parameters is not
// prepared here.
void TComando::Preparar(const QList<TTipoValorSQL> &casts)
{
    const QString texto = TextoParaMotor(casts);
    d->TextoMotor = texto;
    d->Query.reset(new QSqlQuery(FConexao.Banco()));
    d->Query->setForwardOnly(true);
    // LowPrecisionDouble makes the driver return numeric values as double rather than as text.
    d->Query->setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!d->Partes.Nomes.isEmpty() && !d->Query->prepare(texto))
        LancarErro(FConexao, d->Query->lastError(), FSQL);
    // These are recorded only after prepare succeeded; LancarErro throws before them otherwise.
    d->CastsPreparados = casts;
    d->Preparado = true;
}

// Values come one per distinct name, in the order of Partes.Nomes, not one per occurrence.
void TComando::ConferirValores(const QVariantList &valores) const
{
    // A count mismatch throws EnErro naming both counts and the text.
    if (valores.size() != d->Partes.Nomes.size())
        throw EnErro(QStringLiteral("Número de valores (%1) diferente do número de parâmetros (%2) em: %3")
                         .arg(valores.size()).arg(d->Partes.Nomes.size()).arg(FSQL));
    // A value TValorSQL::Aceito rejects is handed to Recusar with the column it is compared
    // against, or with ":name" when no column is found.
    for (qsizetype i = 0; i < valores.size(); ++i)
        if (!TValorSQL::Aceito(valores[i])) {
            const QString &nome = d->Partes.Nomes[i];
            const QString coluna = SqlTexto::ColunaDoParametro(FSQL, nome);
            TValorSQL(valores[i]).Recusar(coluna.isEmpty() ? QLatin1Char(':') + nome : coluna);
        }
}

QList<TTipoValorSQL> TComando::CastsPostgreSQL(const QVariantList &valores) const
{
    // A declared kind, or the kind of a typed null, casts its placeholder.
    QList<TTipoValorSQL> casts;
    // Index i of the casts matches $ (i + 1), because values follow Partes.Nomes.
    for (int i = 0; i < valores.size(); ++i) {
        TTipoValorSQL t = i < d->Declarados.size() ? d->Declarados[i] : TTipoValorSQL::Indefinido;
        // Only a null lends its own kind; for example, a null QVariant of type QDate gives Data. A
        // non-null value without a declared kind gets no cast.
        if (t == TTipoValorSQL::Indefinido && valores[i].isNull())
            t = TipoDoValor(valores[i]);
        casts.append(t);
    }
    // Trailing Indefinido kinds are dropped so lists differing only in them compare equal. For
    // example, [Texto, Indefinido] and [Texto] prepare the same text and do not force a new
    // preparation.
    while (!casts.isEmpty() && casts.last() == TTipoValorSQL::Indefinido)
        casts.removeLast();
    return casts;
}

// Runs through QSqlQuery. The casts are always empty on SQLite, so there only the first run or
// DeclararTipos causes a preparation.
void TComando::Rodar(const QVariantList &valores)
{
    ConferirValores(valores);
    const int n = int(valores.size());
    const TTipoBanco motor = FConexao.TipoBanco();
    TLeitorSQL::LiberarConexao(FConexao);
    const QList<TTipoValorSQL> casts = motor == TTipoBanco::PostgreSQL ? CastsPostgreSQL(valores) : QList<TTipoValorSQL>();
    if (!d->Preparado || casts != d->CastsPreparados)
        Preparar(casts);
    QSqlQuery &q = *d->Query;
    bool ok;
    // A text without parameters was never prepared, so it runs as plain text.
    if (n == 0) {
        ok = q.exec(d->TextoMotor);
    } else {
        // PostgreSQL binds one value per $n. SQLite binds one value per "?" occurrence, so through
        // Indices a name used twice is bound twice.
        if (motor == TTipoBanco::PostgreSQL) {
            for (int i = 0; i < n; ++i)
                q.bindValue(i, ValorParaMotor(valores[i], motor));
        } else {
            const QList<int> &indices = d->Partes.Indices;
            for (int i = 0; i < indices.size(); ++i)
                q.bindValue(i, ValorParaMotor(valores[indices[i]], motor));
        }
        ok = q.exec();
    }
    if (!ok) {
        // Reset at once: a kept statement must not hold the engine's locks until its next run.
        const QSqlError erro = q.lastError();
        q.finish();
        LancarErro(FConexao, erro, FSQL);
    }
}

// Returns the driver's own prepared sqlite3_stmt with the values bound, ready to step, or nullptr
// on PostgreSQL. Throws when the driver exposes no statement handle.
sqlite3_stmt *TComando::VincularSQLite(const QVariantList &valores)
{
    if (FConexao.TipoBanco() != TTipoBanco::SQLite)
        return nullptr;
    ConferirValores(valores);
    // Preparar({}) is used because SQLite takes no casts.
    if (!d->Preparado)
        Preparar({});
    // A text without parameters is run by the driver unprepared: prepared here.
    if (d->Partes.Nomes.isEmpty() && !d->Query->prepare(d->TextoMotor))
        LancarErro(FConexao, d->Query->lastError(), FSQL);
    // The handle is read only when the driver tags it as "sqlite3_stmt*".
    const QVariant h = d->Query->result()->handle();
    sqlite3_stmt *instrucao = qstrcmp(h.typeName(), "sqlite3_stmt*") == 0
                                  ? *static_cast<sqlite3_stmt *const *>(h.constData())
                                  : nullptr;
    if (!instrucao)
        throw EnErro(QStringLiteral("Driver SQLite sem acesso nativo à instrução: %1").arg(FSQL));
    // The driver's own runs reset the statement before binding, as this does.
    d->Query->finish();
    sqlite3_reset(instrucao);
    const QList<int> &indices = d->Partes.Indices;
    for (qsizetype i = 0; i < indices.size(); ++i)
        if (TValorSQL(valores[indices[i]]).VincularSQLite(instrucao, int(i + 1)) != SQLITE_OK) {
            auto *banco = static_cast<sqlite3 *>(FConexao.HandleNativo());
            throw EnErroBanco(QString::fromUtf8(sqlite3_errmsg(banco)), QString::number(sqlite3_extended_errcode(banco)),
                              FSQL);
        }
    return instrucao;
}

namespace {

// A failed step of a statement run through SQLite's own interface: reset, and
// raised as the driver's failure would be.
[[noreturn]] void LancarErroDoPasso(const TnDMConexao &conexao, sqlite3_stmt *instrucao, int rc, const QString &sql)
{
    // The message is taken before the reset.
    const QSqlError erro(QString(), QString::fromUtf8(sqlite3_errmsg(static_cast<sqlite3 *>(conexao.HandleNativo()))),
                         QSqlError::StatementError, QString::number(rc));
    // Reset before throwing, so the failed statement is not left mid-run.
    sqlite3_reset(instrucao);
    LancarErro(conexao, erro, sql);
}

} // namespace

// Maps the storage class of the current row's value: integers to qint64, floats to double, blobs
// to QByteArray, text to QString. Nothing is normalized here.
QVariant ValorSQLite(sqlite3_stmt *instrucao, int coluna)
{
    switch (sqlite3_column_type(instrucao, coluna)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(instrucao, coluna));
    case SQLITE_FLOAT:
        return sqlite3_column_double(instrucao, coluna);
    case SQLITE_BLOB:
        // The blob's bytes are copied into the QByteArray.
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(instrucao, coluna)),
                          sqlite3_column_bytes(instrucao, coluna));
    default:
        return TextoSQLite(instrucao, coluna);
    }
}

// Decodes the column's bytes as UTF-8, with the length SQLite reports.
QString TextoSQLite(sqlite3_stmt *instrucao, int coluna)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(instrucao, coluna)),
                             sqlite3_column_bytes(instrucao, coluna));
}

namespace {

// Type identifiers of the PostgreSQL catalogue (pg_type).
enum : Oid {
    OidBool = 16, OidBytea = 17, OidInt8 = 20, OidInt2 = 21, OidInt4 = 23, OidRegproc = 24, OidXid = 28,
    OidCid = 29, OidFloat4 = 700, OidFloat8 = 701, OidAbstime = 702, OidReltime = 703, OidDate = 1082,
    OidTime = 1083, OidTimestamp = 1114, OidTimestampTz = 1184, OidTimeTz = 1266, OidNumeric = 1700,
    OidVoid = 2278
};

// Builds a QSqlError with driver text "QPSQL: " plus the reason and the message as database text.
// When there is a result, it also carries the SQLSTATE as native code.
QSqlError ErroPostgreSQL(const TnDMConexao &conexao, const char *motivo, const PGresult *resultado)
{
    auto *pg = static_cast<PGconn *>(conexao.HandleNativo());
    // A result's own text (a reader's result read ahead outlives the
    // connection's last message), else the connection's.
    const char *proprio = resultado ? PQresultErrorMessage(resultado) : "";
    // With neither a result message nor a connection, the database text is empty.
    QString texto = *proprio ? QString::fromUtf8(proprio) : pg ? QString::fromUtf8(PQerrorMessage(pg)) : QString();
    QString codigo;
    if (resultado) {
        codigo = QString::fromLatin1(PQresultErrorField(resultado, PG_DIAG_SQLSTATE));
        // The SQLSTATE is also appended to the text in parentheses; it gives "()" when the result
        // carries none.
        texto += QStringLiteral("(%1)").arg(codigo);
    }
    return QSqlError(QStringLiteral("QPSQL: ") + QLatin1String(motivo), texto, QSqlError::StatementError, codigo);
}

// Whether the driver binds a value as NULL.
bool NuloParaODriver(const QVariant &v)
{
    if (v.isNull())
        return true;
    switch (v.metaType().id()) {
    // Null strings and byte arrays count as NULL, but an empty text does not.
    case QMetaType::QString: return static_cast<const QString *>(v.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray *>(v.constData())->isNull();
    case QMetaType::QDateTime: return !v.toDateTime().isValid();
    case QMetaType::QDate: return v.toDate().isNull();
    case QMetaType::QTime: return !v.toTime().isValid();
    case QMetaType::QUuid: return v.toUuid().isNull();
    default: return false;
    }
}

} // namespace

// Reads row 0 of one column into the Qt type TipoQtPostgreSQL gives its server type.
QVariant ValorPostgreSQL(const PGresult *resultado, int coluna)
{
    const QMetaType qt(TipoQtPostgreSQL(PQftype(resultado, coluna)));
    // A NULL becomes a typed null QVariant, so its kind survives for CastsPostgreSQL and
    // TipoDoValor.
    if (PQgetisnull(resultado, 0, coluna))
        return QVariant(qt, nullptr);
    const char *v = PQgetvalue(resultado, 0, coluna);
    const int n = PQgetlength(resultado, 0, coluna);
    switch (qt.id()) {
    // libpq's text format writes booleans as "t" or "f".
    case QMetaType::Bool: return QVariant(v[0] == 't');
    case QMetaType::LongLong:
        // Negative texts go through toLongLong and all others through toULongLong.
        if (v[0] == '-')
            return QByteArray::fromRawData(v, n).toLongLong();
        return QByteArray::fromRawData(v, n).toULongLong();
    case QMetaType::Int: return std::atoi(v);
    case QMetaType::Double: {
        double x;
        // An unreadable real gives a null QVariant.
        return RealPostgreSQL(v, n, x) ? QVariant(x) : QVariant();
    }
    case QMetaType::QDate: return QDate::fromString(QString::fromLatin1(v, n), Qt::ISODate);
    case QMetaType::QTime: return QTime::fromString(QString::fromLatin1(v, n), Qt::ISODate);
    case QMetaType::QDateTime: {
        // A zone written "+hh" is completed to "+hh:00"; the moment in local time.
        QString texto = QString::fromLatin1(v, n);
        if (texto.size() < 10)
            return QDateTime();
        // The third character from the end decides. "...+03" gains ":00" to become "...+03:00",
        // while a timestamp ending in seconds is left as it is.
        const QChar sinal = texto.at(texto.size() - 3);
        if (sinal == QLatin1Char('-') || sinal == QLatin1Char('+'))
            texto += QLatin1String(":00");
        return QDateTime::fromString(texto, Qt::ISODate).toLocalTime();
    }
    case QMetaType::QByteArray: {
        size_t tamanho = 0;
        // Unescapes the bytea text into a copy, then frees libpq's buffer.
        unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(v), &tamanho);
        const QByteArray b(reinterpret_cast<const char *>(bytes), qsizetype(tamanho));
        PQfreemem(bytes);
        return b;
    }
    default: return QString::fromUtf8(v, n);
    }
}

// Unlisted type identifiers, text types among them, give QString.
int TipoQtPostgreSQL(unsigned int tipo)
{
    switch (tipo) {
    case OidBool: return QMetaType::Bool;
    case OidInt8: return QMetaType::LongLong;
    case OidInt2: case OidInt4: case OidVoid: case OidRegproc: case OidXid: case OidCid: return QMetaType::Int;
    case OidNumeric: case OidFloat4: case OidFloat8: return QMetaType::Double;
    case OidAbstime: case OidReltime: case OidDate: return QMetaType::QDate;
    case OidTime: case OidTimeTz: return QMetaType::QTime;
    case OidTimestamp: case OidTimestampTz: return QMetaType::QDateTime;
    case OidBytea: return QMetaType::QByteArray;
    default: return QMetaType::QString;
    }
}

// Tries from_chars over the given length first. Otherwise it accepts only NaN, Infinity and
// -Infinity, compared case-insensitively over the whole text, and returns false for anything else.
bool RealPostgreSQL(const char *texto, int tamanho, double &valor)
{
    if (std::from_chars(texto, texto + tamanho, valor).ec == std::errc())
        return true;
    if (qstricmp(texto, "NaN") == 0)
        valor = qQNaN();
    else if (qstricmp(texto, "Infinity") == 0)
        valor = qInf();
    else if (qstricmp(texto, "-Infinity") == 0)
        valor = -qInf();
    else
        return false;
    return true;
}

void LancarErroPostgreSQL(const TnDMConexao &conexao, const char *motivo, const PGresult *resultado, const QString &sql)
{
    LancarErro(conexao, ErroPostgreSQL(conexao, motivo, resultado), sql);
}

// Drops any earlier server-side statement of this command and PREPAREs the text under a new name.
// It also forgets the parameter types read for the old one.
void TComando::PrepararPostgreSQL(const QList<TTipoValorSQL> &casts)
{
    auto *pg = static_cast<PGconn *>(FConexao.HandleNativo());
    if (!d->NomePG.isEmpty()) {
        PQclear(PQexec(pg, QByteArray("DEALLOCATE " + d->NomePG).constData()));
        d->NomePG.clear();
    }
    // A process-wide atomic counter, written in hex, keeps names distinct across threads and
    // connections of the process.
    static std::atomic<quint32> preparados{0};
    const QByteArray nome = "vexa_leitor_" + QByteArray::number(++preparados, 16);
    PGresult *r = PQexec(pg, QByteArray("PREPARE " + nome + " AS " + TextoParaMotor(casts).toUtf8()).constData());
    if (PQresultStatus(r) != PGRES_COMMAND_OK) {
        const QSqlError erro = ErroPostgreSQL(FConexao, "Unable to prepare statement", r);
        PQclear(r);
        // The result is cleared before throwing. The old name was already deallocated, so NomePG
        // stays empty after a failure.
        LancarErro(FConexao, erro, FSQL);
    }
    PQclear(r);
    d->NomePG = nome;
    d->CastsPG = casts;
    d->TiposPG.clear();
    d->TiposPGLidos = false;
}

// Only sends, asynchronously; reading the results is left to the caller. Throws when libpq refuses
// the send.
void TComando::EnviarPostgreSQL(const QVariantList &valores)
{
    ConferirValores(valores);
    auto *pg = static_cast<PGconn *>(FConexao.HandleNativo());
    const int n = int(valores.size());
    // A text without values is sent as a plain query and is never prepared.
    if (n == 0) {
        if (!PQsendQuery(pg, TextoParaMotor({}).toUtf8().constData()))
            LancarErro(FConexao, ErroPostgreSQL(FConexao, "Unable to send query", nullptr), FSQL);
        return;
    }
    const QList<TTipoValorSQL> casts = CastsPostgreSQL(valores);
    // Prepares again when there is no name yet or when this run's casts differ.
    if (d->NomePG.isEmpty() || casts != d->CastsPG)
        PrepararPostgreSQL(casts);
    // The type the server gave a parameter, asked once per statement and only
    // for a real written with a fraction or an exponent.
    const auto tipoDoParametro = [&](int i) -> Oid {
        // A failed describe leaves TiposPG empty, so every index gives 0 and falls to the full
        // written-out form below.
        if (!d->TiposPGLidos) {
            d->TiposPGLidos = true;
            PGresult *r = PQdescribePrepared(pg, d->NomePG.constData());
            if (PQresultStatus(r) == PGRES_COMMAND_OK)
                for (int k = 0; k < PQnparams(r); ++k)
                    d->TiposPG.push_back(PQparamtype(r, k));
            PQclear(r);
        }
        return i < int(d->TiposPG.size()) ? d->TiposPG[size_t(i)] : Oid(0);
    };
    // Each value as the text of the literal the driver writes for it (its quotes
    // taken off); the server reads it as the parameter's type.
    std::vector<QByteArray> textos(static_cast<size_t>(n));
    // A null pointer tells libpq the parameter is NULL.
    std::vector<const char *> ponteiros(size_t(n), nullptr);
    for (int i = 0; i < n; ++i) {
        const QVariant v = ValorParaMotor(valores[i], TTipoBanco::PostgreSQL);
        if (NuloParaODriver(v))
            continue;
        QByteArray &t = textos[size_t(i)];
        switch (v.metaType().id()) {
        case QMetaType::LongLong: t = QByteArray::number(v.toLongLong()); break;
        case QMetaType::Double: {
            const double x = v.toDouble();
            if (std::isnan(x)) {
                t = "NaN";
                break;
            }
            if (std::isinf(x)) {
                t = x < 0 ? "-Infinity" : "Infinity";
                break;
            }
            // toString gives the shortest form. An integral double such as 3.0 becomes "3" and is
            // sent unchanged.
            t = v.toString().toLatin1();
            if (!t.contains('.') && !t.contains('e'))
                break;
            // A numeric constant for the server, converted to the parameter's
            // type: rounded (half away from zero) for an integer, written out
            // in full for a text.
            switch (tipoDoParametro(i)) {
            case OidFloat4: case OidFloat8: case OidNumeric: break;
            case OidInt2: case OidInt4: case OidInt8:
                // Past about ±9.2e18 the rounded value would not fit qint64, so the original text
                // stays.
                if (std::fabs(x) < 9.2e18)
                    t = QByteArray::number(qint64(std::round(x)));
                break;
            // For example, 1e+20 becomes "100000000000000000000" for a parameter of any other
            // type.
            default: t = QString::number(x, 'f', QLocale::FloatingPointShortest).toLatin1();
            }
            break;
        }
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            size_t tamanho = 0;
            // Escapes by this connection's settings. The size includes the terminating NUL, so the
            // copy stops at that NUL.
            unsigned char *e = PQescapeByteaConn(pg, reinterpret_cast<const unsigned char *>(b.constData()),
                                                 size_t(b.size()), &tamanho);
            t = QByteArray(reinterpret_cast<const char *>(e));
            PQfreemem(e);
            break;
        }
        // Times are written in the C locale with milliseconds.
        case QMetaType::QTime: t = QLocale::c().toString(v.toTime(), u"hh:mm:ss.zzz").toLatin1(); break;
        default: t = v.toString().toUtf8();
        }
        // The pointers refer into textos, which lives past the send call.
        ponteiros[size_t(i)] = t.constData();
    }
    // Null lengths and formats send every parameter as text; the final 0 asks for text results.
    if (!PQsendQueryPrepared(pg, d->NomePG.constData(), n, ponteiros.data(), nullptr, nullptr, 0))
        LancarErro(FConexao, ErroPostgreSQL(FConexao, "Unable to send query", nullptr), FSQL);
}

// Returns the number of rows changed.
qint64 TComando::Executar(const QVariantList &valores)
{
    if (d->EmLeitura) {
        // While this command's result is being read, a fresh TComando with the same text and
        // declared kinds runs instead. The reader's statement is then never reset or rerun
        // underneath it.
        TComando proprio(FConexao, FSQL);
        proprio.DeclararTipos(d->Declarados);
        return proprio.Executar(valores);
    }
    // On SQLite a text with parameters runs through the engine's own interface,
    // bound as the driver binds; the same error and the same count of rows.
    if (FConexao.TipoBanco() == TTipoBanco::SQLite && !d->Partes.Nomes.isEmpty()) {
        sqlite3_stmt *instrucao = VincularSQLite(valores);
        auto *banco = static_cast<sqlite3 *>(FConexao.HandleNativo());
        // Rows a statement returns are stepped past; only SQLITE_DONE counts as success.
        int rc;
        do
            rc = sqlite3_step(instrucao);
        while (rc == SQLITE_ROW);
        if (rc != SQLITE_DONE)
            LancarErroDoPasso(FConexao, instrucao, rc, FSQL);
        // Read before the reset, from the connection's last change count.
        const qint64 linhas = sqlite3_changes64(banco);
        sqlite3_reset(instrucao);
        return linhas;
    }
    Rodar(valores);
    const qint64 linhas = d->Query->numRowsAffected();
    // finish() releases the statement until its next run.
    d->Query->finish();
    return linhas;
}

// Returns every row at once, then gives each column a kind and normalizes every value to it.
TResultadoSQL TComando::Consultar(const QVariantList &valores)
{
    // Same reason as in Executar: a command being read runs through a fresh copy.
    if (d->EmLeitura) {
        TComando proprio(FConexao, FSQL);
        proprio.DeclararTipos(d->Declarados);
        return proprio.Consultar(valores);
    }
    TResultadoSQL r;
    // A column's name as the engine gives it, kept in upper case.
    const auto nomeColuna = [this](int i, const QString &nome) {
        // The upper-case name is cached per position, so a run with unchanged names does not
        // upper-case them again.
        if (nome != d->NomesMotor[i]) {
            d->NomesMotor[i] = nome;
            d->Nomes[i] = nome.toUpper();
        }
        return d->Nomes[i];
    };
    // The caches are rebuilt empty only when the column count changes.
    const auto colunas = [this](int n) {
        if (d->NomesMotor.size() != n) {
            d->NomesMotor = QStringList(n);
            d->Nomes = QStringList(n);
        }
    };
    int n;
    if (FConexao.TipoBanco() == TTipoBanco::SQLite && !d->Partes.Nomes.isEmpty()) {
        // Stepped through the engine's own interface: the names, kinds and
        // values the driver gives (a name without its double quotes).
        sqlite3_stmt *st = VincularSQLite(valores);
        n = sqlite3_column_count(st);
        colunas(n);
        for (int i = 0; i < n; ++i) {
            TColunaSQL c;
            // Double quotes are removed from the name, as the driver gives names.
            c.Nome = nomeColuna(i, QString::fromUtf8(sqlite3_column_name(st, i)).remove(QLatin1Char('"')));
            // The kinds come from declared types; expression columns stay Indefinido until the
            // values decide.
            c.Tipo = TipoDeclarado(sqlite3_column_decltype(st, i));
            r.Colunas.append(c);
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QVariantList linha;
            linha.reserve(n);
            for (int i = 0; i < n; ++i)
                linha.append(ValorSQLite(st, i));
            r.Linhas.append(std::move(linha));
        }
        // A step failure resets the statement and throws; the rows already read are dropped.
        if (rc != SQLITE_DONE)
            LancarErroDoPasso(FConexao, st, rc, FSQL);
        sqlite3_reset(st);
    } else {
        // PostgreSQL, and SQLite texts without parameters, run through the driver.
        Rodar(valores);
        QSqlQuery &q = *d->Query;
        const QSqlRecord reg = q.record();
        n = reg.count();
        const bool sqlite = FConexao.TipoBanco() == TTipoBanco::SQLite;
        sqlite3_stmt *st = nullptr;
        // Through the driver, SQLite kinds still come from declared types when the driver exposes
        // the statement. Otherwise they stay Indefinido.
        if (sqlite) {
            const QVariant h = q.result()->handle();
            if (qstrcmp(h.typeName(), "sqlite3_stmt*") == 0)
                st = *static_cast<sqlite3_stmt *const *>(h.constData());
        }
        colunas(n);
        for (int i = 0; i < n; ++i) {
            TColunaSQL c;
            c.Nome = nomeColuna(i, reg.fieldName(i));
            if (sqlite)
                c.Tipo = st ? TipoDeclarado(sqlite3_column_decltype(st, i)) : TTipoValorSQL::Indefinido;
            else
                c.Tipo = TipoDoCampoSql(reg.field(i));
            r.Colunas.append(c);
        }
        while (q.next()) {
            QVariantList linha;
            linha.reserve(n);
            for (int i = 0; i < n; ++i)
                linha.append(q.value(i));
            r.Linhas.append(std::move(linha));
        }
        // An error while fetching shows only after next() stops, so it is checked once the loop
        // ends.
        if (q.lastError().isValid()) {
            const QSqlError erro = q.lastError();
            q.finish();
            LancarErro(FConexao, erro, FSQL);
        }
        q.finish();
    }
    // Each Indefinido kind is taken from the values; then every value in the column is converted.
    // For example, the texts of a SQLite DATE column become QDates.
    for (int i = 0; i < n; ++i) {
        TColunaSQL &c = r.Colunas[i];
        if (c.Tipo == TTipoValorSQL::Indefinido)
            c.Tipo = TipoPelosValores(r.Linhas, i);
        for (QVariantList &l : r.Linhas)
            l[i] = Normalizar(l[i], c.Tipo);
    }
    return r;
}

namespace {

// When a connection's table reaches this size, it is emptied whole before the next insert, not
// trimmed.
constexpr int MaximoComandosGuardados = 256;

// The kept statements of every open connection (a connection is used by one
// thread, but connections of several threads share the table).
struct TGuardados {
    QMutex Trava;
    // Keyed by connection address, then by the caller's SQL text.
    QHash<const TnDMConexao *, QHash<QString, std::shared_ptr<TComando>>> PorConexao;
};

TGuardados &Guardados()
{
    static TGuardados g;
    return g;
}

// The first word of a text, upper case.
QString PrimeiraPalavra(const QString &sql)
{
    // Skips leading spaces and opening parentheses, so "(SELECT" gives "SELECT". The word stops at
    // the first non-letter, and a leading comment gives an empty word.
    qsizetype i = 0;
    while (i < sql.size() && (sql.at(i).isSpace() || sql.at(i) == QLatin1Char('(')))
        ++i;
    qsizetype f = i;
    while (f < sql.size() && sql.at(f).isLetter())
        ++f;
    return sql.mid(i, f - i).toUpper();
}

bool EhComandoDeDados(const QString &sql)
{
    // Only statements starting with these words are kept; WITH counts as data.
    static const QStringList palavras{QStringLiteral("SELECT"), QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
                                      QStringLiteral("DELETE"), QStringLiteral("WITH")};
    return palavras.contains(PrimeiraPalavra(sql));
}

} // namespace

// The first word alone decides: CREATE, ALTER or DROP.
bool MudaEsquema(const QString &sql)
{
    static const QStringList palavras{QStringLiteral("CREATE"), QStringLiteral("ALTER"), QStringLiteral("DROP")};
    return palavras.contains(PrimeiraPalavra(sql));
}

std::shared_ptr<TComando> ComandoGuardado(TnDMConexao &conexao, const QString &sql)
{
    // Only texts containing ':' that start with a data word are kept and shared; every other text
    // gets a fresh TComando. A schema change first forgets the connection's kept statements, so
    // later runs prepare again.
    if (!sql.contains(QLatin1Char(':')) || !EhComandoDeDados(sql)) {
        if (MudaEsquema(sql))
            EsquecerComandos(conexao);
        return std::make_shared<TComando>(conexao, sql);
    }
    TGuardados &g = Guardados();
    {
        // The lookup holds the lock only briefly, and the TComando is built with the lock
        // released.
        QMutexLocker trava(&g.Trava);
        const auto &comandos = g.PorConexao[&conexao];
        auto it = comandos.constFind(sql);
        if (it != comandos.constEnd())
            return *it;
    }
    // This constructor rewrites and splits the text; insert later replaces any entry added for the
    // same text meanwhile.
    auto comando = std::make_shared<TComando>(conexao, sql);
    QMutexLocker trava(&g.Trava);
    auto &comandos = g.PorConexao[&conexao];
    if (comandos.size() >= MaximoComandosGuardados) {
        QHash<QString, std::shared_ptr<TComando>> descartados;
        descartados.swap(comandos);
        // The dropped statements are destroyed with the lock released, since their destructors may
        // DEALLOCATE on the server.
        trava.unlock();
        descartados.clear();
        trava.relock();
    }
    // Looked up again, because the outer table may have changed while the lock was released.
    g.PorConexao[&conexao].insert(sql, comando);
    return comando;
}

std::shared_ptr<TComando> ComandoGuardado(TnDMConexao &conexao, const QString &sql, const QList<TTipoValorSQL> &tipos)
{
    std::shared_ptr<TComando> c = ComandoGuardado(conexao, sql);
    // Kinds are declared only when they differ, so an unchanged list keeps the prepared statement.
    if (c->TiposDeclarados() != tipos)
        c->DeclararTipos(tipos);
    return c;
}

// Removes the connection's table under the lock. Its commands are destroyed when descartados goes
// out of scope after the lock is released, unless callers still hold them.
void EsquecerComandos(const TnDMConexao &conexao)
{
    QHash<QString, std::shared_ptr<TComando>> descartados;
    {
        TGuardados &g = Guardados();
        QMutexLocker trava(&g.Trava);
        auto it = g.PorConexao.find(&conexao);
        if (it == g.PorConexao.end())
            return;
        descartados.swap(*it);
        g.PorConexao.erase(it);
    }
}

} // namespace SqlExecucao
