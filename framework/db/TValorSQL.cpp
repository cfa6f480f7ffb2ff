/*
 * Holds a value by its kind and writes it either as an SQLite binding or as a field of
 * PostgreSQL's COPY text format. The constructors normalise their input: zero and invalid dates
 * become NULL, booleans and the variant's integer types become qint64, and other variant types
 * become their text. Writers check Aceito before writing and call Recusar otherwise. Dates are
 * rendered by the local digit helpers, and texts are encoded into a per-thread buffer that is
 * reused for each value.
 */
#include "TValorSQL.h"
#include "EnErro.h"
#include "Nutil.h"

#include <QStringEncoder>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <sqlite3.h>

namespace {

// Texts are made in a buffer of the writing thread, kept from value to value
// instead of a new one per value.
thread_local QByteArray GTexto;

// UTF-8 of a text appended to saida, by Qt's encoder straight into its end
// (no array of its own per text).
void Utf8(QByteArray &saida, const QString &texto)
{
    QStringEncoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const qsizetype inicio = saida.size();
    // requiredSpace is an upper bound for the text's UTF-16 length, so the array is grown first
    // and then cut back to where the encoder stopped.
    saida.resize(inicio + utf8.requiredSpace(texto.size()));
    const char *fim = utf8.appendToBuffer(saida.data() + inicio, texto);
    saida.resize(fim - saida.constData());
}

// A number in at least `largura` characters, zeros after its sign (printf's "%0*d").
char *Digitos(char *p, int valor, int largura)
{
    char d[12];
    int n = 0;
    // The magnitude is taken in unsigned arithmetic, so the most negative int does not overflow;
    // its 10 digits fit in d.
    unsigned v = valor < 0 ? 0u - unsigned(valor) : unsigned(valor);
    do {
        d[n++] = char('0' + v % 10);
        v /= 10;
    } while (v);
    if (valor < 0) {
        *p++ = '-';
        // The sign counts toward the width: Digitos(p, -5, 3) writes "-05".
        --largura;
    }
    for (int k = n; k < largura; ++k)
        *p++ = '0';
    while (n)
        *p++ = d[--n];
    return p;
}

// "yyyy-MM-dd", with " HH:mm:ss" when comHora and ".zzz" when there are
// milliseconds, in `buf` (40 characters); its length.
int TextoData(char *buf, qint64 dia, int milissegundos, bool comHora)
{
    int ano, mes, diaDoMes;
    QDate::fromJulianDay(dia).getDate(&ano, &mes, &diaDoMes);
    char *p = Digitos(buf, ano, 4);
    *p++ = '-';
    p = Digitos(p, mes, 2);
    *p++ = '-';
    p = Digitos(p, diaDoMes, 2);
    if (comHora) {
        *p++ = ' ';
        // Example: 45296789 ms gives 12, 754 % 60 = 34 and 45296 % 60 = 56, then .789, so the
        // result is "12:34:56.789".
        p = Digitos(p, milissegundos / 3600000, 2);
        *p++ = ':';
        p = Digitos(p, milissegundos / 60000 % 60, 2);
        *p++ = ':';
        p = Digitos(p, milissegundos / 1000 % 60, 2);
        // Whole seconds drop the fraction: 45296000 ms gives "12:34:56".
        if (milissegundos % 1000) {
            *p++ = '.';
            p = Digitos(p, milissegundos % 1000, 3);
        }
    }
    return int(p - buf);
}

// A real as COPY takes it: an integral value without decimals, another in the
// fewest digits that read back as the same double (as a bound parameter gives it).
void TextoReal(QByteArray &saida, double x)
{
    if (!std::isfinite(x))
        throw EnErro(QStringLiteral("Valor inválido: %1").arg(x));
    char buf[400];
    // An integral value is printed in fixed notation with no decimals, so 1e20 becomes 21 digits
    // rather than exponent form; the 400-character buffer holds even the largest double. Any other
    // value gets the shortest form that round-trips, e.g. 0.1 as "0.1".
    const std::to_chars_result r = x == std::trunc(x)
                                       ? std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 0)
                                       : std::to_chars(buf, buf + sizeof buf, x);
    saida.append(buf, r.ptr - buf);
}

// Bytes of a text field of COPY, with its special characters escaped.
void Escapar(QByteArray &saida, const QByteArray &bytes)
{
    const auto especial = [](char c) { return c == '\\' || c == '\t' || c == '\n' || c == '\r'; };
    // Fast path: when there are no special characters, the bytes are appended whole.
    if (std::none_of(bytes.begin(), bytes.end(), especial)) {
        saida += bytes;
        return;
    }
    for (const char c : bytes) {
        switch (c) {
        case '\\': saida += "\\\\"; break;
        case '\t': saida += "\\t"; break;
        case '\n': saida += "\\n"; break;
        case '\r': saida += "\\r"; break;
        default: saida += c;
        }
    }
}

} // namespace

TValorSQL::TValorSQL(const QDate &data)
{
    // A zero date leaves FValor as monostate, which means NULL.
    if (!Nutil::EhDataZero(data))
        FValor = TData{data.toJulianDay()};
}

TValorSQL::TValorSQL(const QDateTime &momento)
{
    const QDate d = momento.date();
    if (!Nutil::EhDataZero(d))
        FValor = TMomento{d.toJulianDay(), momento.time().msecsSinceStartOfDay()};
}

