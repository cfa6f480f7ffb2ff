/*
 * Unit tests that pin down the observable rules of the Nutil helpers. They cover rounding and
 * truncation decided on decimal digits rather than binary values, and the four-decimal Currency
 * with ties to even. They also cover strict parsing and formatting in the default regional
 * settings, the zero date, date texts, month arithmetic, the injectable clock, and the text
 * helpers. Table-driven tests print the failing input beside each expectation. The clock test
 * replaces the global clock and then restores it, so later tests see the system time again.
 */
#include "Nutil.h"
#include "EnErro.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace Nutil;

TEST(Arredondamento, RoundValorMeioAfastaDoZeroNoValorDecimal)
{
    struct Caso { double x; int casas; double esperado; };
    // Ties go away from zero in both signs (2.5 -> 3, -2.5 -> -3), and 99.995 carries into the
    // integer part. 1.0049999999999999 still gives 1.01 because at 15 significant digits it reads
    // 1.00500000000000, an exact half.
    const Caso casos[] = {
        {2.675, 2, 2.68},   {-2.675, 2, -2.68}, {1.005, 2, 1.01},     {0.125, 2, 0.13},
        {1.0049999999999999, 2, 1.01}, {0.005, 2, 0.01}, {0.0049, 2, 0.0}, {-0.005, 2, -0.01},
        {1234567.895, 2, 1234567.9}, {100.0 / 3.0, 2, 33.33}, {2.5, 0, 3.0}, {-2.5, 0, -3.0},
        {0.1 + 0.2, 1, 0.3}, {123.456789, 6, 123.456789}, {1e-20, 2, 0.0}, {0.0, 2, 0.0},
        {99.995, 2, 100.0}, {1.45, 1, 1.5}, {8.325, 2, 8.33}, {1e16, 2, 1e16},
    };
    for (const auto &c : casos)
        EXPECT_DOUBLE_EQ(RoundValor(c.x, c.casas), c.esperado) << c.x << " a " << c.casas;
}

// Every value with three decimals rounds to two by its decimal digits, and
// truncates to them, whatever its binary form; likewise with one decimal more.
TEST(Arredondamento, DecisaoPelosDigitosDecimaisEmQualquerFaixa)
{
    // The four bases put x near 0, 100, 12345.67 and 99999999.99, so the rule is checked where
    // doubles have fewer spare fraction bits. Each base runs 20000 consecutive thousandths.
    for (long long base : {0LL, 99990LL, 12345670LL, 99999999990LL}) {
        for (long long k = base; k < base + 20000; ++k) {
            const double x = double(k) / 1000.0;
            // Expected cents come from integer arithmetic on k. For k=2675, x=2.675 and
            // centavos=267+1=268, so the round gives 2.68 and the truncate gives 267, i.e. 2.67.
            const long long centavos = k / 10 + (k % 10 >= 5 ? 1 : 0);
            ASSERT_EQ(RoundValor(x, 2), double(centavos) / 100.0) << k;
            // The negative side mirrors the positive one. A zero result is compared with 0.0,
            // which also equals -0.0.
            ASSERT_EQ(RoundValor(-x, 2), k == 0 || centavos == 0 ? 0.0 : -double(centavos) / 100.0) << k;
            ASSERT_EQ(TruncateValor(x, 2), double(k / 10) / 100.0) << k;
            // The same k read with four decimals checks rounding to three places: k=2675 gives
            // y=0.2675 and 268/1000=0.268.
            const double y = double(k) / 10000.0;
            const long long milesimos = k / 10 + (k % 10 >= 5 ? 1 : 0);
            ASSERT_EQ(RoundValor(y, 3), double(milesimos) / 1000.0) << k;
        }
    }
}

TEST(Arredondamento, TruncarInteiroParEDividir)
{
    // 10/12 is 0.8333333…, and both signs are cut toward zero at six places.
    EXPECT_DOUBLE_EQ(TruncateValor(10.0 / 12.0, 6), 0.833333);
    EXPECT_DOUBLE_EQ(TruncateValor(-10.0 / 12.0, 6), -0.833333);
    // At 15 digits the decimal form is 0.2, so nothing is cut.
    EXPECT_DOUBLE_EQ(TruncateValor(0.3 - 0.1, 1), 0.2); // 0.19999999999999998 on the binary value
    // Exact halves go to the even integer: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2. Since 2.51 is not a
    // tie, it goes to 3.
    EXPECT_DOUBLE_EQ(RoundInteiroPar(2.5), 2.0);
    EXPECT_DOUBLE_EQ(RoundInteiroPar(3.5), 4.0);
    EXPECT_DOUBLE_EQ(RoundInteiroPar(-2.5), -2.0);
    EXPECT_DOUBLE_EQ(RoundInteiroPar(2.51), 3.0);
    EXPECT_DOUBLE_EQ(Dividir(1, 0), 0.0);
    EXPECT_DOUBLE_EQ(Dividir(1, 4), 0.25);
}

