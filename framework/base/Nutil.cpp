/*
 * Date, number and text helpers shared by the framework, most of them treating an invalid date as
 * the zero date. RoundValor, TruncateValor and Currency::FromDouble round on the value's 15-digit
 * decimal form through ArredondarDecimal. Parsing and formatting read the process-wide regional
 * separators set by DefinirRegional. Now and Date read the clock installed by DefinirRelogio,
 * falling back to the system time. A single stopwatch times TempoInicio to TempoFinal.
 */
#include "Nutil.h"
#include "EnErro.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace Nutil {

namespace {

// How the last kept digit is decided: halves away from zero, dropped digits ignored, or halves to
// the even digit.
enum class Modo { MeioAfastaZero, Trunca, MeioPar };

// Rounds |x| to `casas` decimals working on its 15-significant-digit decimal form,
// so that binary representation error never decides a half.
double ArredondarDecimal(double x, int casas, Modo modo)
{
    // Infinities, NaN and both zeros come back untouched.
    if (!std::isfinite(x) || x == 0.0)
        return x;
    const bool negativo = x < 0;
    // Fast path: when the scaled value is clearly away from the point where the
    // decision is taken (a half, or a whole number when truncating), its binary
    // and 15-digit decimal forms decide alike; the digit work below is only
    // needed near that point. The margin covers both representation errors.
    static constexpr double Potencias[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    // Example: 1.234 to 2 places gives y = 123.4, fraction 0.4, well off the half, so the result
    // is 123 / 100 = 1.23 with no text work. 2.675 scales to 267.49999999999997, within the margin
    // of 0.5, so it takes the digit path.
    if (casas >= 0 && casas <= 8) {
        const double y = std::fabs(x) * Potencias[casas];
        // Larger scaled values, and more than 8 places, always take the digit path.
        if (y < 1e13) {
            const double inteiro = std::floor(y);
            const double frac = y - inteiro;
            const double margem = y * 1e-14 + 1e-12;
            double mantissa = -1;
            if (modo == Modo::Trunca) {
                // Truncation only trusts the floor when the fraction is clearly between two whole
                // numbers: 0.29 × 100 = 28.999999999999996 lies near 29, so it goes to the digit
                // path, which keeps 29.
                if (frac > margem && frac < 1 - margem)
                    mantissa = inteiro;
            } else if (std::fabs(frac - 0.5) > margem) {
                mantissa = frac > 0.5 ? inteiro + 1 : inteiro;
            }
            // A result that rounds to nothing is returned as positive zero, whatever the input's
            // sign.
            if (mantissa == 0)
                return 0.0;
            if (mantissa > 0) {
                const double r = mantissa / Potencias[casas];
                return negativo ? -r : r;
            }
        }
    }
    char buf[64];
    // %.14e gives exactly 15 significant digits, e.g. 2.675 as 2.67500000000000e+00; digitos then
    // holds them without the point.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(x));
    // buf: d.dddddddddddddde[+-]XX
    char digitos[16];
    digitos[0] = buf[0];
    std::memcpy(digitos + 1, buf + 2, 14);
    digitos[15] = '\0';
    const int exp = std::atoi(std::strchr(buf, 'e') + 1);
    // value = 0.D1D2...D15 x 10^(exp+1); keep `manter` digits.
    const int manter = exp + 1 + casas;
    // When all 15 digits are kept, nothing beyond the decimal form would be dropped, so x is
    // returned as it is.
    if (manter >= 15)
        return x;
    long long mantissa = 0;
    bool sobe = false;
    // A negative count means x is below a tenth of the last kept place, e.g. 0.0004 to 2 places
    // (exp -4, manter -1), so it rounds to zero in every mode.
    if (manter < 0) {
        mantissa = 0;
    } else {
        for (int i = 0; i < manter; ++i)
            mantissa = mantissa * 10 + (digitos[i] - '0');
        // For 2.675 to 2 places manter is 0 + 1 + 2 = 3: mantissa 267 and next digit 5, so
        // MeioAfastaZero raises it to 268 and the result is 2.68.
        const int prox = digitos[manter] - '0';
        bool restoNaoZero = false;
        for (int i = manter + 1; i < 15; ++i)
            if (digitos[i] != '0')
                restoNaoZero = true;
        switch (modo) {
        case Modo::MeioAfastaZero: sobe = prox >= 5; break;
        case Modo::Trunca: sobe = false; break;
        case Modo::MeioPar:
            // 0.00025 to 4 places keeps 2 with a next digit of 5 and nothing after it; 2 is even,
            // so it stays 0.0002, while 0.00035 goes to 0.0004.
            sobe = prox > 5 || (prox == 5 && (restoNaoZero || (mantissa % 2) == 1));
            break;
        }
    }
    if (sobe)
        ++mantissa;
    if (mantissa == 0)
        return 0.0;
    char saida[64];
    // The result is rebuilt as text, e.g. "268e-2", so strtod gives the double nearest the decimal
    // value instead of a quotient of two inexact doubles.
    std::snprintf(saida, sizeof saida, "%llde%d", mantissa, -casas);
    const double r = std::strtod(saida, nullptr);
    return negativo ? -r : r;
}

ConfiguracaoRegional &RegionalMut()
{
    static ConfiguracaoRegional r;
    return r;
}

std::function<QDateTime()> &Relogio()
{
    static std::function<QDateTime()> r;
    return r;
}

} // namespace

// ---- Zero date ---------------------------------------------------------------

QDate DataZero() { return QDate(); }

// An invalid date and 30/12/1899 both count as the zero date.
bool EhDataZero(const QDate &d)
{
    return !d.isValid() || d == QDate(1899, 12, 30);
}

bool EhDataZero(const QDateTime &d)
{
    return !d.isValid() || EhDataZero(d.date());
}

// ---- Rounding ----------------------------------------------------------------

double RoundValor(double x, int casas) { return ArredondarDecimal(x, casas, Modo::MeioAfastaZero); }
double TruncateValor(double x, int casas) { return ArredondarDecimal(x, casas, Modo::Trunca); }

double RoundInteiroPar(double x)
{
    if (!std::isfinite(x))
        return x;
    // Ties go to the even whole number under the default rounding mode, e.g. 2.5 to 2 and 3.5 to
    // 4; the comparison turns a -0.0 result, such as from -0.4, into 0.0.
    const double r = std::nearbyint(x); // default mode: nearest, ties to even
    return r == 0.0 ? 0.0 : r;
}

double Dividir(double a, double b) { return b == 0.0 ? 0.0 : a / b; }

Currency Currency::FromDouble(double x)
{
    // Rounding half-to-even to 4 places first leaves the scaled value whole, so llround only
    // absorbs the binary error.
    const double r = ArredondarDecimal(x, 4, Modo::MeioPar);
    return FromRaw(std::llround(r * 10000.0));
}

namespace {
// C++ division truncates toward zero, so q moves one step away from zero when the remainder is
// over half the divisor, or exactly half with q odd. Example: 15000 / 10000 gives q 1 and
// remainder 5000, a tie with q odd, so 2; 5000 / 10000 stays 0.
qint64 DividirPar(__int128 num, __int128 den)
{
    if (den < 0) { num = -num; den = -den; }
    __int128 q = num / den;
    __int128 r = num % den;
    if (r < 0) { r = -r; }
    const __int128 dobro = 2 * r;
    if (dobro > den || (dobro == den && (q % 2) != 0))
        q += (num < 0) ? -1 : 1;
    return static_cast<qint64>(q);
}
} // namespace

Currency Currency::operator*(Currency o) const
{
    // Both raw values are in ten-thousandths, so the 128-bit product is in their square; dividing
    // by 10000 restores the scale. Raws 3 and 5000 (0.0003 × 0.5) give 15000 / 10000, rounded to
    // 2.
    return FromRaw(DividirPar(static_cast<__int128>(FValor) * o.FValor, 10000));
}

Currency Currency::operator/(Currency o) const
{
    if (o.FValor == 0)
        return Currency();
    // The dividend is scaled by 10000 first so the quotient keeps four places.
    return FromRaw(DividirPar(static_cast<__int128>(FValor) * 10000, o.FValor));
}

// ---- Regional settings -------------------------------------------------------

const ConfiguracaoRegional &Regional() { return RegionalMut(); }
void DefinirRegional(const ConfiguracaoRegional &c) { RegionalMut() = c; }

// ---- Text conversions ----------------------------------------------------------

qint64 StrToIntDef(const QString &t, qint64 def)
{
    bool ok = false;
    // Surrounding spaces are ignored; any text that is not a base-10 integer within qint64 gives
    // def.
    const qint64 v = t.trimmed().toLongLong(&ok, 10);
    return ok ? v : def;
}

bool TryStrToFloat(const QString &t, double &valor)
{
    const QString s = t.trimmed();
    if (s.isEmpty())
        return false;
    const QChar dec = Regional().SeparadorDecimal;
    const QChar mil = Regional().SeparadorMilhar;
    int i = 0;
    QString normal;
    if (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')) {
        if (s[i] == QLatin1Char('-'))
            normal += QLatin1Char('-');
        ++i;
    }
    // Integer part: plain digits, or groups of three after the first group.
    int inicio = i;
    int grupo = 0;
    bool temMilhar = false;
    int digitosInteiros = 0;
    // The integer part runs up to the first regional decimal separator; with '.' for thousands and
    // ',' for decimals, "1.234,5" becomes "1234.5".
    for (; i < s.size() && s[i] != dec; ++i) {
        const QChar c = s[i];
        if (c.isDigit() && c.unicode() < 128) {
            normal += c;
            ++grupo;
            ++digitosInteiros;
        } else if (c == mil) {
            // A thousands separator may not start the number, and groups must be 1 to 3 digits
            // before the first separator and exactly 3 after it, so "1234.567" and "1.23.456"
            // fail.
            if (digitosInteiros == 0 || (temMilhar && grupo != 3) || (!temMilhar && grupo > 3))
                return false;
            temMilhar = true;
            grupo = 0;
        } else {
            return false;
        }
    }
    // The last group must also be complete: "12.34" fails.
    if (temMilhar && grupo != 3)
        return false;
    Q_UNUSED(inicio);
    int digitosDecimais = 0;
    if (i < s.size()) {
        normal += QLatin1Char('.');
        ++i;
        for (; i < s.size(); ++i) {
            const QChar c = s[i];
            if (!(c.isDigit() && c.unicode() < 128))
                return false;
            normal += c;
            ++digitosDecimais;
        }
    }
    // A sign or separator alone has no digits and fails; with ',' as decimal separator ",5" is
    // accepted as 0.5.
    if (digitosInteiros + digitosDecimais == 0)
        return false;
    bool ok = false;
    const double v = normal.toDouble(&ok);
    if (!ok)
        return false;
    valor = v;
    return true;
}

double StrToFloatDef(const QString &t, double def)
{
    double v = 0;
    return TryStrToFloat(t, v) ? v : def;
}

QDate StrToDateDef(const QString &t, const QDate &def)
{
    // Day and month of one or two digits and a four-digit year; a date that does not exist, such
    // as 31/02/2025, gives def.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    const auto m = re.match(t);
    if (!m.hasMatch())
        return def;
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    return d.isValid() ? d : def;
}

QDate VarToDateDef(const QVariant &v, const QDate &def)
{
    if (v.isNull() || !v.isValid())
        return def;
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().isValid() ? v.toDate() : def;
    case QMetaType::QDateTime:
        return v.toDateTime().isValid() ? v.toDateTime().date() : def;
    // Text is tried as d/m/yyyy, then as an ISO date on its first 10 characters, so
    // "2025-03-01T10:00" gives 1 March 2025.
    case QMetaType::QString: {
        const QString s = v.toString();
        QDate d = StrToDateDef(s, QDate());
        if (!d.isValid())
            d = QDate::fromString(s.left(10), Qt::ISODate);
        return d.isValid() ? d : def;
    }
    default:
        // Numbers and other types give def.
        return def;
    }
}

