/*
 * Tests TnField's conversion and reading rules. ConverterValor is checked directly, case by case,
 * for kind, value, nullness or a raised EnErro. The typed getters and setters are checked on one
 * posted row of each kind and on a fresh all-null row. Display text is checked through
 * DisplayFormat and the OnGetText/OnSetText handlers.
 */
#include "EnErro.h"
#include "TnClientDataSet.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// Tamanho is the size passed to the conversion: characters for texts, decimals for ftBCD.
struct CasoConversao {
    TnFieldType Tipo;
    int Tamanho;
    QVariant Entrada;
    QVariant Esperado;   // invalid: the conversion raises
};

} // namespace

TEST(TnField, ConversaoDeValoresPorTipo)
{
    // Two markers: an invalid variant means the conversion must raise, and a typed null means only
    // nullness is checked.
    const QVariant erro;
    const QVariant nulo = QVariant(QMetaType::fromType<QString>());
    // Cases include decimals rounding half away from zero (2.675 to 2.68, -0.125 to -0.13), a real
    // rounding to an integer (2.5 to 3), and both "1234.5" and "1.234,5" being accepted. They also
    // include out-of-range integers raising, an impossible date raising, and the date 1899-12-30
    // converting to null.
    const std::vector<CasoConversao> casos = {
        {ftLargeint, 0, QStringLiteral(" 12 "), qlonglong(12)},
        {ftLargeint, 0, 2.5, qlonglong(3)},
        {ftLargeint, 0, QStringLiteral("1.0"), qlonglong(1)},
        {ftLargeint, 0, QStringLiteral("abc"), erro},
        {ftInteger, 0, qlonglong(3000000000LL), erro},
        {ftSmallint, 0, 40000, erro},
        {ftSmallint, 0, -32768, qlonglong(-32768)},
        {ftLargeint, 0, QStringLiteral(""), nulo},
        {ftFloat, 0, QStringLiteral("1234.5"), 1234.5},
        {ftFloat, 0, QStringLiteral("1.234,5"), 1234.5},
        {ftFloat, 0, true, 1.0},
        {ftBCD, 2, 2.675, 2.68},
        {ftBCD, 2, -0.125, -0.13},
        {ftString, 3, QStringLiteral("abcdef"), QStringLiteral("abc")},
        {ftString, 0, QStringLiteral(""), nulo},
        {ftString, 5, qlonglong(42), QStringLiteral("42")},
        {ftDate, 0, QStringLiteral("2024-02-29"), QDate(2024, 2, 29)},
        {ftDate, 0, QStringLiteral("2024-02-29 13:14:15"), QDate(2024, 2, 29)},
        {ftDate, 0, QStringLiteral("29/02/2024"), QDate(2024, 2, 29)},
        {ftDate, 0, QDateTime(QDate(2024, 1, 2), QTime(3, 4)), QDate(2024, 1, 2)},
        {ftDate, 0, QDate(1899, 12, 30), nulo},
        {ftDate, 0, QStringLiteral("2024-02-30"), erro},
        {ftDateTime, 0, QStringLiteral("2024-02-29 13:14:15"), QDateTime(QDate(2024, 2, 29), QTime(13, 14, 15))},
        {ftDateTime, 0, QDate(2024, 2, 29), QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
        {ftBoolean, 0, QStringLiteral("True"), true},
        {ftBoolean, 0, qlonglong(0), false},
        {ftBoolean, 0, QStringLiteral("talvez"), erro},
    };
    for (const auto &c : casos) {
        // Labels each failure with the column kind and the input, since the cases have no names.
        const std::string rotulo = QString(NomeTipoCampo(c.Tipo) + QStringLiteral(" <- ") + c.Entrada.toString()).toStdString();
        if (!c.Esperado.isValid()) {
            EXPECT_THROW(TnField::ConverterValor(c.Tipo, c.Tamanho, c.Entrada), EnErro) << rotulo;
            continue;
        }
        const QVariant r = TnField::ConverterValor(c.Tipo, c.Tamanho, c.Entrada);
        if (c.Esperado.isNull()) {
            EXPECT_TRUE(r.isNull()) << rotulo;
            continue;
        }
        // Kind is checked before value, because QVariant equality alone could accept a value of a
        // different kind.
        EXPECT_EQ(r.typeId(), c.Esperado.typeId()) << rotulo;
        EXPECT_EQ(r, c.Esperado) << rotulo;
    }
}

TEST(TnField, AcessoresDeLeitura)
{
    TnClientDataSet ds;
    ds.FieldDefs()->Add(QStringLiteral("I"), ftLargeint);
    ds.FieldDefs()->Add(QStringLiteral("F"), ftFloat);
    ds.FieldDefs()->Add(QStringLiteral("D"), ftDate);
    ds.FieldDefs()->Add(QStringLiteral("DH"), ftDateTime);
    ds.FieldDefs()->Add(QStringLiteral("B"), ftBoolean);
    ds.FieldDefs()->Add(QStringLiteral("S"), ftString, 20);
    ds.CreateDataSet();
    ds.Append();
    // 5000000000 does not fit in 32 bits. AsLargeInt reads it, and AsInteger must raise.
    ds.FieldByName(QStringLiteral("I"))->SetAsString(QStringLiteral("5000000000"));
    ds.FieldByName(QStringLiteral("F"))->SetAsString(QStringLiteral("1.234,56"));
    ds.FieldByName(QStringLiteral("D"))->SetAsString(QStringLiteral("31/01/2024"));
    ds.FieldByName(QStringLiteral("DH"))->SetValue(QStringLiteral("2024-01-31T08:30:00"));
    ds.FieldByName(QStringLiteral("B"))->SetAsBoolean(true);
    ds.FieldByName(QStringLiteral("S"))->SetValue(QStringLiteral("2024-05-06"));
    ds.Post();

    EXPECT_EQ(ds.FieldByName(QStringLiteral("I"))->AsLargeInt(), 5000000000LL);
    EXPECT_THROW(ds.FieldByName(QStringLiteral("I"))->AsInteger(), EnErro);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("F"))->AsFloat(), 1234.56);
    // Reals are shown with a comma as the decimal separator. AsInteger rounds 1234.56 to 1235.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("F"))->AsString(), QStringLiteral("1234,56"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("F"))->AsInteger(), 1235);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("D"))->AsString(), QStringLiteral("31/01/2024"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("D"))->AsDateTime(), QDateTime(QDate(2024, 1, 31), QTime(0, 0)));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DH"))->AsDate(), QDate(2024, 1, 31));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DH"))->AsString(), QStringLiteral("31/01/2024 08:30:00"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("B"))->AsString(), QStringLiteral("True"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("B"))->AsInteger(), 1);
    // A date computed by SQLite arrives as text.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("S"))->AsDate(), QDate(2024, 5, 6));
    // A date is not read as a real, so AsFloat raises.
    EXPECT_THROW(ds.FieldByName(QStringLiteral("D"))->AsFloat(), EnErro);

    // On a freshly appended row every field is null. Each getter then gives its empty value (empty
    // text, zero, invalid date, false) instead of raising.
    ds.Append();
    for (int i = 0; i < ds.FieldCount(); ++i) {
        TnField *f = ds.Fields(i);
        EXPECT_TRUE(f->IsNull()) << f->FieldName().toStdString();
        EXPECT_EQ(f->AsString(), QString());
        // AsLargeInt and AsFloat must both be zero, so their sum is zero for every kind.
        EXPECT_EQ(f->AsLargeInt() + f->AsFloat(), 0);
        EXPECT_FALSE(f->AsDate().isValid());
        EXPECT_FALSE(f->AsBoolean());
    }
}