TEST(Arredondamento, CurrencyQuatroCasasComEmpatePar)
{
    // The raw value is x times 10000: 12345.5 becomes the even 12346, and 12344.5 becomes 12344.
    EXPECT_EQ(Currency::FromDouble(1.23455).Raw(), 12346); // tie: to even
    EXPECT_EQ(Currency::FromDouble(1.23445).Raw(), 12344);
    EXPECT_EQ(Currency::FromDouble(-1.23455).Raw(), -12346);
    EXPECT_EQ(Currency::FromDouble(0.1).Raw(), 1000);
    // Each 0.1 is raw 1000, so ten additions land exactly on 10000.
    Currency soma;
    for (int i = 0; i < 10; ++i)
        soma += Currency::FromDouble(0.1);
    EXPECT_EQ(soma.Raw(), 10000); // sums are exact
    EXPECT_EQ((Currency::FromDouble(1.5) * Currency::FromDouble(0.0003)).Raw(), 4); // 0.00045 -> 0.0004
    // 10/3 = 3.3333… keeps four decimals, giving 33333. A zero divisor yields 0 instead of
    // raising.
    EXPECT_EQ((Currency::FromDouble(10) / Currency::FromDouble(3)).Raw(), 33333);
    EXPECT_EQ((Currency::FromDouble(10) / Currency()).Raw(), 0);
}

TEST(Conversoes, NumerosNoFormatoRegional)
{
    struct Caso { const char *texto; double esperado; };
    // Accepted forms include an optional sign, surrounding blanks, a bare leading decimal comma,
    // and grouped thousands without decimals.
    const Caso validos[] = {
        {"1.234,56", 1234.56}, {"1234,56", 1234.56}, {"-1.234.567,5", -1234567.5},
        {"0,5", 0.5}, {" 12 ", 12.0}, {",5", 0.5}, {"1.234", 1234.0}, {"+3", 3.0},
    };
    for (const auto &c : validos)
        EXPECT_DOUBLE_EQ(StrToFloatDef(QString::fromUtf8(c.texto), -99), c.esperado) << c.texto;
    // Rejected forms include the point used as a decimal, groups after a thousands point that are
    // not three digits long ("1.23,4", "12.3456,7"), repeated commas, a lone sign or comma, and
    // empty text.
    for (const char *t : {"1234.56", "1,2,3", "abc", "", "12a", "1.23,4", "12.3456,7", "-", ","})
        EXPECT_DOUBLE_EQ(StrToFloatDef(QString::fromUtf8(t), -99), -99) << t;

    EXPECT_EQ(StrToIntDef(QStringLiteral(" 42 "), 0), 42);
    // 2^53+1 has no exact double, so passing this proves the integer is parsed without going
    // through floating point.
    EXPECT_EQ(StrToIntDef(QStringLiteral("9007199254740993"), 0), 9007199254740993LL);
    EXPECT_EQ(StrToIntDef(QStringLiteral("4x"), -1), -1);
    EXPECT_EQ(StrToIntDef(QString(), 7), 7);
}

TEST(Conversoes, FloatToStrEFormatFloat)
{
    // 2^53 prints in full rather than in exponent form. Fractions use the regional comma.
    EXPECT_EQ(FloatToStr(9007199254740992.0), QStringLiteral("9007199254740992"));
    EXPECT_EQ(FloatToStr(123456789012.0), QStringLiteral("123456789012"));
    EXPECT_EQ(FloatToStr(1.5), QStringLiteral("1,5"));
    EXPECT_EQ(FloatToStr(-0.25), QStringLiteral("-0,25"));

    struct Caso { const char *mascara; double x; const char *esperado; };
    // 999.999 rounds to 1000.00 before grouping, giving "1.000,00". -0.001 rounds to zero and
    // loses its sign. "0.##" drops trailing zeros. Literal text such as "R$ " is kept. Zeros pad
    // to the mask width but never cut a wider number ("0000" with 2024).
    const Caso casos[] = {
        {"#,##0.00", 1234567.891, "1.234.567,89"}, {"#,##0.00", 0, "0,00"},
        {"#,##0.00", -1234.5, "-1.234,50"},        {"###,###,##0.00", 999.999, "1.000,00"},
        {"0.00", 2.675, "2,68"},                   {"00", 5, "05"},
        {"000", 7, "007"},                         {"0000", 2024, "2024"},
        {"0000000000", 123, "0000000123"},         {"#,##0.00", -0.001, "0,00"},
        {"0.##", 1.5, "1,5"},                      {"R$ #,##0.00", 10, "R$ 10,00"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.mascara), c.x), QString::fromUtf8(c.esperado)) << c.mascara;
}

