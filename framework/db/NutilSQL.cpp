/*
 * Turns Qt values into SQL literal text in the current connection's dialect and builds simple
 * column comparisons from them. The value kind decides the form: integers and booleans as whole
 * numbers, numbers in C notation, dates through the dialect's literal functions, anything else as
 * a quoted string. A value that does not fit its kind raises EnErro. The overloads taking a field
 * type or a field resolve to a kind and end in the same ValorParaSQL and CondicaoSQL.
 */
#include "NutilSQL.h"
#include "EnErro.h"
#include "Nutil.h"
#include "SqlExecucao.h"
#include "TnDMConexao.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace Nutil {

namespace {

SqlDialeto DialetoAtual()
{
    // With no current connection the SQLite dialect is used.
    const TnDMConexao *c = nDMConexaoAtual();
    return SqlDialeto(c ? c->TipoBanco() : TTipoBanco::SQLite);
}

[[noreturn]] void Invalido(const QVariant &valor)
{
    throw EnErro(QStringLiteral("Valor inválido: %1").arg(valor.toString()));
}

QString Texto(const QString &s)
{
    QString r = s;
    r.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + r + QLatin1Char('\'');
}

QString Numero(double x, const QVariant &original)
{
    if (!std::isfinite(x))
        Invalido(original);
    // Zero is written as 0, negative zero included.
    if (x == 0.0)
        return QStringLiteral("0");
    // Whole values are printed in full with no exponent, 1e20 giving 100000000000000000000; the
    // buffer fits the 309 digits of the largest double.
    if (x == std::trunc(x)) {
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.0f", x);
        return QString::fromLatin1(buf);
    }
    char buf[64];
    // Fractions keep 15 significant digits, which drops binary noise: 0.1+0.2 gives 0.3.
    std::snprintf(buf, sizeof buf, "%.15g", x);
    return QString::fromLatin1(buf);
}

qint64 InteiroDeTexto(const QVariant &valor)
{
    bool ok = false;
    const qint64 n = valor.toString().trimmed().toLongLong(&ok);
    if (!ok)
        Invalido(valor);
    return n;
}

double NumeroDeTexto(const QVariant &valor)
{
    const QString t = valor.toString().trimmed();
    bool ok = false;
    // The C locale is tried first, so a dot decimal reads the same whatever the system locale;
    // TryStrToFloat is the fallback.
    double x = QLocale::c().toDouble(t, &ok);
    if (!ok && !Nutil::TryStrToFloat(t, x))
        Invalido(valor);
    return x;
}

bool EhTexto(const QVariant &v)
{
    return v.metaType().id() == QMetaType::QString || v.metaType().id() == QMetaType::QChar;
}

} // namespace

QString ValorParaSQL(const QVariant &valor)
{
    return ValorParaSQL(valor, SqlExecucao::TipoDoValor(valor));
}

