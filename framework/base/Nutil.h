#pragma once
// Value helpers used throughout the module: the zero date, rounding, number and
// date texts in the regional settings, month arithmetic, text padding and the clock.

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace Nutil {

// ---- Zero date -------------------------------------------------------------
// The zero date (30/12/1899) means "no date"; it is a null QDate here.
QDate DataZero();
bool EhDataZero(const QDate &d);
bool EhDataZero(const QDateTime &d);

// ---- Rounding --------------------------------------------------------------
// Half away from zero on the decimal value of x (taken to 15 significant digits).
double RoundValor(double x, int casas);
// Whole-number rounding; an exact half goes to the even integer.
double RoundInteiroPar(double x);
// Truncates toward zero on the same 15-digit decimal form.
double TruncateValor(double x, int casas);
// a / b, or 0 when b is 0.
double Dividir(double a, double b);

// Fixed-point amount with four decimals (value x 10000).
class Currency {
public:
    Currency() = default;
    static Currency FromDouble(double x);          // nearest, ties to even
    static Currency FromRaw(qint64 raw) { Currency c; c.FValor = raw; return c; }
    double ToDouble() const { return double(FValor) / 10000.0; }
    qint64 Raw() const { return FValor; }

    Currency operator+(Currency o) const { return FromRaw(FValor + o.FValor); }
    Currency operator-(Currency o) const { return FromRaw(FValor - o.FValor); }
    Currency operator-() const { return FromRaw(-FValor); }
    Currency &operator+=(Currency o) { FValor += o.FValor; return *this; }
    Currency &operator-=(Currency o) { FValor -= o.FValor; return *this; }
    Currency operator*(Currency o) const;          // rounded back, ties to even
    Currency operator/(Currency o) const;          // rounded back, ties to even; 0 when o is 0
    Currency operator*(double x) const { return FromDouble(ToDouble() * x); }
    Currency operator/(double x) const { return FromDouble(Dividir(ToDouble(), x)); }
    auto operator<=>(const Currency &) const = default;

private:
    qint64 FValor = 0;
};

// ---- Regional settings -----------------------------------------------------
struct ConfiguracaoRegional {
    QChar SeparadorDecimal = QLatin1Char(',');
    QChar SeparadorMilhar = QLatin1Char('.');
    QString FormatoData = QStringLiteral("dd/MM/yyyy");
};
// pt-BR unless configured.
const ConfiguracaoRegional &Regional();
void DefinirRegional(const ConfiguracaoRegional &c);

// ---- Text conversions --------------------------------------------------------
qint64 StrToIntDef(const QString &t, qint64 def);
// Strict regional parsing: "1.234,56" and "1234,56" parse, "1234.56" does not.
double StrToFloatDef(const QString &t, double def);
bool TryStrToFloat(const QString &t, double &valor);
QDate StrToDateDef(const QString &t, const QDate &def);
QDate VarToDateDef(const QVariant &v, const QDate &def);
// Shortest form with up to 15 significant digits; integral values never in exponent form.
QString FloatToStr(double x);
// Masks such as "#,##0.00", "0.00", "000" with the regional separators.
QString FormatFloat(const QString &mascara, double x);

// ---- Clock -------------------------------------------------------------------
QDate Date();
QDateTime Now();
QDate DateOf(const QDateTime &dt);
// Tests fix "now"; an empty function returns to the system clock.
void DefinirRelogio(std::function<QDateTime()> relogio);

// ---- Dates -------------------------------------------------------------------
QDate EncodeDate(int ano, int mes, int dia);       // raises EnErro when invalid
QDate IncMonth(const QDate &d, int meses);          // same day, clipped to the month's end
QDate IncDay(const QDate &d, int dias);
QDate StartOfTheMonth(const QDate &d);
QDate EndOfTheMonth(const QDate &d);
QDateTime EndOfTheMonthInstant(const QDate &d);     // 23:59:59 of the month's last day
QDateTime StartOfTheDayInstant(const QDate &d);
QDateTime EndOfTheDayInstant(const QDate &d);
QDate StartOfTheYear(const QDate &d);
QDate EndOfTheYear(const QDate &d);
int DaysInMonth(const QDate &d);
int DayOf(const QDate &d);
int MonthOf(const QDate &d);
int YearOf(const QDate &d);
// Whole months from the earlier date to the later one.
int MonthsBetween(const QDate &a, const QDate &b);
// The value bound for a TIMESTAMP column.
QVariant nDateTimeToSQLTimeStamp(const QDateTime &dt);

// Fixed text forms.
QString FormatarData(const QDate &d);               // dd/mm/yyyy, empty for the zero date
QString FormatarMesAno(const QDate &d);             // MM/yyyy
QString FormatarDataHora(const QDateTime &dt);      // dd/mm/yyyy hh:mm:ss
// "MM/yyyy" to the first day of that month; the zero date when invalid.
QDate StrToMesAno(const QString &t);

// ---- Text helpers ------------------------------------------------------------
QString PreencherEsquerda(const QString &texto, int largura, QChar ch);   // never cuts
QString PreencherDireita(const QString &texto, int largura, QChar ch);    // never cuts
enum class TAlinhamento { Esquerda, Direita };
// Pads or cuts to exactly the width: text is cut on the right; a numeric field that
// does not fit raises EnErro.
QString AjustarTamanho(const QString &texto, int largura, QChar ch, TAlinhamento alinhamento,
                       bool numerico = false);
QStringList StrToStrArray(const QString &texto, const QString &separador = QStringLiteral(";"));
bool InStrArray(const QString &texto, const QStringList &lista);
QString Add(const QString &a, const QString &b);     // joined with CR LF
QString Capitalize(const QString &texto);
qint64 LimparStrToInteger(const QString &texto, qint64 def);
QString SubstituirTudo(const QString &texto, const QString &de, const QString &para);  // case ignored
// The name a caption gives a grid view: accents stripped, the connecting words
// (por, de, do, da, dos, das, no, na, nos, nas, e, em) starting in lower case,
// blanks and everything but letters and digits removed:
// "Alocação Por Centro de Custo" -> "AlocacaoporCentrodeCusto". The mode is
// kept for the callers; only 0 is known.
QString ConvertCaptionEmNome(const QString &caption, int modo = 0);

// ---- Elapsed time --------------------------------------------------------------
void TempoInicio();
QString TempoFinal();                                // "hh:mm:ss" since TempoInicio

} // namespace Nutil

namespace Kxsfuncoes_u {
// Dictionary substitution of history texts; no dictionary tokens exist, the text is kept.
QString SubstituirDic(const QString &texto);
} // namespace Kxsfuncoes_u
