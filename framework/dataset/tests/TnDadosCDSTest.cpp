// The rows' values as the dataset keeps them: every value reads back as it was
// loaded or written (kind, nullness), in the order TnCompararValores gives, and
// a row's place left by a removed row starts empty.

#include "CdsTeste.h"
#include "EnErro.h"
#include "TnClientDataSet.h"
#include "TnFiltroCDS.h"

#include <QDate>
#include <QDateTime>
#include <functional>
#include <limits>
#include <gtest/gtest.h>

namespace {

// One case per column kind: the value given to the fast load, and the value Value() is expected to
// give back, whose kind and nullness are compared as well as its text.
struct CasoValor {
    const char *Nome;
    TnFieldType Tipo;
    QVariant Carregado;   // as given to the fast load
    QVariant Lido;        // as Value() gives it back
};

// Puts a value's kind name, nullness and text into one string, so a single comparison reports all
// three when they differ. An invalid QVariant has no type name and prints "-".
QString Descrever(const QVariant &v)
{
    return QStringLiteral("%1 nulo=%2 %3").arg(QLatin1String(v.metaType().name() ? v.metaType().name() : "-"))
        .arg(v.isNull())
        .arg(v.toString());
}

} // namespace

// Each case gets its own one-column dataset. A case passes only if the kind, the nullness and the
// text all come back as expected. The cases include values converted on load, a text cut to the
// column's size, and a date that reads back null.
TEST(TnDadosCDS, CadaValorVoltaComoFoiCarregado)
{
    const QDateTime momento(QDate(2026, 2, 3), QTime(4, 5, 6));
    const CasoValor casos[] = {
        {"inteiro", ftLargeint, qlonglong(7), qlonglong(7)},
        {"inteiro de texto", ftInteger, QStringLiteral("12"), qlonglong(12)},
        {"inteiro nulo tipado", ftLargeint, QVariant(QMetaType(QMetaType::LongLong)), QVariant(QMetaType(QMetaType::LongLong))},
        {"inteiro vazio", ftSmallint, QVariant(), QVariant()},
        {"real", ftFloat, 2.5, 2.5},
        {"real de inteiro", ftFloat, 3, 3.0},
        {"decimal arredondado", ftBCD, 1.23456, 1.23456},
        {"real nulo tipado", ftFloat, QVariant(QMetaType(QMetaType::Double)), QVariant(QMetaType(QMetaType::Double))},
        {"texto", ftString, QStringLiteral("abc"), QStringLiteral("abc")},
        {"texto cortado", ftString, QStringLiteral("abcdefghijkl"), QStringLiteral("abcdefghij")},
        {"texto vazio", ftString, QString(), QVariant()},
        {"texto nulo tipado", ftMemo, QVariant(QMetaType(QMetaType::QString)), QVariant(QMetaType(QMetaType::QString))},
        {"data", ftDate, QDate(2026, 1, 31), QDate(2026, 1, 31)},
        {"data de texto", ftDate, QStringLiteral("2026-01-31"), QDate(2026, 1, 31)},
        {"data zero", ftDate, QDate(1899, 12, 30), QVariant()},
        {"data e hora", ftDateTime, momento, momento},
        {"lógico", ftBoolean, true, true},
        {"lógico falso", ftBoolean, false, false},
    };
    // A new dataset for each case, so no row or column definition carries over from one case to
    // the next.
    for (const CasoValor &c : casos) {
        SCOPED_TRACE(c.Nome);
        TnClientDataSet ds;
        ds.FieldDefs()->Add(QStringLiteral("CAMPO"), c.Tipo, c.Tipo == ftString ? 10 : (c.Tipo == ftBCD ? 4 : 0));
        ds.IniciarCarga();
        ds.CarregarLinha({c.Carregado});
        ds.FinalizarCarga();
        const QVariant lido = ds.Fields(0)->Value();
        // The decimal case's own Lido entry is not used. With size 4, 1.23456 is expected back
        // rounded to 1.2346.
        const QVariant esperado = c.Tipo == ftBCD ? QVariant(1.2346) : c.Lido;
        EXPECT_EQ(Descrever(lido), Descrever(esperado));
        EXPECT_EQ(lido.typeId(), esperado.typeId());
        // After a fast load the old value has the same nullness as the current one. Only nullness
        // is compared here, not the value.
        EXPECT_EQ(ds.Fields(0)->OldValue().isNull(), esperado.isNull());
    }
}

