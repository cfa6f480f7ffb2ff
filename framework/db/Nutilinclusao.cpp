/*
 * Parses inclusion texts into items (Ler) and turns them into SQL conditions, membership tests or
 * lists of single numbers. Each public function parses the text again, so an invalid text raises
 * the same error from any of them. Integer values are rewritten in canonical form and compared as
 * numbers. Classification values are kept as typed and compared as text.
 */
#include "Nutilinclusao.h"
#include "EnErro.h"

#include <QRegularExpression>
#include <QStringList>

namespace Nutilinclusao {

namespace {

struct TItem {
    QString De;     // canonical text of the value (or of the range's start)
    QString Ate;    // empty for a single value
    // Numeric values, set only for Inteiro; they stay 0 for Classificacao.
    qint64 NDe = 0, NAte = 0;
};

[[noreturn]] void Invalido(const QString &item)
{
    throw EnErro(QStringLiteral("Filtro inválido: %1").arg(item));
}

// The pattern rejects blanks and letters first; toLongLong then fails on a number beyond qint64.
// "+007" is given back as "7" and "-05" as "-5". The whole item goes into the error message.
QString Valor(const QString &t, TTipoInclusao tipo, const QString &item, qint64 &numero)
{
    static const QRegularExpression inteiro(QStringLiteral("^[+-]?[0-9]+$"));
    static const QRegularExpression classif(QStringLiteral("^[0-9]+(\\.[0-9]+)*$"));
    if (tipo == Inteiro) {
        if (!inteiro.match(t).hasMatch())
            Invalido(item);
        bool ok = false;
        numero = t.toLongLong(&ok);
        if (!ok)
            Invalido(item);
        return QString::number(numero);
    }
    if (!classif.match(t).hasMatch())
        Invalido(item);
    return t;
}

QList<TItem> Ler(const QString &texto, TTipoInclusao tipo)
{
    QList<TItem> itens;
    for (const QString &bruto : texto.split(QLatin1Char(';'))) {
        const QString item = bruto.trimmed();
        if (item.isEmpty())
            continue;
        TItem r;
        // Only the first ".." splits, so "1..5..7" fails on "5..7", and "1.." fails on its empty
        // end.
        const int sep = item.indexOf(QLatin1String(".."));
        if (sep < 0) {
            r.De = Valor(item, tipo, item, r.NDe);
        } else {
            r.De = Valor(item.left(sep).trimmed(), tipo, item, r.NDe);
            r.Ate = Valor(item.mid(sep + 2).trimmed(), tipo, item, r.NAte);
            // Text comparison makes "1.10" less than "1.9", so "1.9..1.10" is rejected as
            // inverted.
            const bool invertido = tipo == Inteiro ? r.NDe > r.NAte : r.De > r.Ate;
            if (invertido)
                Invalido(item);
        }
        itens.append(r);
    }
    return itens;
}

QString Literal(const QString &v, TTipoInclusao tipo)
{
    // Classification values hold only digits and dots, so quoting them needs no escaping.
    return tipo == Inteiro ? v : QLatin1Char('\'') + v + QLatin1Char('\'');
}

} // namespace

QString FilterInterval(const QString &coluna, const QString &texto, TFormaFiltro forma, TTipoInclusao tipo)
{
    const QList<TItem> itens = Ler(texto, tipo);
    if (itens.isEmpty())
        return forma == ComConector ? QString() : QStringLiteral(" (1 = 1) ");
    QStringList unicos, partes;
    // Repeated single values collapse into one IN list. "3;1..5;3;8" on C gives " AND (C IN (3, 8)
    // OR C BETWEEN 1 AND 5) ".
    for (const TItem &i : itens) {
        if (i.Ate.isEmpty()) {
            const QString l = Literal(i.De, tipo);
            if (!unicos.contains(l))
                unicos.append(l);
        }
    }
    if (!unicos.isEmpty())
        partes.append(coluna + QLatin1String(" IN (") + unicos.join(QLatin1String(", ")) + QLatin1Char(')'));
    for (const TItem &i : itens)
        if (!i.Ate.isEmpty())
            partes.append(coluna + QLatin1String(" BETWEEN ") + Literal(i.De, tipo) + QLatin1String(" AND ")
                          + Literal(i.Ate, tipo));
    const QString cond = partes.join(QLatin1String(" OR "));
    return forma == ComConector ? QLatin1String(" AND (") + cond + QLatin1String(") ")
                                : QLatin1String(" (") + cond + QLatin1String(") ");
}

bool CheckInInclusion(const QVariant &valor, const QString &texto, TTipoInclusao tipo)
{
    const QList<TItem> itens = Ler(texto, tipo);
    if (itens.isEmpty())
        return true;
    if (tipo == Inteiro) {
        bool ok = false;
        // A value that is not a whole number is never included.
        const qint64 n = valor.toString().trimmed().toLongLong(&ok);
        if (!ok)
            return false;
        for (const TItem &i : itens)
            if (i.Ate.isEmpty() ? n == i.NDe : (n >= i.NDe && n <= i.NAte))
                return true;
        return false;
    }
    const QString v = valor.toString().trimmed();
    // Text comparison here, so "1.5" falls inside "1..2" and so does "1.99.3".
    for (const TItem &i : itens)
        if (i.Ate.isEmpty() ? v == i.De : (v >= i.De && v <= i.Ate))
            return true;
    return false;
}

QList<qint64> ValoresUnicos(const QString &texto)
{
    QList<qint64> valores;
    // Ranges are skipped; "4;1..3;4;2" gives {4, 2}.
    for (const TItem &i : Ler(texto, Inteiro))
        if (i.Ate.isEmpty() && !valores.contains(i.NDe))
            valores.append(i.NDe);
    return valores;
}

} // namespace Nutilinclusao