QString FloatToStr(double x)
{
    if (!std::isfinite(x))
        return QString::number(x);
    // Whole values up to 2^53 are written as integers, with no decimal separator (3.0 as "3");
    // larger ones take the %g form, e.g. 1e20 as "1e+20".
    if (x == std::trunc(x) && std::fabs(x) <= 9007199254740992.0)
        return QString::number(static_cast<qint64>(x));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", x);
    QString s = QString::fromLatin1(buf);
    s.replace(QLatin1Char('.'), Regional().SeparadorDecimal);
    return s;
}

QString FormatFloat(const QString &mascaraCompleta, double x)
{
    // Sections: positive;negative;zero.
    const QStringList secoes = mascaraCompleta.split(QLatin1Char(';'));
    QString mascara = secoes.value(0);
    bool sinalNaMascara = false;
    // The negative section is used only when present and non-empty; it then carries its own sign,
    // so no minus is added.
    if (x < 0 && secoes.size() > 1 && !secoes[1].isEmpty()) {
        mascara = secoes[1];
        sinalNaMascara = true;
    }
    // Literal prefix and suffix around the digit placeholders.
    int primeiro = -1, ultimo = -1;
    for (int i = 0; i < mascara.size(); ++i) {
        const QChar c = mascara[i];
        if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (primeiro < 0)
                primeiro = i;
            ultimo = i;
        }
    }
    // A mask without placeholders is returned as it is.
    if (primeiro < 0)
        return mascara;
    const QString prefixo = mascara.left(primeiro);
    const QString sufixo = mascara.mid(ultimo + 1);
    const QString corpo = mascara.mid(primeiro, ultimo - primeiro + 1);
    const int ponto = corpo.indexOf(QLatin1Char('.'));
    const QString parteInt = ponto < 0 ? corpo : corpo.left(ponto);
    const QString parteDec = ponto < 0 ? QString() : corpo.mid(ponto + 1);
    const bool milhar = parteInt.contains(QLatin1Char(','));
    // '0' sets the required digits and '#' the optional decimals: "#,##0.0#" requires 1 integer
    // digit and 1 decimal, allows a second decimal, and groups thousands.
    const int minInt = parteInt.count(QLatin1Char('0'));
    const int minDec = parteDec.count(QLatin1Char('0'));
    const int maxDec = minDec + parteDec.count(QLatin1Char('#'));

    // Example: -1234.5 with "#,##0.00" rounds and prints 1234.50, groups the integer part and
    // returns -1.234,50 when the regional thousands separator is '.' and the decimal one ','.
    const double arred = RoundValor(std::fabs(x), maxDec);
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", maxDec, arred);
    QString num = QString::fromLatin1(buf);
    QString inteiro = num.section(QLatin1Char('.'), 0, 0);
    QString decimal = maxDec > 0 ? num.section(QLatin1Char('.'), 1, 1) : QString();
    // Optional trailing zeros are dropped down to the required count: 2.5 with "0.##" prints "50"
    // and keeps "5".
    while (decimal.size() > minDec && decimal.endsWith(QLatin1Char('0')))
        decimal.chop(1);
    // With no required integer digit a zero integer part disappears: 0.5 with "#.##" gives the
    // decimal separator followed by 5.
    if (inteiro == QLatin1String("0") && minInt == 0)
        inteiro.clear();
    while (inteiro.size() < minInt)
        inteiro.prepend(QLatin1Char('0'));
    if (milhar && inteiro.size() > 3) {
        QString agrupado;
        int n = 0;
        // Built from the right, the regional thousands separator going before every third digit
        // except at the front.
        for (int i = inteiro.size() - 1; i >= 0; --i) {
            agrupado.prepend(inteiro[i]);
            if (++n % 3 == 0 && i > 0)
                agrupado.prepend(Regional().SeparadorMilhar);
        }
        inteiro = agrupado;
    }
    QString r = inteiro;
    if (!decimal.isEmpty())
        r += Regional().SeparadorDecimal + decimal;
    // A negative value that rounds to zero is written without a minus.
    const bool ehZero = arred == 0.0;
    if (x < 0 && !ehZero && !sinalNaMascara)
        r.prepend(QLatin1Char('-'));
    return prefixo + r + sufixo;
}