// A provider's values are kept as it wrote them, of whatever kind.
TEST(TnDadosCDS, ValoresDoProvedorFicamComoVieram)
{
    // Checks that a provider's confirmed values are stored as given, not converted to the column's
    // kind.
    TnClientDataSet ds;
    ds.FieldDefs()->Add(QStringLiteral("CODIGO"), ftLargeint);
    ds.FieldDefs()->Add(QStringLiteral("NOME"), ftString, 10);
    ds.CreateDataSet();
    ds.Append();
    ds.Fields(0)->SetAsInteger(1);
    ds.Post();
    // One appended and posted row gives exactly one logged change. Its Id is what the confirmation
    // needs.
    const auto alteracoes = ds.Alteracoes();
    ASSERT_EQ(alteracoes.size(), 1u);
    // The provider sends a plain int for a large-integer column and a typed null string for NOME.
    ds.ConfirmarAlteracao(alteracoes[0].Id, {QVariant(int(5)), QVariant(QMetaType(QMetaType::QString))});
    // The int kind is kept as it came. AsLargeInt still reads it as 5.
    EXPECT_EQ(ds.Fields(0)->Value().typeId(), QMetaType::Int);
    EXPECT_EQ(ds.Fields(0)->AsLargeInt(), 5);
    EXPECT_TRUE(ds.Fields(1)->IsNull());
    EXPECT_EQ(ds.Fields(1)->Value().typeId(), QMetaType::QString);
}

// The index orders as TnCompararValores does, also over values of other kinds
// and nulls in one column.
TEST(TnDadosCDS, OrdemComoACompararValores)
{
    // One column mixes doubles, ints, a long long, an untyped null and a typed null. Each row's
    // CODIGO is its position in this list.
    const QVariantList valores = {QVariant(2.5), QVariant(), QVariant(int(-3)), QVariant(QMetaType(QMetaType::Double)),
                                  QVariant(-7.25), QVariant(qlonglong(2)), QVariant(0.0)};
    TnClientDataSet ds;
    ds.FieldDefs()->Add(QStringLiteral("CODIGO"), ftLargeint);
    ds.FieldDefs()->Add(QStringLiteral("VALOR"), ftFloat);
    ds.FieldDefs()->Add(QStringLiteral("NOME"), ftString);
    ds.CreateDataSet();
    // Rows go in with only CODIGO and NOME. VALOR is filled in afterwards by the provider
    // confirmation.
    for (int i = 0; i < valores.size(); ++i) {
        ds.Append();
        ds.Fields(0)->SetAsInteger(i);
        ds.Fields(2)->SetAsString(QStringList{"b", "A", "a", "B", "c", "C", "á"}.at(i));
        ds.Post();
    }
    // Values of other kinds written as the provider gives them.
    for (const auto &a : ds.Alteracoes())
        ds.ConfirmarAlteracao(a.Id, {a.Novos[0], valores[int(a.Novos[0].toLongLong())], a.Novos[2]});
    // The expected VALOR order is built from TnCompararValores itself. stable_sort keeps equal
    // values in CODIGO order, which is the order the index must also keep for ties.
    std::vector<int> esperada(valores.size());
    for (int i = 0; i < valores.size(); ++i)
        esperada[size_t(i)] = i;
    std::stable_sort(esperada.begin(), esperada.end(),
                     [&](int a, int b) { return TnCompararValores(valores[a], valores[b]) < 0; });
    QStringList codigos;
    for (int i : esperada)
        codigos << QString::number(i);
    // Sorting on VALOR must give the same code list as the stable sort above.
    ds.SetIndexFieldNames(QStringLiteral("VALOR"));
    EXPECT_EQ(Codigos(&ds), codigos.join(QLatin1Char(',')));
    // Case-insensitive order of the names b, A, a, B, c, C, á. "A"/"a" and "b"/"B" tie and keep
    // their row order, so the result is 1,2,0,3,4,5,6, and "á" sorts after "c".
    ds.AddIndex(QStringLiteral("PORNOME"), QStringLiteral("NOME"), ixCaseInsensitive);
    ds.SetIndexName(QStringLiteral("PORNOME"));
    EXPECT_EQ(Codigos(&ds), QStringLiteral("1,2,0,3,4,5,6"));
    // Case-sensitive order puts A(1), B(3), C(5) before a(2), b(0), c(4), with á(6) last. This
    // replaces the named index.
    ds.SetIndexFieldNames(QStringLiteral("NOME"));
    EXPECT_EQ(Codigos(&ds), QStringLiteral("1,3,5,2,0,4,6"));
    // Searching for the int 2 finds the row whose VALOR is the long long 2, CODIGO 5.
    EXPECT_TRUE(ds.Locate(QStringLiteral("VALOR"), 2, loNenhum));
    EXPECT_EQ(ds.Fields(0)->AsInteger(), 5);
}