TEST(Datas, DataZeroEConversoes)
{
    // Both DataZero() and 30/12/1899 count as the zero date.
    EXPECT_TRUE(EhDataZero(DataZero()));
    EXPECT_TRUE(EhDataZero(QDate(1899, 12, 30)));
    EXPECT_FALSE(EhDataZero(QDate(2024, 1, 1)));
    EXPECT_EQ(StrToDateDef(QStringLiteral("31/01/2024"), QDate()), QDate(2024, 1, 31));
    // Single-digit day and month are accepted. An impossible day or ISO text gives back the
    // default, here a null QDate.
    EXPECT_EQ(StrToDateDef(QStringLiteral("1/2/2024"), QDate()), QDate(2024, 2, 1));
    EXPECT_FALSE(StrToDateDef(QStringLiteral("31/02/2024"), QDate()).isValid());
    EXPECT_FALSE(StrToDateDef(QStringLiteral("2024-01-31"), QDate()).isValid());
    // Unlike StrToDateDef, the variant form reads ISO text. A null variant yields the default.
    EXPECT_EQ(VarToDateDef(QVariant(QStringLiteral("2024-05-06")), QDate()), QDate(2024, 5, 6));
    EXPECT_EQ(VarToDateDef(QVariant(), QDate(2000, 1, 1)), QDate(2000, 1, 1));
    EXPECT_EQ(StrToMesAno(QStringLiteral("03/2024")), QDate(2024, 3, 1));
    EXPECT_FALSE(StrToMesAno(QStringLiteral("13/2024")).isValid());
    EXPECT_EQ(FormatarData(QDate(2024, 3, 5)), QStringLiteral("05/03/2024"));
    EXPECT_EQ(FormatarData(QDate(1999, 12, 31)), QStringLiteral("31/12/1999"));
    // The year is padded to four digits, and the zero date formats as empty text.
    EXPECT_EQ(FormatarData(QDate(987, 6, 5)), QStringLiteral("05/06/0987"));
    EXPECT_EQ(FormatarData(DataZero()), QString());
    EXPECT_EQ(FormatarMesAno(QDate(2024, 3, 5)), QStringLiteral("03/2024"));
    EXPECT_EQ(FormatarDataHora(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))), QStringLiteral("05/03/2024 07:08:09"));
    // 29 February of a non-leap year is rejected with EnErro.
    EXPECT_THROW(EncodeDate(2023, 2, 29), EnErro);
}

TEST(Datas, AritmeticaDeMeses)
{
    // The day is clipped to the target month's end: 31 Jan plus one month gives 29 Feb in 2024 and
    // 28 Feb in 2023. Negative counts and year rollover work the same way.
    EXPECT_EQ(IncMonth(QDate(2024, 1, 31), 1), QDate(2024, 2, 29));
    EXPECT_EQ(IncMonth(QDate(2023, 1, 31), 1), QDate(2023, 2, 28));
    EXPECT_EQ(IncMonth(QDate(2024, 3, 31), -1), QDate(2024, 2, 29));
    EXPECT_EQ(IncMonth(QDate(2024, 12, 15), 1), QDate(2025, 1, 15));
    EXPECT_EQ(EndOfTheMonth(QDate(2024, 2, 10)), QDate(2024, 2, 29));
    EXPECT_EQ(StartOfTheMonth(QDate(2024, 2, 10)), QDate(2024, 2, 1));
    EXPECT_EQ(EndOfTheMonthInstant(QDate(2024, 2, 10)), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)));
    EXPECT_EQ(DaysInMonth(QDate(2023, 2, 1)), 28);

    struct Caso { QDate a, b; int meses; };
    // Only whole months count. 31 Jan to 29 Feb counts 1 because both are month ends, while 31 Jan
    // to 28 Feb counts 0. Argument order does not matter, and a year is 12.
    const Caso casos[] = {
        {QDate(2020, 1, 10), QDate(2020, 3, 31), 2}, {QDate(2020, 1, 31), QDate(2020, 2, 29), 1},
        {QDate(2020, 1, 31), QDate(2020, 2, 28), 0}, {QDate(2020, 3, 31), QDate(2020, 1, 10), 2},
        {QDate(2020, 1, 1), QDate(2021, 1, 1), 12},  {QDate(2020, 5, 5), QDate(2020, 5, 5), 0},
    };
    for (const auto &c : casos)
        EXPECT_EQ(MonthsBetween(c.a, c.b), c.meses) << c.a.toString().toStdString() << " " << c.b.toString().toStdString();
}