// ---- Clock ---------------------------------------------------------------------

QDateTime Now()
{
    const auto &r = Relogio();
    // An installed clock replaces the system time for Now and Date; installing an empty function
    // restores it.
    return r ? r() : QDateTime::currentDateTime();
}

QDate Date() { return Now().date(); }
QDate DateOf(const QDateTime &dt) { return dt.date(); }
void DefinirRelogio(std::function<QDateTime()> relogio) { Relogio() = std::move(relogio); }

// ---- Dates ---------------------------------------------------------------------

QDate EncodeDate(int ano, int mes, int dia)
{
    const QDate d(ano, mes, dia);
    // An impossible date throws EnErro naming it as dd/mm/yyyy.
    if (!d.isValid())
        throw EnErro(QStringLiteral("Data inválida: %1/%2/%3")
                         .arg(dia, 2, 10, QLatin1Char('0'))
                         .arg(mes, 2, 10, QLatin1Char('0'))
                         .arg(ano, 4, 10, QLatin1Char('0')));
    return d;
}

// These helpers pass an invalid date through, or give 0 for its parts, instead of throwing;
// addMonths falls back to the month's last day, so 31/01 plus one month is 28 or 29/02.
QDate IncMonth(const QDate &d, int meses) { return d.isValid() ? d.addMonths(meses) : d; }
QDate IncDay(const QDate &d, int dias) { return d.isValid() ? d.addDays(dias) : d; }
QDate StartOfTheMonth(const QDate &d) { return d.isValid() ? QDate(d.year(), d.month(), 1) : d; }
QDate EndOfTheMonth(const QDate &d) { return d.isValid() ? QDate(d.year(), d.month(), d.daysInMonth()) : d; }