// A row removed for good leaves its place to a later row, which starts empty;
// savepoints and clones keep their own rows.
TEST(TnDadosCDS, LugarDeLinhaRemovidaComecaVazio)
{
    // Checks that a row's place freed by a delete and taken by a new row does not show the old
    // row's values.
    TnClientDataSet ds;
    ds.FieldDefs()->Add(QStringLiteral("CODIGO"), ftLargeint);
    ds.FieldDefs()->Add(QStringLiteral("NOME"), ftString, 10);
    ds.FieldDefs()->Add(QStringLiteral("DATA"), ftDate);
    ds.CreateDataSet();
    // With change logging off, Delete removes the row for good, which frees its place.
    ds.SetLogChanges(false);
    ds.IniciarCarga();
    ds.CarregarLinha({1, QStringLiteral("um"), QDate(2026, 1, 1)});
    ds.CarregarLinha({2, QStringLiteral("dois"), QDate(2026, 1, 2)});
    ds.FinalizarCarga();
    // After the load the cursor is on the first row, so row 1 ("um") is the one removed.
    ds.Delete();
    ds.Append();
    ds.Fields(0)->SetAsInteger(3);
    ds.Post();
    // Row 3 was given only CODIGO. Its NOME and DATA must be null, not row 1's "um" and date.
    EXPECT_EQ(Codigos(&ds), QStringLiteral("2,3"));
    EXPECT_TRUE(ds.Fields(1)->IsNull());
    EXPECT_TRUE(ds.Fields(2)->IsNull());

    // From here edits are logged, so CancelUpdates and the savepoint have changes to undo.
    ds.SetLogChanges(true);
    const int marca = ds.SavePoint();
    ds.First();
    ds.Edit();
    ds.Fields(1)->SetAsString(QStringLiteral("mudou"));
    ds.Post();
    ds.Append();
    ds.Fields(0)->SetAsInteger(4);
    ds.Post();
    // Undoes the logged edit of row 2 and the append of row 4.
    ds.CancelUpdates();
    ds.Append();
    ds.Fields(0)->SetAsInteger(5);
    ds.Post();
    // Row 5 may take row 4's place, but it still starts with NOME null.
    EXPECT_EQ(Codigos(&ds), QStringLiteral("2,3,5"));
    EXPECT_TRUE(ds.Fields(1)->IsNull());
    ds.First();
    // The cancelled edit of row 2 is gone and "dois" is back.
    EXPECT_EQ(ds.Fields(1)->AsString(), QStringLiteral("dois"));

    TnClientDataSet clone;
    // The clone's rows must follow ds's, as the checks below show.
    clone.CloneCursor(&ds, true);
    // Going back to the savepoint drops row 5. The clone sees the same two rows.
    ds.SetSavePoint(marca);
    EXPECT_EQ(Codigos(&ds), QStringLiteral("2,3"));
    EXPECT_EQ(Codigos(&clone), QStringLiteral("2,3"));
    ds.Last();
    ds.Edit();
    // The edit to row 3 made through ds is seen by the clone.
    ds.Fields(1)->SetAsString(QStringLiteral("três"));
    ds.Post();
    clone.Last();
    EXPECT_EQ(clone.Fields(1)->AsString(), QStringLiteral("três"));
    // Row 3 was posted with NOME null while logging was off, so its old value stays null after the
    // edit.
    EXPECT_EQ(clone.Fields(1)->OldValue(), QVariant());
}