TEST(Datas, RelogioInjetavel)
{
    // The lambda fixes "now" for Date and Now. Passing an empty function puts the system clock
    // back.
    DefinirRelogio([] { return QDateTime(QDate(2024, 6, 15), QTime(10, 0)); });
    EXPECT_EQ(Date(), QDate(2024, 6, 15));
    EXPECT_EQ(Now().time(), QTime(10, 0));
    DefinirRelogio({});
    EXPECT_NE(Date(), QDate(2024, 6, 15));
}

TEST(Textos, PreenchimentoEAjuste)
{
    EXPECT_EQ(PreencherEsquerda(QStringLiteral("12"), 5, QLatin1Char('0')), QStringLiteral("00012"));
    EXPECT_EQ(PreencherDireita(QStringLiteral("ab"), 4, QLatin1Char(' ')), QStringLiteral("ab  "));
    // Padding never shortens: "123456" stays whole at width 3.
    EXPECT_EQ(PreencherEsquerda(QStringLiteral("123456"), 3, QLatin1Char('0')), QStringLiteral("123456"));
    // Plain text is cut on the right ("abc"). A numeric field that is too long raises instead of
    // being cut.
    EXPECT_EQ(AjustarTamanho(QStringLiteral("abcdef"), 3, QLatin1Char(' '), TAlinhamento::Esquerda), QStringLiteral("abc"));
    EXPECT_EQ(AjustarTamanho(QStringLiteral("7"), 3, QLatin1Char('0'), TAlinhamento::Direita, true), QStringLiteral("007"));
    EXPECT_THROW(AjustarTamanho(QStringLiteral("1234"), 3, QLatin1Char('0'), TAlinhamento::Direita, true), EnErro);

    // Empty items between separators are kept, while empty text gives no items at all.
    EXPECT_EQ(StrToStrArray(QStringLiteral("a;;b")), (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}));
    EXPECT_TRUE(StrToStrArray(QString()).isEmpty());
    // Only a whole-text match counts, ignoring case, so "ab" does not match "abc".
    EXPECT_TRUE(InStrArray(QStringLiteral("ABC"), {QStringLiteral("x"), QStringLiteral("abc")}));
    EXPECT_FALSE(InStrArray(QStringLiteral("ab"), {QStringLiteral("abc")}));
    // An empty first part gives just the second part, with no CR LF.
    EXPECT_EQ(Add(QString(), QStringLiteral("b")), QStringLiteral("b"));
    EXPECT_EQ(Add(QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("a\r\nb"));
    // Each word gets an upper-case first letter and the rest lower case. Double blanks are kept.
    EXPECT_EQ(Capitalize(QStringLiteral("JOÃO da  SILVA")), QStringLiteral("João Da  Silva"));
    // "Por" becomes "por", and "de", "no" and "dos" stay lower case. Accents are stripped. The
    // token "E/OU" is not taken as the connecting word "e", so its E keeps its case. Parentheses
    // and outer blanks are dropped, and empty text gives an empty name.
    for (const auto &[caption, nome] :
         {std::pair{"Alocação Por Centro de Custo", "AlocacaoporCentrodeCusto"},
          std::pair{"Alocação Por Local Físico", "AlocacaoporLocalFisico"},
          std::pair{"Saldos Anteriores", "SaldosAnteriores"},
          std::pair{"Contas Contábeis Débito Encargo no Bem", "ContasContabeisDebitoEncargonoBem"},
          std::pair{"Documentos Fiscais Compra", "DocumentosFiscaisCompra"},
          std::pair{"Contas Contábeis dos Lançamentos", "ContasContabeisdosLancamentos"},
          std::pair{"  Bens (Ativos) E/OU Itens  ", "BensAtivosEOUItens"}, std::pair{"", ""}})
        EXPECT_EQ(ConvertCaptionEmNome(QString::fromUtf8(caption), 0), QString::fromUtf8(nome)) << caption;
    // Every non-digit is dropped. Text with no digits gives the default.
    EXPECT_EQ(LimparStrToInteger(QStringLiteral("1.234-5"), -1), 12345);
    EXPECT_EQ(LimparStrToInteger(QStringLiteral("abc"), -1), -1);
    // Because the match ignores case, "[Data]" also replaces "[data]" and "[DATA]". The bare
    // "Data" is untouched because the brackets are part of the pattern.
    EXPECT_EQ(SubstituirTudo(QStringLiteral("Data [data] e [DATA]"), QStringLiteral("[Data]"), QStringLiteral("01/01")),
              QStringLiteral("Data 01/01 e 01/01"));
}