QDateTime EndOfTheMonthInstant(const QDate &d)
{
    return d.isValid() ? QDateTime(EndOfTheMonth(d), QTime(23, 59, 59)) : QDateTime();
}

QDateTime StartOfTheDayInstant(const QDate &d) { return d.isValid() ? QDateTime(d, QTime(0, 0, 0)) : QDateTime(); }
QDateTime EndOfTheDayInstant(const QDate &d) { return d.isValid() ? QDateTime(d, QTime(23, 59, 59)) : QDateTime(); }
QDate StartOfTheYear(const QDate &d) { return d.isValid() ? QDate(d.year(), 1, 1) : d; }
QDate EndOfTheYear(const QDate &d) { return d.isValid() ? QDate(d.year(), 12, 31) : d; }
int DaysInMonth(const QDate &d) { return d.isValid() ? d.daysInMonth() : 0; }
int DayOf(const QDate &d) { return d.isValid() ? d.day() : 0; }
int MonthOf(const QDate &d) { return d.isValid() ? d.month() : 0; }
int YearOf(const QDate &d) { return d.isValid() ? d.year() : 0; }

int MonthsBetween(const QDate &a, const QDate &b)
{
    if (!a.isValid() || !b.isValid())
        return 0;
    const QDate ini = a <= b ? a : b;
    const QDate fim = a <= b ? b : a;
    int n = (fim.year() - ini.year()) * 12 + (fim.month() - ini.month());
    // The month difference is an upper bound, cut back while adding it overshoots: 15/01 to 14/02
    // gives 1, then 0 since 15/02 is after 14/02; 31/01 to 28/02/2025 stays 1. The order of the
    // dates does not matter.
    while (n > 0 && ini.addMonths(n) > fim)
        --n;
    return n;
}