// A row given by kind (TnLinhaCarga) keeps what the same values given as
// variants keep, conversions and nulls included.
TEST(TnDadosCDS, LinhaPorTipoGuardaComoAsVariantes)
{
    // One value given two ways: as a TnLinhaCarga setter call, and as the plain variant the first
    // test loads.
    struct Caso {
        const char *Nome;
        TnFieldType Tipo;
        std::function<void(TnLinhaCarga &)> PorTipo;
        QVariant Variante;
    };
    // The cases cover conversions between kinds (int into real, real into integer, text into
    // integer, boolean into smallint), a cut text, an empty text, an invalid date, and a column
    // left unset.
    const Caso casos[] = {
        {"inteiro", ftInteger, [](TnLinhaCarga &l) { l.Inteiro(0, 7); }, qlonglong(7)},
        {"inteiro em real", ftFloat, [](TnLinhaCarga &l) { l.Inteiro(0, 3); }, qlonglong(3)},
        {"real em inteiro", ftLargeint, [](TnLinhaCarga &l) { l.Real(0, 2.6); }, 2.6},
        {"decimal arredondado", ftBCD, [](TnLinhaCarga &l) { l.Real(0, 1.23456); }, 1.23456},
        {"texto", ftString, [](TnLinhaCarga &l) { l.Texto(0, QStringLiteral("abc")); }, QStringLiteral("abc")},
        {"texto cortado", ftString, [](TnLinhaCarga &l) { l.Texto(0, QStringLiteral("abcdefghijkl")); },
         QStringLiteral("abcdefghijkl")},
        {"texto vazio", ftString, [](TnLinhaCarga &l) { l.Texto(0, QString()); }, QString()},
        {"texto em inteiro", ftInteger, [](TnLinhaCarga &l) { l.Texto(0, QStringLiteral("12")); },
         QStringLiteral("12")},
        {"data", ftDate, [](TnLinhaCarga &l) { l.Data(0, QDate(2026, 1, 31)); }, QDate(2026, 1, 31)},
        {"data zero", ftDate, [](TnLinhaCarga &l) { l.Data(0, QDate(1899, 12, 30)); }, QDate(1899, 12, 30)},
        {"data inválida", ftDate, [](TnLinhaCarga &l) { l.Data(0, QDate()); }, QVariant()},
        {"data em data e hora", ftDateTime, [](TnLinhaCarga &l) { l.Data(0, QDate(2026, 1, 31)); },
         QDate(2026, 1, 31)},
        {"lógico", ftBoolean, [](TnLinhaCarga &l) { l.Logico(0, true); }, true},
        {"lógico em inteiro", ftSmallint, [](TnLinhaCarga &l) { l.Logico(0, true); }, true},
        {"variante", ftDateTime,
         [](TnLinhaCarga &l) { l.Valor(0, QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6))); },
         QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6))},
        {"nulo tipado", ftLargeint, [](TnLinhaCarga &l) { l.Valor(0, QVariant(QMetaType(QMetaType::LongLong))); },
         QVariant(QMetaType(QMetaType::LongLong))},
        {"não dado", ftFloat, [](TnLinhaCarga &) {}, QVariant()},
    };
    // Each case loads two rows into a fresh dataset: first the row built by kind, then the row
    // built from the variant.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Nome);
        TnClientDataSet ds;
        ds.FieldDefs()->Add(QStringLiteral("CAMPO"), c.Tipo, c.Tipo == ftString ? 10 : (c.Tipo == ftBCD ? 4 : 0));
        ds.IniciarCarga();
        TnLinhaCarga linha(&ds);
        // Without Limpar the "não dado" case would read 99 instead of null.
        linha.Real(0, 99);  // cleared below: a reused row starts empty
        linha.Limpar();
        c.PorTipo(linha);
        ds.CarregarLinha(linha);
        ds.CarregarLinha({c.Variante});
        ds.FinalizarCarga();
        const QVariant porTipo = ds.Fields(0)->Value();
        // The second row is the one loaded from the variant. Both rows must agree in text,
        // nullness and kind.
        ds.Next();
        const QVariant porVariante = ds.Fields(0)->Value();
        EXPECT_EQ(Descrever(porTipo), Descrever(porVariante));
        EXPECT_EQ(porTipo.typeId(), porVariante.typeId());
    }
}