// OnSetText turns the text "Ativo" into 1 and anything else into 2. OnGetText turns 1 back into
// "Ativo" and anything else into "Baixado".
TEST(TnField, TextoExibidoEEventosDeTexto)
{
    TnClientDataSet ds;
    TnField *valor = ds.AddField(QStringLiteral("VALOR"), ftFloat);
    TnField *sit = ds.AddField(QStringLiteral("SITUACAO"), ftInteger);
    valor->DisplayFormat = QStringLiteral("#,##0.00");
    sit->OnGetText = [](TnField *f, QString &texto, bool) {
        texto = f->AsInteger() == 1 ? QStringLiteral("Ativo") : QStringLiteral("Baixado");
    };
    sit->OnSetText = [](TnField *f, const QString &texto) {
        f->SetAsInteger(texto == QLatin1String("Ativo") ? 1 : 2);
    };
    ds.CreateDataSet();
    ds.Append();
    valor->SetAsFloat(1234.5);
    sit->SetText(QStringLiteral("Ativo"));
    // "#,##0.00" shows 1234.5 as "1.234,50", with a dot between thousands and a comma before the
    // decimals.
    EXPECT_EQ(valor->DisplayText(), QStringLiteral("1.234,50"));
    EXPECT_EQ(sit->AsInteger(), 1);
    EXPECT_EQ(sit->DisplayText(), QStringLiteral("Ativo"));
    // "x" is stored as 2, and Text() goes through OnGetText, so it shows "Baixado".
    sit->SetText(QStringLiteral("x"));
    EXPECT_EQ(sit->Text(), QStringLiteral("Baixado"));
}