TValorSQL::TValorSQL(const QVariant &valor)
{
    // A null variant, typed or not, is NULL.
    if (!valor.isValid() || valor.isNull())
        return;
    switch (valor.metaType().id()) {
    // Dates go through the typed constructors, so the zero-date rule applies to variants too.
    case QMetaType::QDate: *this = TValorSQL(valor.toDate()); return;
    case QMetaType::QDateTime: *this = TValorSQL(valor.toDateTime()); return;
    case QMetaType::Bool: FValor = qint64(valor.toBool() ? 1 : 0); return;
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::LongLong: case QMetaType::ULongLong:
        FValor = valor.toLongLong();
        return;
    case QMetaType::Float: case QMetaType::Double: FValor = valor.toDouble(); return;
    case QMetaType::QByteArray: FValor = valor.toByteArray(); return;
    // Every other type, QString and QChar included, is kept as its toString text.
    default: FValor = valor.toString(); return;
    }
}

namespace {

bool TextoAceito(QStringView texto)
{
    return !texto.contains(QChar(0));
}

} // namespace

bool TValorSQL::Aceito() const
{
    // Only reals and texts can be refused; every other kind is always accepted.
    if (const double *x = std::get_if<double>(&FValor))
        return std::isfinite(*x);
    if (const QString *t = std::get_if<QString>(&FValor))
        return TextoAceito(*t);
    return true;
}

bool TValorSQL::Aceito(const QVariant &valor)
{
    switch (valor.metaType().id()) {
    case QMetaType::Double: return std::isfinite(*static_cast<const double *>(valor.constData()));
    case QMetaType::Float: return std::isfinite(*static_cast<const float *>(valor.constData()));
    case QMetaType::QString: return TextoAceito(*static_cast<const QString *>(valor.constData()));
    case QMetaType::QChar: return *static_cast<const QChar *>(valor.constData()) != QChar(0);
    default: return true;
    }
}

void TValorSQL::Recusar(const QString &coluna) const
{
    const double *x = std::get_if<double>(&FValor);
    // A refused value that is not a real can only be a text holding U+0000, so a fixed label names
    // it.
    const QString valor = x ? QString::number(*x) : QStringLiteral("texto com caractere nulo");
    // A name that starts with ':' is a bound parameter, not a column.
    if (coluna.startsWith(QLatin1Char(':')))
        throw EnErro(QStringLiteral("Valor inválido (%1) no parâmetro %2").arg(valor, coluna));
    throw EnErro(QStringLiteral("Valor inválido (%1) na coluna %2").arg(valor, coluna));
}

int TValorSQL::VincularSQLite(sqlite3_stmt *instrucao, int n) const
{
    return std::visit(
        [&](const auto &v) -> int {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return sqlite3_bind_null(instrucao, n);
            } else if constexpr (std::is_same_v<T, qint64>) {
                return sqlite3_bind_int64(instrucao, n, v);
            } else if constexpr (std::is_same_v<T, double>) {
                return sqlite3_bind_double(instrucao, n, v);
            } else if constexpr (std::is_same_v<T, QByteArray>) {
                // SQLITE_TRANSIENT makes SQLite copy the bytes before returning, which is required
                // here because the buffers are locals or the reused thread buffer.
                return sqlite3_bind_blob64(instrucao, n, v.constData(), sqlite3_uint64(v.size()), SQLITE_TRANSIENT);
            } else if constexpr (std::is_same_v<T, TData> || std::is_same_v<T, TMomento>) {
                // On SQLite a date-time at midnight is written as its date.
                char buf[40];
                int tamanho;
                if constexpr (std::is_same_v<T, TData>)
                    tamanho = TextoData(buf, v.Dia, 0, false);
                else
                    tamanho = TextoData(buf, v.Dia, v.Milissegundos, v.Milissegundos != 0);
                return sqlite3_bind_text64(instrucao, n, buf, sqlite3_uint64(tamanho), SQLITE_TRANSIENT, SQLITE_UTF8);
            } else {
                QByteArray &texto = GTexto;
                // The shared buffer is emptied before each text, so nothing from the previous
                // value remains.
                texto.resize(0);
                Utf8(texto, v);
                return sqlite3_bind_text64(instrucao, n, texto.constData(), sqlite3_uint64(texto.size()),
                                           SQLITE_TRANSIENT, SQLITE_UTF8);
            }
        },
        FValor);
}

void TValorSQL::AcrescentarCopy(QByteArray &saida) const
{
    std::visit(
        [&](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                // \N is COPY's marker for NULL in text format.
                saida += "\\N";
            } else if constexpr (std::is_same_v<T, qint64>) {
                char buf[24];
                saida.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr - buf);
            } else if constexpr (std::is_same_v<T, double>) {
                TextoReal(saida, v);
            } else if constexpr (std::is_same_v<T, TData>) {
                char buf[40];
                saida.append(buf, TextoData(buf, v.Dia, 0, false));
            } else if constexpr (std::is_same_v<T, TMomento>) {
                char buf[40];
                // Unlike on SQLite, COPY always gets the time part, even at midnight.
                saida.append(buf, TextoData(buf, v.Dia, v.Milissegundos, true));
            } else if constexpr (std::is_same_v<T, QByteArray>) {
                // Bytes go as the text they read as.
                Escapar(saida, QString::fromUtf8(v).toUtf8());
            } else {
                QByteArray &texto = GTexto;
                texto.resize(0);
                Utf8(texto, v);
                // Texts are encoded to UTF-8 first, then their tab, newline, carriage return and
                // backslash are escaped.
                Escapar(saida, texto);
            }
        },
        FValor);
}