QVariant nDateTimeToSQLTimeStamp(const QDateTime &dt)
{
    // A zero date becomes a null QVariant of date-time type.
    if (EhDataZero(dt))
        return QVariant(QMetaType(QMetaType::QDateTime));
    QDateTime t = dt;
    // Milliseconds are dropped, keeping whole seconds.
    t.setTime(QTime(dt.time().hour(), dt.time().minute(), dt.time().second()));
    return t;
}

QString FormatarData(const QDate &d)
{
    if (EhDataZero(d))
        return QString();
    int ano, mes, dia;
    d.getDate(&ano, &mes, &dia);
    // Years of four digits written directly (the locale's formatter is slow
    // for a text set at every date parameter), any other as Qt writes it.
    if (ano < 1000 || ano > 9999)
        return d.toString(QStringLiteral("dd/MM/yyyy"));
    // Example: 5 March 2025 gives the ten characters of 05/03/2025, day and month zero-padded.
    const auto digito = [](int v) { return QChar(u'0' + v); };
    const QChar t[10] = {digito(dia / 10), digito(dia % 10), u'/', digito(mes / 10), digito(mes % 10), u'/',
                         digito(ano / 1000), digito(ano / 100 % 10), digito(ano / 10 % 10), digito(ano % 10)};
    return QString(t, 10);
}

QString FormatarMesAno(const QDate &d)
{
    return EhDataZero(d) ? QString() : d.toString(QStringLiteral("MM/yyyy"));
}

QString FormatarDataHora(const QDateTime &dt)
{
    return EhDataZero(dt) ? QString() : dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

QDate StrToMesAno(const QString &t)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})/(\\d{4})\\s*$"));
    const auto m = re.match(t);
    if (!m.hasMatch())
        return QDate();
    // "3/2025" gives 1 March 2025; a month outside 1 to 12 gives a null date.
    const QDate d(m.captured(2).toInt(), m.captured(1).toInt(), 1);
    return d.isValid() ? d : QDate();
}

// ---- Text helpers ----------------------------------------------------------------

QString PreencherEsquerda(const QString &texto, int largura, QChar ch)
{
    return texto.size() >= largura ? texto : QString(largura - texto.size(), ch) + texto;
}

