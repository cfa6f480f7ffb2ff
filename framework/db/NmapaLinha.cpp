/*
 * Converts query values into structure members for the row mappers and leaves a member unchanged
 * when the value is NULL. Integers read from text are trimmed first. Dates accept QDate, QDateTime
 * or ISO text, with a fast path for the yyyy-MM-dd prefix that SQLite returns.
 */
#include "NmapaLinha.h"

namespace NmapaLinha {

namespace {

// "yyyy-MM-dd" (what SQLite stores, perhaps followed by a time) read without
// the general parser; anything else goes to it.
QDate DataIso(const QString &t)
{
    const auto digito = [&](int i) { return t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'); };
    if (t.size() >= 10 && t[4] == QLatin1Char('-') && t[7] == QLatin1Char('-') && digito(0) && digito(1)
        && digito(2) && digito(3) && digito(5) && digito(6) && digito(8) && digito(9)) {
        const auto n = [&](int i, int k) {
            int x = 0;
            for (int j = i; j < i + k; ++j)
                x = x * 10 + (t[j].unicode() - '0');
            return x;
        };
        // The digits are taken by position; an impossible month or day yields an invalid QDate.
        return QDate(n(0, 4), n(5, 2), n(8, 2));
    }
    return QDate::fromString(t.left(10), Qt::ISODate);
}

} // namespace

void Atribuir(qint64 &membro, const QVariant &v)
{
    if (v.isNull())
        return;
    // Text is trimmed first, so " 42 " reads 42; text that is not a number gives 0.
    membro = v.metaType().id() == QMetaType::QString ? v.toString().trimmed().toLongLong() : v.toLongLong();
}

void Atribuir(int &membro, const QVariant &v)
{
    // Starting from the member's own value and going through the 64-bit overload keeps the same
    // NULL and text rules.
    qint64 valor = membro;
    Atribuir(valor, v);
    membro = int(valor);
}

void Atribuir(double &membro, const QVariant &v)
{
    if (!v.isNull())
        membro = v.toDouble();
}

void Atribuir(QDate &membro, const QVariant &v)
{
    if (v.isNull())
        return;
    switch (v.metaType().id()) {
    case QMetaType::QDate: membro = v.toDate(); break;
    case QMetaType::QDateTime: membro = v.toDateTime().date(); break;
    case QMetaType::QString: membro = DataIso(*static_cast<const QString *>(v.constData())); break;
    default: membro = QDate::fromString(v.toString().left(10), Qt::ISODate);
    }
}

void Atribuir(QString &membro, const QVariant &v)
{
    if (!v.isNull())
        membro = v.toString();
}

} // namespace NmapaLinha