// A value out of a column's range is refused as by a field's setter; a row of
// other columns is refused whole; a place left by a deleted row is taken again.
TEST(TnDadosCDS, LinhaPorTipoRecusaEReaproveita)
{
    // Checks two refusals and the reuse of a deleted row's place.
    TnClientDataSet ds;
    ds.FieldDefs()->Add(QStringLiteral("CODIGO"), ftSmallint);
    ds.FieldDefs()->Add(QStringLiteral("NOME"), ftString, 10);
    ds.CreateDataSet();
    ds.SetLogChanges(false);
    TnLinhaCarga linha(&ds);
    // 40000 is out of smallint range, so the setter refuses it before any load has started.
    EXPECT_THROW(linha.Inteiro(0, 40000), EnErro);
    TnClientDataSet outro;
    outro.FieldDefs()->Add(QStringLiteral("CODIGO"), ftSmallint);
    outro.CreateDataSet();
    // A row built for ds, which has two columns, is refused by a dataset with only one column.
    EXPECT_THROW(outro.CarregarLinha(linha), EnErro);

    ds.IniciarCarga();
    // One TnLinhaCarga is reused for every row. Limpar empties it before each one.
    for (int codigo : {1, 2}) {
        linha.Limpar();
        linha.Inteiro(0, codigo);
        linha.Texto(1, QStringLiteral("bem %1").arg(codigo));
        ds.CarregarLinha(linha);
    }
    ds.FinalizarCarga();
    // Logging is off, so the first row (code 1) is removed for good.
    ds.Delete();
    linha.Limpar();
    linha.Inteiro(0, 3);
    // Loads without a new IniciarCarga. The row takes the freed place but gets no NOME.
    ds.CarregarLinha(linha);
    ds.FinalizarCarga();
    EXPECT_EQ(Codigos(&ds), QStringLiteral("2,3"));
    ds.Last();
    // Row 3's NOME is null, not the "bem 1" once held in that place, and not left over in the
    // reused TnLinhaCarga.
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("NOME"))->IsNull());
}