QString PreencherDireita(const QString &texto, int largura, QChar ch)
{
    return texto.size() >= largura ? texto : texto + QString(largura - texto.size(), ch);
}

QString AjustarTamanho(const QString &texto, int largura, QChar ch, TAlinhamento alinhamento, bool numerico)
{
    // Numeric text that does not fit throws EnErro; other text keeps its first largura characters.
    if (texto.size() > largura) {
        if (numerico)
            throw EnErro(QStringLiteral("Valor \"%1\" não cabe em %2 posições.").arg(texto).arg(largura));
        return texto.left(largura);
    }
    return alinhamento == TAlinhamento::Direita ? PreencherEsquerda(texto, largura, ch)
                                                 : PreencherDireita(texto, largura, ch);
}

QStringList StrToStrArray(const QString &texto, const QString &separador)
{
    // An empty text gives no items rather than one empty item; otherwise empty parts are kept, so
    // "a;;b" split on ";" gives three.
    if (texto.isEmpty())
        return {};
    return texto.split(separador, Qt::KeepEmptyParts);
}

bool InStrArray(const QString &texto, const QStringList &lista)
{
    return lista.contains(texto, Qt::CaseInsensitive);
}

QString Add(const QString &a, const QString &b)
{
    return a.isEmpty() ? b : a + QStringLiteral("\r\n") + b;
}

QString Capitalize(const QString &texto)
{
    QString r = texto.toLower();
    bool inicio = true;
    // Only a space starts a word: "ANA-MARIA silva" becomes "Ana-maria Silva".
    for (QChar &c : r) {
        if (c == QLatin1Char(' ')) {
            inicio = true;
        } else if (inicio) {
            c = c.toUpper();
            inicio = false;
        }
    }
    return r;
}

QString ConvertCaptionEmNome(const QString &caption, int modo)
{
    Q_UNUSED(modo);
    static const QStringList conectivos = {QStringLiteral("por"), QStringLiteral("de"),  QStringLiteral("do"),
                                           QStringLiteral("da"),  QStringLiteral("dos"), QStringLiteral("das"),
                                           QStringLiteral("no"),  QStringLiteral("na"),  QStringLiteral("nos"),
                                           QStringLiteral("nas"), QStringLiteral("e"),   QStringLiteral("em")};
    QString nome;
    // Decomposition splits accented letters into base letter and mark, so the ASCII filter keeps
    // the base: "Código Por Item" gives "CodigoporItem", a connective lowered at its first letter
    // and other words kept as written.
    const QStringList palavras = caption.normalized(QString::NormalizationForm_D).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &palavra : palavras) {
        QString limpa;
        for (const QChar c : palavra)
            if (c.unicode() < 128 && c.isLetterOrNumber())
                limpa += c;
        if (!limpa.isEmpty() && conectivos.contains(limpa, Qt::CaseInsensitive))
            limpa[0] = limpa.at(0).toLower();
        nome += limpa;
    }
    return nome;
}

qint64 LimparStrToInteger(const QString &texto, qint64 def)
{
    // Every non-digit, a sign included, is dropped: "12.345-6" gives 123456; no digits, or too
    // many for qint64, give def.
    QString d;
    for (const QChar c : texto)
        if (c.isDigit() && c.unicode() < 128)
            d += c;
    bool ok = false;
    const qint64 v = d.toLongLong(&ok);
    return ok ? v : def;
}

QString SubstituirTudo(const QString &texto, const QString &de, const QString &para)
{
    QString r = texto;
    // Matching ignores case; an empty pattern leaves the text as it is.
    if (!de.isEmpty())
        r.replace(de, para, Qt::CaseInsensitive);
    return r;
}

// ---- Elapsed time ----------------------------------------------------------------

namespace {
QElapsedTimer &Cronometro()
{
    static QElapsedTimer t;
    return t;
}
} // namespace

void TempoInicio() { Cronometro().start(); }

QString TempoFinal()
{
    // Hours are not wrapped at 24: 3725000 ms gives 01:02:05; a stopwatch never started gives
    // 00:00:00.
    const qint64 ms = Cronometro().isValid() ? Cronometro().elapsed() : 0;
    const qint64 s = ms / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace Nutil

namespace Kxsfuncoes_u {
// The text is returned unchanged.
QString SubstituirDic(const QString &texto) { return texto; }
} // namespace Kxsfuncoes_u