QString ValorParaSQL(const QVariant &valor, TTipoValorSQL tipo)
{
    if (!valor.isValid() || valor.isNull())
        return QStringLiteral("NULL");
    const SqlDialeto dialeto = DialetoAtual();
    switch (tipo) {
    case TTipoValorSQL::Inteiro:
    case TTipoValorSQL::Logico: {
        // Text must be a whole number after trimming: " 12 " gives 12, "12.5" raises.
        if (EhTexto(valor))
            return QString::number(InteiroDeTexto(valor));
        if (valor.metaType().id() == QMetaType::Double || valor.metaType().id() == QMetaType::Float) {
            const double x = valor.toDouble();
            // A floating value must be whole: 3.0 gives 3, 3.5 raises.
            if (!std::isfinite(x) || x != std::trunc(x))
                Invalido(valor);
            return Numero(x, valor);
        }
        if (valor.metaType().id() == QMetaType::Bool)
            return valor.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        bool ok = false;
        const qint64 n = valor.toLongLong(&ok);
        if (!ok)
            Invalido(valor);
        return QString::number(n);
    }
    case TTipoValorSQL::Numero: {
        if (EhTexto(valor))
            return Numero(NumeroDeTexto(valor), valor);
        bool ok = false;
        const double x = valor.toDouble(&ok);
        if (!ok)
            Invalido(valor);
        return Numero(x, valor);
    }
    case TTipoValorSQL::Data:
    case TTipoValorSQL::DataHora: {
        QDateTime dt;
        if (valor.metaType().id() == QMetaType::QDate)
            dt = QDateTime(valor.toDate(), QTime(0, 0));
        else if (valor.metaType().id() == QMetaType::QDateTime)
            dt = valor.toDateTime();
        else if (EhTexto(valor)) {
            const QString t = valor.toString().trimmed();
            // Text is tried as dd/MM/yyyy, then as ISO on its first ten characters. Longer text
            // with a dash at position 4 keeps its time, the space before the time becoming the ISO
            // T.
            QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
            if (!d.isValid())
                d = QDate::fromString(t.left(10), Qt::ISODate);
            if (!d.isValid())
                Invalido(valor);
            dt = t.size() > 10 && t[4] == QLatin1Char('-')
                     ? QDateTime::fromString(QString(t).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODate)
                     : QDateTime(d, QTime(0, 0));
            if (!dt.isValid())
                Invalido(valor);
        } else {
            Invalido(valor);
        }
        // A value that EhDataZero accepts becomes NULL rather than a literal.
        if (Nutil::EhDataZero(dt))
            return QStringLiteral("NULL");
        return tipo == TTipoValorSQL::Data ? dialeto.LiteralData(dt.date()) : dialeto.LiteralDataHora(dt);
    }
    case TTipoValorSQL::Binario:
        // Binary values cannot be written as literals and always raise.
        Invalido(valor);
    case TTipoValorSQL::Texto:
    case TTipoValorSQL::Indefinido:
    default:
        // A double is quoted in the same notation as numbers and a date as yyyy-MM-dd, whatever
        // the locale.
        if (valor.metaType().id() == QMetaType::Double)
            return Texto(Numero(valor.toDouble(), valor));
        if (valor.metaType().id() == QMetaType::QDate)
            return Texto(valor.toDate().toString(QStringLiteral("yyyy-MM-dd")));
        return Texto(valor.toString());
    }
}

QString CondicaoSQL(const QString &coluna, const QString &operador, const QVariant &valor)
{
    return CondicaoSQL(coluna, operador, valor, SqlExecucao::TipoDoValor(valor));
}

QString CondicaoSQL(const QString &coluna, const QString &operador, const QVariant &valor, TTipoValorSQL tipo)
{
    const QString literal = ValorParaSQL(valor, tipo);
    // A NULL literal turns = into IS NULL and <> or != into IS NOT NULL, since a comparison with
    // NULL is never true; other operators keep NULL as written.
    if (literal == QLatin1String("NULL")) {
        const QString op = operador.trimmed();
        if (op == QLatin1String("="))
            return coluna + QLatin1String(" IS NULL");
        if (op == QLatin1String("<>") || op == QLatin1String("!="))
            return coluna + QLatin1String(" IS NOT NULL");
    }
    return coluna + QLatin1Char(' ') + operador.trimmed() + QLatin1Char(' ') + literal;
}

QString ValorParaFiltro(const QVariant &valor)
{
    return ValorParaSQL(valor);
}

QString ValorParaSQL(const QVariant &valor, TnFieldType tipo)
{
    const TTipoValorSQL t = SqlExecucao::TipoDoCampo(tipo);
    // A field type with no mapped kind falls back to the kind of the value.
    return ValorParaSQL(valor, t == TTipoValorSQL::Indefinido ? SqlExecucao::TipoDoValor(valor) : t);
}

QString CondicaoSQL(const QString &coluna, const QString &operador, const QVariant &valor, TnFieldType tipo)
{
    const TTipoValorSQL t = SqlExecucao::TipoDoCampo(tipo);
    return CondicaoSQL(coluna, operador, valor, t == TTipoValorSQL::Indefinido ? SqlExecucao::TipoDoValor(valor) : t);
}

QString ValorParaSQL(const TnField *campo, const QString &operador, bool)
{
    return CondicaoSQL(campo->FieldName(), operador, campo->Value(), campo->DataType());
}

QString ValorParaFiltro(const TnField *campo, const QString &operador)
{
    return ValorParaSQL(campo, operador);
}

} // namespace Nutil