// Texts written over shorter or longer ones, long and middling texts and rows past the first
// blocks read back as written; the old values, a savepoint and a copy keep
// their own texts, an empty text written by a provider stays empty, not null.
TEST(TnDadosCDS, TextosRegravadosEmMuitasLinhas)
{
    // Row 0 gets 300 copies of 'a'. Each row with i % 1000 == 7 gets 20000 + i copies of one
    // letter; for example row 1007 gets 21007 copies of 't', since 1007 % 26 == 19. All other rows
    // get "linha i".
    const auto texto = [](int i) {
        if (i % 1000 == 7 || i == 0)
            return QString(i == 0 ? 300 : 20000 + i, QChar(u'a' + i % 26));
        return QStringLiteral("linha %1").arg(i);
    };
    TnClientDataSet ds;
    ds.FieldDefs()->Add(QStringLiteral("CODIGO"), ftLargeint);
    ds.FieldDefs()->Add(QStringLiteral("NOME"), ftMemo);
    ds.CreateDataSet();
    // 5000 rows, so the data goes past the first blocks and includes five of the
    // 20000-plus-character texts.
    const int n = 5000;
    ds.IniciarCarga();
    for (int i = 0; i < n; ++i)
        ds.CarregarLinha({qlonglong(i), texto(i)});
    ds.FinalizarCarga();
    // The savepoint is taken before any edit, so going back to it restores the texts as loaded.
    const int marca = ds.SavePoint();
    TnField *nome = ds.FieldByName(QStringLiteral("NOME"));
    // Row 1 gets a shorter text and row 2 a longer one. Row 3000 is written twice, shorter and
    // then longer. Row 1007's long text is replaced by a short one.
    const struct {
        int Linha;
        QString Novo;
    } escritas[] = {{1, QStringLiteral("x")}, {2, QStringLiteral("linha 2 agora bem mais longa")},
                    {3000, QStringLiteral("outra")}, {3000, QStringLiteral("outra vez, mais longa")},
                    {1007, QStringLiteral("curto")}};
    for (const auto &e : escritas) {
        // SetRecNo counts from 1, so row i is record i + 1.
        ds.SetRecNo(e.Linha + 1);
        ds.Edit();
        nome->SetAsString(e.Novo);
        ds.Post();
    }
    // Counts mismatches instead of asserting per row, so 5000 rows give one failure line. The old
    // value must always be the loaded text. The current value must be the loaded text, or the last
    // write to that row when escritos is true.
    const auto conferir = [&](TnClientDataSet &d, bool escritos) {
        int erros = 0;
        d.First();
        for (int i = 0; i < n; ++i, d.Next()) {
            QString esperado = texto(i);
            if (escritos)
                for (const auto &e : escritas)
                    if (e.Linha == i)
                        esperado = e.Novo;
            erros += d.FieldByName(QStringLiteral("NOME"))->AsString() != esperado;
            erros += d.FieldByName(QStringLiteral("NOME"))->OldValue().toString() != texto(i);
        }
        return erros;
    };
    EXPECT_EQ(conferir(ds, true), 0);
    TnClientDataSet copia;
    // The copy must keep both the written texts and the old values.
    copia.CopiarDados(&ds);
    EXPECT_EQ(conferir(copia, true), 0);
    // Going back in ds must leave the copy's texts and old values unchanged.
    ds.SetSavePoint(marca);
    EXPECT_EQ(conferir(ds, false), 0);
    EXPECT_EQ(conferir(copia, true), 0);

    ds.First();
    ds.Edit();
    nome->SetAsString(QStringLiteral("provedor"));
    ds.Post();
    for (const auto &a : ds.Alteracoes())
        ds.ConfirmarAlteracao(a.Id, {a.Novos[0], QStringLiteral("")});
    ds.First();
    EXPECT_FALSE(nome->Value().isNull());
    EXPECT_EQ(nome->Value().typeId(), QMetaType::QString);
    // An empty but non-null QString: isEmpty is true and isNull is false.
    EXPECT_TRUE(nome->Value().toString().isEmpty() && !nome->Value().toString().isNull());
}

// Integers, dates, booleans and reals at the edges of their narrow storage,
// and values past it (a provider's, a far date, a real that is no float),
// read back and order as given.
TEST(TnDadosCDS, ValoresNasBordasDoArmazenamento)
{
    // The edges of 32-bit integers. One past them, and far dates built from Julian days, fall
    // outside the narrow storage.
    const qint64 maior = std::numeric_limits<qint32>::max(), menor = std::numeric_limits<qint32>::min();
    struct Caso {
        TnFieldType Tipo;
        // Every value except the last is loaded. The last goes in as an appended row that the
        // provider confirms.
        QVariantList Valores;   // loaded in this order; the last one written by the provider
    };
    const Caso casos[] = {
        {ftInteger, {qlonglong(maior), qlonglong(menor), qlonglong(0), QVariant(), qlonglong(-1), qlonglong(maior + 1)}},
        {ftSmallint, {qlonglong(32767), qlonglong(-32768), QVariant(QMetaType(QMetaType::LongLong)), qlonglong(1), qlonglong(menor - 1)}},
        {ftDate,
         {QDate::fromJulianDay(maior), QDate::fromJulianDay(maior + 1), QDate(2026, 2, 28), QDate::fromJulianDay(menor),
          QDate::fromJulianDay(-(qint64(1) << 38)), QVariant(), QDate(1, 1, 1)}},
        {ftBoolean, {true, false, QVariant(), true, QVariant(qlonglong(7))}},
        {ftFloat, {2.5, -0.0, 16777216.0, 3.0e38, 0.001, -1.0e300, 7.0, 16777217.0}},
        {ftFloat, {1.0, QVariant(), -2.0, 0.1}},
    };
    // Each case runs twice: loading by variant and loading by TnLinhaCarga. Both must read back
    // and sort the same way.
    for (const Caso &c : casos) {
        SCOPED_TRACE(int(c.Tipo));
        for (const bool porTipo : {false, true}) {
            TnClientDataSet ds;
            ds.FieldDefs()->Add(QStringLiteral("CODIGO"), ftLargeint);
            ds.FieldDefs()->Add(QStringLiteral("VALOR"), c.Tipo);
            ds.CreateDataSet();
            const qsizetype n = c.Valores.size();
            ds.IniciarCarga();
            TnLinhaCarga linha(&ds);
            for (qsizetype i = 0; i + 1 < n; ++i) {
                const QVariant &v = c.Valores[i];
                if (!porTipo) {
                    ds.CarregarLinha({qlonglong(i), v});
                    continue;
                }
                linha.Limpar();
                linha.Inteiro(0, i);
                // Dates go through Data. Every other value goes through Valor, including nulls and
                // typed nulls.
                if (v.typeId() == QMetaType::QDate)
                    linha.Data(1, v.toDate());
                else
                    linha.Valor(1, v);
                ds.CarregarLinha(linha);
            }
            ds.FinalizarCarga();
            ds.Append();
            // The appended row takes the code n - 1, matching the last value's index in Valores.
            ds.Fields(0)->SetAsInteger(n - 1);
            ds.Post();
            for (const auto &a : ds.Alteracoes())
                ds.ConfirmarAlteracao(a.Id, {a.Novos[0], c.Valores.back()});
            std::vector<int> esperada;
            // Rows are matched to values by CODIGO, so the check does not depend on the order rows
            // come back in.
            for (ds.First(); !ds.Eof(); ds.Next()) {
                const int i = ds.Fields(0)->AsInteger();
                const QVariant &v = c.Valores[i];
                EXPECT_EQ(Descrever(ds.Fields(1)->Value()), Descrever(v)) << i;
                EXPECT_EQ(ds.Fields(1)->Value().typeId(), v.typeId()) << i;
                esperada.push_back(i);
            }
            // As in OrdemComoACompararValores, the stable sort on TnCompararValores defines the
            // index order, ties included.
            std::stable_sort(esperada.begin(), esperada.end(),
                             [&](int a, int b) { return TnCompararValores(c.Valores[a], c.Valores[b]) < 0; });
            QStringList codigos;
            for (int i : esperada)
                codigos << QString::number(i);
            ds.SetIndexFieldNames(QStringLiteral("VALOR"));
            EXPECT_EQ(Codigos(&ds), codigos.join(QLatin1Char(',')));
            // Searching for the second value of each list must land on code 1.
            EXPECT_TRUE(ds.Locate(QStringLiteral("VALOR"), c.Valores[1], loNenhum));
            EXPECT_EQ(ds.Fields(0)->AsInteger(), 1);
        }
    }

    // A column with no null gets one: it sorts first.
    TnClientDataSet ds;
    // Every VALOR is 10 - i, so codes 0..3 hold 10, 9, 8, 7 and sort as 3,2,1,0.
    ds.FieldDefs()->Add(QStringLiteral("CODIGO"), ftLargeint);
    ds.FieldDefs()->Add(QStringLiteral("VALOR"), ftInteger);
    ds.CreateDataSet();
    ds.IniciarCarga();
    for (int i = 0; i < 4; ++i)
        ds.CarregarLinha({qlonglong(i), qlonglong(10 - i)});
    ds.FinalizarCarga();
    ds.SetIndexFieldNames(QStringLiteral("VALOR"));
    EXPECT_EQ(Codigos(&ds), QStringLiteral("3,2,1,0"));
    // Under the VALOR index the last row is code 0, holding 10.
    ds.Last();
    ds.Edit();
    ds.Fields(1)->SetValue(QVariant());
    ds.Post();
    // Code 0 is now null and moves to the front, giving 0,3,2,1.
    EXPECT_EQ(Codigos(&ds), QStringLiteral("0,3,2,1"));
}

// A column of texts of one byte a character and of wider ones, equal texts
// one after another, rewritten in place or elsewhere: each reads back as
// written, sorts and is found as QString compares, and the old values, a
// savepoint and a copy keep their own.
TEST(TnDadosCDS, TextosLatin1ELargosNaMesmaColuna)
{
    // The list mixes texts of one byte a character with wider ones, three equal "abc" entries, and
    // pairs that differ only in case or accent.
    const QStringList textos = {QStringLiteral("ação"), QStringLiteral("Ωmega"), QStringLiteral("abc"),
                                QStringLiteral("abc"), QStringLiteral("abc"), QString::fromUtf8("\u00b5"),
                                QString::fromUtf8("\u039c"), QStringLiteral("ÿ"), QString::fromUtf8("\u0178"),
                                QStringLiteral("Ação"), QStringLiteral("b"), QStringLiteral("ab")};
    // Row, new text: into a shared place, wide over one byte a character and back, shorter.
    const std::vector<std::pair<int, QString>> escritas = {
        {3, QStringLiteral("ab")}, {0, QStringLiteral("aΩão")}, {1, QStringLiteral("omega")},
        {2, QStringLiteral("abcd")}, {9, QStringLiteral("Aç")}, {10, QStringLiteral("Ω")}};
    // The NOME size is 20, enough for every text here, so none is cut.
    TnClientDataSet ds;
    ds.FieldDefs()->Add(QStringLiteral("CODIGO"), ftLargeint);
    ds.FieldDefs()->Add(QStringLiteral("NOME"), ftString, 20);
    ds.CreateDataSet();
    ds.IniciarCarga();
    TnLinhaCarga linha(&ds);
    for (int i = 0; i < textos.size(); ++i) {
        linha.Limpar();
        linha.Inteiro(0, i);
        linha.Texto(1, textos[i]);
        ds.CarregarLinha(linha);
    }
    ds.FinalizarCarga();
    const int marca = ds.SavePoint();
    TnField *nome = ds.FieldByName(QStringLiteral("NOME"));
    // Tracks each row's expected current text as the writes are applied.
    QStringList atuais = textos;
    for (const auto &[i, novo] : escritas) {
        ds.SetRecNo(i + 1);
        ds.Edit();
        nome->SetAsString(novo);
        ds.Post();
        atuais[i] = novo;
    }
    // Gives each call of conferir fresh index names, because every call adds two indexes to the
    // dataset it checks.
    int indices = 0;
    const auto conferir = [&](TnClientDataSet &d, const QStringList &esperados) {
        // Drops any index, so rows come back in load order and row i lines up with textos[i].
        d.SetIndexFieldNames(QString());
        d.First();
        for (int i = 0; i < textos.size(); ++i, d.Next()) {
            EXPECT_EQ(d.FieldByName(QStringLiteral("NOME"))->AsString(), esperados[i]) << i;
            EXPECT_EQ(d.FieldByName(QStringLiteral("NOME"))->OldValue().toString(), textos[i]) << i;
        }
        // Runs once case-sensitive and once case-insensitive. The expected order is the stable
        // sort over the current texts with the same caseless setting passed to TnCompararValores.
        for (const bool semCaixa : {false, true}) {
            std::vector<int> ordem(size_t(textos.size()));
            for (int i = 0; i < textos.size(); ++i)
                ordem[size_t(i)] = i;
            std::stable_sort(ordem.begin(), ordem.end(), [&](int a, int b) {
                return TnCompararValores(esperados[a], esperados[b], semCaixa) < 0;
            });
            QStringList codigos;
            for (int i : ordem)
                codigos << QString::number(i);
            const QString indice = QStringLiteral("PORNOME%1").arg(++indices);
            d.AddIndex(indice, QStringLiteral("NOME"), semCaixa ? ixCaseInsensitive : ixNenhum);
            d.SetIndexName(indice);
            EXPECT_EQ(Codigos(&d), codigos.join(QLatin1Char(','))) << semCaixa;
        }
        // Locate must find a wide text (row 1), a one-byte text (row 5) and a wide one (row 8) by
        // their current values.
        for (int i : {1, 5, 8})
            EXPECT_TRUE(d.Locate(QStringLiteral("NOME"), esperados[i], loNenhum)) << i;
    };
    conferir(ds, atuais);
    TnClientDataSet copia;
    copia.CopiarDados(&ds);
    conferir(copia, atuais);
    ds.SetSavePoint(marca);
    // After the savepoint every row reads its loaded text again. The copy keeps the written ones.
    conferir(ds, textos);
    conferir(copia, atuais);
}
