/*
 * Tests of the in-memory dataset's ordering, key and field searches, index ranges, filter texts
 * and record filters, cursor clones, copies and helper functions, master-detail links by fields,
 * aggregates, lookup fields and nested datasets. Most tests build the six-row fixture from Bens
 * and read the visible rows through Codigos, which walks them and puts the cursor back on its row.
 * Each expected string is the CODIGO values in view order, so every case below can be checked by
 * hand against the fixture's values.
 */
#include "CdsTeste.h"
#include "EnErro.h"
#include "NutilCDS.h"
#include "TnClientDataSet.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

// Six rows: CODIGO, CLASSIF, NOME, VALOR, DATA, SELECIONADO, TIPO.
std::unique_ptr<TnClientDataSet> Bens()
{
    // Rows are loaded in CODIGO order 1 to 6, so a test with no index expects "1,2,3,4,5,6". Row 3
    // holds the null CLASSIF and DATA, and row 6 the null TIPO. Rows 2 and 4 differ only in the
    // case of NOME, and rows 1 and 6 share a date; these pairs show how ties are kept.
    auto ds = std::make_unique<TnClientDataSet>();
    ds->setObjectName(QStringLiteral("cdsBens"));
    auto *d = ds->FieldDefs();
    d->Add(QStringLiteral("CODIGO"), ftLargeint);
    d->Add(QStringLiteral("CLASSIF"), ftString, 20);
    d->Add(QStringLiteral("NOME"), ftString, 30);
    d->Add(QStringLiteral("VALOR"), ftFloat);
    d->Add(QStringLiteral("DATA"), ftDate);
    d->Add(QStringLiteral("SELECIONADO"), ftInteger);
    d->Add(QStringLiteral("TIPO"), ftString, 30);
    ds->IniciarCarga();
    // A default QVariant loads as a null field value.
    const QVariant nulo;
    ds->CarregarLinha({1, QStringLiteral("2.1"), QStringLiteral("Mesa"), 150.0, QDate(2024, 1, 10), 1, QStringLiteral("COMPRA")});
    ds->CarregarLinha({2, QStringLiteral("1.1"), QStringLiteral("cadeira"), 0.0, QDate(2024, 2, 10), 0, QStringLiteral("VENDA")});
    ds->CarregarLinha({3, nulo, QStringLiteral("Armário"), 900.5, nulo, 1, QStringLiteral("TRANSFERÊNCIA DESTINO")});
    ds->CarregarLinha({4, QStringLiteral("1.1"), QStringLiteral("Cadeira"), 80.0, QDate(2024, 3, 1), 0, QStringLiteral("PERDA")});
    ds->CarregarLinha({5, QStringLiteral("2.1"), QStringLiteral("Mesinha"), -5.0, QDate(2023, 12, 31), 1, QStringLiteral("COMPRA")});
    ds->CarregarLinha({6, QStringLiteral("1.2"), QStringLiteral("O'Neil"), 10.0, QDate(2024, 1, 10), 0, nulo});
    ds->FinalizarCarga();
    return ds;
}

qint64 Codigo(TnClientDataSet *ds)
{
    return ds->FieldByName(QStringLiteral("CODIGO"))->AsLargeInt();
}

} // namespace

// Nulls sort first, and rows with equal keys keep their load order. For "DATA", null row 3 comes
// first, then 5 (2023-12-31), then 1 and 6 (both 2024-01-10, in load order), then 2 and 4.
TEST(TnBusca, OrdemPorUmOuVariosCamposComNulosPrimeiro)
{
    auto ds = Bens();
    ds->AddIndex(QStringLiteral("DESC"), QStringLiteral("VALOR"), ixDescending);
    ds->AddIndex(QStringLiteral("NOMECI"), QStringLiteral("NOME"), ixCaseInsensitive);
    struct Caso {
        const char *Ordem;
        bool Nome;
        const char *Esperado;
    };
    // "classif;valor" shows that field names match in any case. NOMECI places "cadeira" (2) before
    // "Cadeira" (4) only through load order. DEFAULT_ORDER is selected by name without any
    // AddIndex in this test.
    const std::vector<Caso> casos = {
        {"CLASSIF;CODIGO", false, "3,2,4,6,1,5"},
        {"classif;valor", false, "3,2,4,6,5,1"},
        {"DATA", false, "3,5,1,6,2,4"},
        {"", false, "1,2,3,4,5,6"},
        {"DESC", true, "3,1,4,6,2,5"},
        {"NOMECI", true, "3,2,4,1,5,6"},
        {"DEFAULT_ORDER", true, "1,2,3,4,5,6"},
    };
    for (const auto &c : casos) {
        if (c.Nome)
            ds->SetIndexName(QLatin1String(c.Ordem));
        else
            ds->SetIndexFieldNames(QLatin1String(c.Ordem));
        EXPECT_EQ(Codigos(ds.get()), QLatin1String(c.Esperado)) << c.Ordem;
    }
    // An unknown field in IndexFieldNames or an unknown index name throws EnErro instead of
    // leaving the order unchanged.
    EXPECT_THROW(ds->SetIndexFieldNames(QStringLiteral("NADA")), EnErro);
    EXPECT_THROW(ds->SetIndexName(QStringLiteral("NADA")), EnErro);
}

TEST(TnBusca, LinhaEditadaOuIncluidaTomaSeuLugarNaOrdemESegueAtual)
{
    auto ds = Bens();
    // The VALOR order is 5 (-5), 2 (0), 6 (10), 4 (80), 1 (150), 3 (900.5), so First lands on row
    // 5.
    ds->SetIndexFieldNames(QStringLiteral("VALOR"));
    ds->First();
    ds->Edit();
    ds->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(1000);
    ds->Post();
    // After Post, row 5 moves to its new sorted place at the end (1000 > 900.5) and stays current,
    // which puts the cursor at RecNo 6.
    EXPECT_EQ(Codigo(ds.get()), 5);
    EXPECT_EQ(ds->RecNo(), 6);
    ds->Append();
    ds->FieldByName(QStringLiteral("CODIGO"))->SetAsInteger(7);
    ds->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(80);
    ds->Post();
    EXPECT_EQ(Codigo(ds.get()), 7);
    // The appended row 7 ties with row 4 at VALOR 80 and is placed after it.
    EXPECT_EQ(Codigos(ds.get()), QStringLiteral("2,6,4,7,1,3,5"));
}

TEST(TnBusca, FindKeyLocateELookup)
{
    auto ds = Bens();
    ds->SetIndexFieldNames(QStringLiteral("CLASSIF;CODIGO"));
    EXPECT_TRUE(ds->FindKey({QStringLiteral("1.1"), 4}));
    EXPECT_EQ(Codigo(ds.get()), 4);
    // A key shorter than the index matches on its leading field only; "2.1" matches rows 1 and 5,
    // and the first in index order is taken.
    EXPECT_TRUE(ds->FindKey({QStringLiteral("2.1")}));
    EXPECT_EQ(Codigo(ds.get()), 1);
    // A failed FindKey leaves the cursor on row 1, where the previous search put it.
    EXPECT_FALSE(ds->FindKey({QStringLiteral("9")}));
    EXPECT_EQ(Codigo(ds.get()), 1);
    // FindNearest goes to the first row whose key is not less than "1.15". As text, "1.15" sorts
    // after "1.1" and before "1.2", so the cursor stops on row 6.
    ds->FindNearest({QStringLiteral("1.15")});
    EXPECT_EQ(Codigo(ds.get()), 6);

    struct Caso {
        const char *Campos;
        QVariant Valores;
        int Opcoes;
        qint64 Esperado;   // 0: not found
    };
    // Matches are taken in the current index order, CLASSIF;CODIGO (3,2,4,6,1,5). This is why the
    // date shared by rows 1 and 6 finds 6. A null value finds the row whose CLASSIF is null, and
    // text values are converted to the field's type.
    const std::vector<Caso> casos = {
        {"NOME", QStringLiteral("Cadeira"), loNenhum, 4},
        {"NOME", QStringLiteral("cadeira"), loNenhum, 2},
        {"nome", QStringLiteral("CADEIRA"), loCaseInsensitive, 2},
        {"NOME", QStringLiteral("Mes"), loPartialKey, 1},
        {"NOME", QStringLiteral("mesi"), loPartialKey | loCaseInsensitive, 5},
        {"NOME", QStringLiteral("Mes"), loNenhum, 0},
        {"CLASSIF;VALOR", QVariantList{QStringLiteral("1.1"), 80}, loNenhum, 4},
        {"CLASSIF", QVariant(), loNenhum, 3},
        {"DATA", QStringLiteral("2024-01-10"), loNenhum, 6},
        {"CODIGO", QStringLiteral("6"), loNenhum, 6},
    };
    for (const auto &c : casos) {
        ds->First();
        EXPECT_EQ(ds->Locate(QLatin1String(c.Campos), c.Valores, c.Opcoes), c.Esperado != 0) << c.Campos;
        if (c.Esperado)
            EXPECT_EQ(Codigo(ds.get()), c.Esperado) << c.Campos;
    }
    ds->First();
    // Lookup reads fields of the matching row without moving the cursor, which is still on RecNo
    // 1. Several result fields come back as a QVariantList in the order they are named, and no
    // match gives a null value.
    EXPECT_EQ(ds->Lookup(QStringLiteral("CODIGO"), 4, QStringLiteral("NOME")).toString(), QStringLiteral("Cadeira"));
    EXPECT_EQ(ds->Lookup(QStringLiteral("CODIGO"), 4, QStringLiteral("NOME;VALOR")),
              QVariant(QVariantList{QStringLiteral("Cadeira"), 80.0}));
    EXPECT_TRUE(ds->Lookup(QStringLiteral("CODIGO"), 99, QStringLiteral("NOME")).isNull());
    EXPECT_EQ(ds->RecNo(), 1);
    EXPECT_THROW(ds->Locate(QStringLiteral("NADA"), 1), EnErro);
}

TEST(TnBusca, FaixaSobreOIndice)
{
    auto ds = Bens();
    ds->SetIndexFieldNames(QStringLiteral("CLASSIF;VALOR"));
    // The range bounds only the leading index field, so every row with CLASSIF from "1.1" to "1.2"
    // is shown, in VALOR order.
    ds->SetRange({QStringLiteral("1.1")}, {QStringLiteral("1.2")});
    EXPECT_EQ(Codigos(ds.get()), QStringLiteral("2,4,6"));
    // Both index fields are bounded here; row 5 has CLASSIF "2.1" but VALOR -5, below 0, so only
    // row 1 remains.
    ds->SetRange({QStringLiteral("2.1"), 0}, {QStringLiteral("2.1"), 1000});
    EXPECT_EQ(Codigos(ds.get()), QStringLiteral("1"));
    // A new row outside the range leaves the view.
    ds->Append();
    ds->FieldByName(QStringLiteral("CODIGO"))->SetAsInteger(7);
    ds->FieldByName(QStringLiteral("CLASSIF"))->SetAsString(QStringLiteral("3"));
    ds->Post();
    EXPECT_EQ(Codigos(ds.get()), QStringLiteral("1"));
    // Cancelling the range brings back every row, including row 7, which was posted while it was
    // out of view.
    ds->CancelRange();
    EXPECT_EQ(ds->RecordCount(), 7);
    ds->SetIndexFieldNames(QString());
    // A range needs an index to work on, so it throws when no index fields are set.
    EXPECT_THROW(ds->SetRange({1}, {2}), EnErro);
}

TEST(TnBusca, TextosDeFiltro)
{
    auto ds = Bens();
    struct Caso {
        const char *Filtro;
        const char *Esperado;
    };
    // Cases with a null Esperado must throw. The test shows the error comes from
    // SetFiltered(true), not from SetFilter. Row 3's null DATA satisfies none of the date
    // comparisons, and the TIMESTAMP bound excludes row 2, dated exactly at that instant.
    const std::vector<Caso> casos = {
        {" SELECIONADO = 1 ", "1,3,5"},
        {" VALAQUISICAO > 0 ", nullptr},
        {" VALOR > 0 ", "1,3,4,6"},
        {"VALOR >= 80 and SELECIONADO = 0", "4"},
        {"CLASSIF = '1.1' AND CODIGO <> 2", "4"},
        {"NOME = 'O''Neil'", "6"},
        {"nome = \"Mesa\"", "1"},
        {"CLASSIF IS NULL", "3"},
        {"TIPO IS NOT NULL AND DATA IS NULL", "3"},
        {"'2024-01-10' >= DATA", "1,5,6"},
        {"'2024-01-10' >= DATA and '2024-01-10' <= DATA", "1,6"},
        // The date literals of SQL on PostgreSQL (ValorParaFiltro of a date there).
        {"DATA = DATE '2024-01-10'", "1,6"},
        {"DATA < TIMESTAMP '2024-02-10 00:00:00'", "1,5,6"},
        {"DATA = DATE '2024-13-40'", nullptr},
        {"CODIGO < 3 OR CODIGO > 5", "1,2,6"},
        {"NOT (CODIGO < 3 OR CODIGO > 5)", "3,4,5"},
        {"VALOR < -1", "5"},
        {"VALOR = 900.5", "3"},
        {"SELECIONADO = True", "1,3,5"},
        {" TIPOMOV = 1 ", nullptr},
        {"CODIGO = 1 AND CLASSIF = '2.1' AND (TIPO = 'TRANSFERÊNCIA DESTINO' OR TIPO = 'COMPRA' OR TIPO = 'PERDA')",
         "1"},
        {"CODIGO = ", nullptr},
        {"CODIGO = 1 )", nullptr},
        {"(CODIGO = 1", nullptr},
        {"NOME = 'aberto", nullptr},
        {"CODIGO 1", nullptr},
        {"", "1,2,3,4,5,6"},
    };
    for (const auto &c : casos) {
        ds->SetFiltered(false);
        if (!c.Esperado) {
            ds->SetFilter(QLatin1String(c.Filtro));
            // The filtered flag is cleared before every case, so each text is parsed again when
            // filtering is switched on.
            EXPECT_THROW(ds->SetFiltered(true), EnErro) << c.Filtro;
            continue;
        }
        ds->SetFilter(QLatin1String(c.Filtro));
        ds->SetFiltered(true);
        EXPECT_EQ(Codigos(ds.get()), QLatin1String(c.Esperado)) << c.Filtro;
    }
    // An edited row that leaves the filter leaves the view; the next becomes current.
    ds->SetFilter(QStringLiteral("SELECIONADO = 1"));
    ds->First();
    ds->Edit();
    ds->FieldByName(QStringLiteral("SELECIONADO"))->SetAsInteger(0);
    ds->Post();
    // Row 1 no longer satisfies SELECIONADO = 1 after Post, so it leaves the view and the next
    // matching row (3) becomes current.
    EXPECT_EQ(Codigo(ds.get()), 3);
    EXPECT_EQ(Codigos(ds.get()), QStringLiteral("3,5"));
    ds->OnFilterRecord = [](TnClientDataSet *d, bool &aceito) {
        aceito = d->FieldByName(QStringLiteral("VALOR"))->AsFloat() > 0;
    };
    ds->SetFilter(QString());
    // With empty filter text and Filtered still on, only the record filter applies: VALOR > 0
    // keeps rows 1, 3, 4 and 6.
    EXPECT_EQ(Codigos(ds.get()), QStringLiteral("1,3,4,6"));
    ds->SetFiltered(false);
    EXPECT_EQ(ds->RecordCount(), 6);
}

TEST(TnBusca, CloneDeCursorCompartilhaLinhasComOrdemEFiltroProprios)
{
    auto ds = Bens();
    ds->SetIndexFieldNames(QStringLiteral("VALOR"));
    TnClientDataSet clone;
    // Passing true resets the clone's view, so it shows load order and not the source's VALOR
    // index.
    clone.CloneCursor(ds.get(), true);
    EXPECT_EQ(Codigos(&clone), QStringLiteral("1,2,3,4,5,6"));
    clone.SetFilter(QStringLiteral("SELECIONADO = 1"));
    clone.SetFiltered(true);
    EXPECT_EQ(Codigos(&clone), QStringLiteral("1,3,5"));
    EXPECT_EQ(ds->RecordCount(), 6);

    clone.First();
    clone.Edit();
    clone.FieldByName(QStringLiteral("VALOR"))->SetAsFloat(-100);
    clone.Post();
    ds->First();
    EXPECT_EQ(Codigo(ds.get()), 1);
    // The clone shares rows and the change log with its source. The edit made through the clone
    // counts as a change in ds, and row 1 (now VALOR -100) comes first in ds's VALOR order.
    EXPECT_EQ(ds->ChangeCount(), 1);
    ASSERT_TRUE(ds->Locate(QStringLiteral("CODIGO"), 3));
    ds->Delete();
    // A row deleted through the source also disappears from the clone, which keeps its own filter
    // (rows 1 and 5 remain selected).
    EXPECT_EQ(Codigos(&clone), QStringLiteral("1,5"));

    TnClientDataSet igual;
    igual.CloneCursor(ds.get());
    // Without the reset flag, the clone copies the source's index.
    EXPECT_EQ(igual.IndexFieldNames(), QStringLiteral("VALOR"));
    EXPECT_EQ(Codigos(&igual), Codigos(ds.get()));
    // The clone starts from the source's view but follows later changes.
    ds->Last();
    const QString movido = QString::number(Codigo(ds.get()));
    ds->Edit();
    ds->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(-1000);
    ds->Post();
    // The row moved to -1000 heads both views, which shows that the clone follows later edits to
    // shared rows.
    EXPECT_TRUE(Codigos(&igual).startsWith(movido + QLatin1Char(','))) << Codigos(&igual).toStdString();
    EXPECT_EQ(Codigos(&igual), Codigos(ds.get()));

    // A record filter goes with the clone too, unless reset.
    ds->OnFilterRecord = [](TnClientDataSet *d, bool &aceito) {
        aceito = d->FieldByName(QStringLiteral("SELECIONADO"))->AsInteger() == 1;
    };
    ds->SetFiltered(true);
    TnClientDataSet filtrado;
    filtrado.CloneCursor(ds.get());
    EXPECT_EQ(Codigos(&filtrado), Codigos(ds.get()));
    EXPECT_EQ(Codigos(&filtrado), QStringLiteral("1,5"));
    TnClientDataSet todos;
    // A reset clone drops the record filter too. It sees the five rows left after row 3's
    // deletion.
    todos.CloneCursor(ds.get(), true);
    EXPECT_EQ(todos.RecordCount(), 5);
}

TEST(TnBusca, CopiasIndependentesEAuxiliares)
{
    auto ds = Bens();
    ds->SetIndexFieldNames(QStringLiteral("CLASSIF;CODIGO"));
    ds->First();
    ds->Edit();
    ds->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("Outro"));
    ds->Post();
    // CloneCDS returns an independent copy that keeps the index order and the pending change (the
    // edited NOME of row 3, first in this order).
    std::unique_ptr<TnClientDataSet> copia(Nutildb::CloneCDS(ds.get()));
    EXPECT_EQ(Codigos(copia.get()), QStringLiteral("3,2,4,6,1,5"));
    EXPECT_EQ(copia->ChangeCount(), 1);
    // Emptying the source leaves the copy's six rows in place.
    Kxsfuncoes_u::EmptyDataSetCDS(ds.get());
    EXPECT_TRUE(ds->IsEmpty());
    EXPECT_EQ(copia->RecordCount(), 6);

    // Walk the copy, appending rows with all their values.
    for (copia->First(); !copia->Eof(); copia->Next()) {
        ds->Append();
        // SetFieldValues copies every field value of the copy's current row into the appended row.
        // The CLASSIF;CODIGO index then places each posted row.
        Nutildb::SetFieldValues(ds.get(), copia.get());
        ds->Post();
    }
    EXPECT_EQ(Codigos(ds.get()), QStringLiteral("3,2,4,6,1,5"));
    ASSERT_TRUE(ds->Locate(QStringLiteral("CODIGO"), 3));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("Outro"));

    TnClientDataSet destino;
    destino.FieldDefs()->Add(QStringLiteral("OUTRO"), ftInteger);
    destino.CreateDataSet();
    Nutildb::CopyDataCDS(copia.get(), &destino);
    // The result has the source's seven fields and not the extra OUTRO field, so CopyDataCDS
    // replaced destino's own field layout.
    EXPECT_EQ(destino.FieldCount(), 7);
    EXPECT_EQ(destino.RecordCount(), 6);
    EXPECT_EQ(destino.FieldByName(QStringLiteral("VALOR"))->OldValue().toDouble(), 150.0);

    // LimparCDS removes the rows but keeps the dataset open; LimparFieldsDefCDS closes it and
    // drops both fields and field definitions.
    Nutildb::LimparCDS(&destino);
    EXPECT_TRUE(destino.Active());
    EXPECT_TRUE(destino.IsEmpty());
    Kxsfuncoes_u::LimparFieldsDefCDS(&destino);
    EXPECT_FALSE(destino.Active());
    EXPECT_EQ(destino.FieldCount(), 0);
    EXPECT_EQ(destino.FieldDefs()->Count(), 0);
    // Emptying a dataset that is closed and has no fields is expected to pass without an
    // exception.
    Kxsfuncoes_u::EmptyDataSetCDS(&destino);
}

TEST(TnBusca, MestreDetalhePorCampos)
{
    // The master is loaded with IniciarCarga without CreateDataSet. The detail's first two index
    // fields pair with EMPRESA;BEM in the order listed.
    TnClientDataSet mestre;
    mestre.FieldDefs()->Add(QStringLiteral("EMPRESA"), ftInteger);
    mestre.FieldDefs()->Add(QStringLiteral("BEM"), ftLargeint);
    mestre.IniciarCarga();
    mestre.CarregarLinha({1, 10});
    mestre.CarregarLinha({1, 20});
    mestre.CarregarLinha({2, 10});
    mestre.FinalizarCarga();
    TnClientDataSet detalhe;
    detalhe.FieldDefs()->Add(QStringLiteral("CODIGOEMPRESA"), ftInteger);
    detalhe.FieldDefs()->Add(QStringLiteral("CODIGOBEM"), ftLargeint);
    detalhe.FieldDefs()->Add(QStringLiteral("SEQ"), ftInteger);
    detalhe.IniciarCarga();
    detalhe.CarregarLinha({1, 10, 1});
    detalhe.CarregarLinha({2, 10, 1});
    detalhe.CarregarLinha({1, 10, 2});
    detalhe.CarregarLinha({1, 20, 1});
    detalhe.FinalizarCarga();
    detalhe.SetIndexFieldNames(QStringLiteral("CODIGOEMPRESA;CODIGOBEM;SEQ"));
    detalhe.SetMasterSource(&mestre, QStringLiteral("EMPRESA;BEM"));
    auto linhas = [&] {
        QStringList r;
        for (detalhe.First(); !detalhe.Eof(); detalhe.Next())
            r << detalhe.FieldByName(QStringLiteral("CODIGOEMPRESA"))->AsString() + QLatin1Char('/')
                     + detalhe.FieldByName(QStringLiteral("CODIGOBEM"))->AsString() + QLatin1Char('/')
                     + detalhe.FieldByName(QStringLiteral("SEQ"))->AsString();
        return r.join(QLatin1Char(','));
    };
    EXPECT_EQ(linhas(), QStringLiteral("1/10/1,1/10/2"));
    detalhe.Last();
    mestre.Next();
    // Moving the master re-filters the detail and puts it back on its first row, even though it
    // was on Last before.
    EXPECT_EQ(detalhe.RecNo(), 1);
    EXPECT_EQ(linhas(), QStringLiteral("1/20/1"));
    // Only SEQ is set; CODIGOEMPRESA and CODIGOBEM take the master row's 1 and 20, so the new row
    // appears as 1/20/2.
    detalhe.Append();
    detalhe.FieldByName(QStringLiteral("SEQ"))->SetAsInteger(2);
    detalhe.Post();
    EXPECT_EQ(linhas(), QStringLiteral("1/20/1,1/20/2"));
    mestre.Last();
    EXPECT_EQ(linhas(), QStringLiteral("2/10/1"));
    // With no master row, no detail row matches, so the detail view is empty.
    mestre.EmptyDataSet();
    EXPECT_TRUE(detalhe.IsEmpty());
    // Unlinking shows all five detail rows, the four loaded plus the one appended.
    detalhe.SetMasterSource(nullptr, QString());
    EXPECT_EQ(detalhe.RecordCount(), 5);
}

TEST(TnBusca, AgregadosECampoDeConsulta)
{
    auto ds = Bens();
    struct Caso {
        const char *Expressao;
        QVariant Esperado;
    };
    // Sum of VALOR: 150 + 0 + 900.5 + 80 - 5 + 10 = 1135.5. COUNT of a field skips null row 3,
    // giving 5. MAX of texts compares character codes, so lowercase "cadeira" is above "O'Neil".
    // AVG of SELECIONADO is 3/6.
    const std::vector<Caso> casos = {
        {"SUM(VALOR)", 1135.5},
        {"count(*)", qlonglong(6)},
        {"COUNT(CLASSIF)", qlonglong(5)},
        {"MIN(DATA)", QDate(2023, 12, 31)},
        {"MAX(NOME)", QStringLiteral("cadeira")},
        {"AVG(SELECIONADO)", 0.5},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ds->Agregado(QLatin1String(c.Expressao)), c.Esperado) << c.Expressao;
    ds->SetFilter(QStringLiteral("VALOR > 1000"));
    ds->SetFiltered(true);
    // Aggregates cover only the visible rows, and with none visible the sum is null rather than
    // zero.
    EXPECT_TRUE(ds->Agregado(QStringLiteral("SUM(VALOR)")).isNull());
    EXPECT_THROW(ds->Agregado(QStringLiteral("SOMA(VALOR)")), EnErro);

    auto bens = Bens();
    TnClientDataSet mov;
    mov.AddField(QStringLiteral("CODIGOBEM"), ftLargeint);
    TnField *nome = mov.AddField(QStringLiteral("NOMEBEM"), ftString, 30, fkLookup);
    // The lookup field looks up CODIGOBEM in bens' CODIGO and shows that row's NOME.
    nome->LookupDataSet = bens.get();
    nome->KeyFields = QStringLiteral("CODIGOBEM");
    nome->LookupKeyFields = QStringLiteral("CODIGO");
    nome->LookupResultField = QStringLiteral("NOME");
    mov.CreateDataSet();
    mov.Append();
    mov.FieldByName(QStringLiteral("CODIGOBEM"))->SetAsInteger(4);
    // The looked-up value is available while the row is still being appended, before Post.
    EXPECT_EQ(nome->AsString(), QStringLiteral("Cadeira"));
    mov.Post();
    mov.Append();
    mov.FieldByName(QStringLiteral("CODIGOBEM"))->SetAsInteger(99);
    mov.Post();
    // A key that matches no row in bens makes the lookup field null.
    EXPECT_TRUE(nome->IsNull());
    mov.First();
    EXPECT_EQ(nome->AsString(), QStringLiteral("Cadeira"));
}

namespace {

// A master of merged items whose hidden nested field holds each one's sources.
struct Aninhados {
    TnClientDataSet mestre, detalhe;
    // The field is added as "Aglutinado" and bound as "AGLUTINADO". The detail is bound before
    // either dataset is created, and its CODIGO index sorts each master row's rows.
    Aninhados()
    {
        mestre.setObjectName(QStringLiteral("nClientDataSet"));
        detalhe.setObjectName(QStringLiteral("cdsDetalhe"));
        mestre.AddField(QStringLiteral("CODIGO"), ftLargeint);
        mestre.AddField(QStringLiteral("Aglutinado"), ftDataSet)->Visible = false;
        detalhe.AddField(QStringLiteral("CODIGO"), ftLargeint);
        detalhe.AddField(QStringLiteral("DESCR"), ftString, 10);
        detalhe.SetDataSetField(mestre.FieldByName(QStringLiteral("AGLUTINADO")));
        mestre.CreateDataSet();
        detalhe.CreateDataSet();
        detalhe.SetIndexFieldNames(QStringLiteral("CODIGO"));
    }
    // Detail rows appended right after the master Post belong to that new master row, which is
    // still current.
    void Mestre(qint64 codigo, const QList<qint64> &fontes)
    {
        mestre.Append();
        mestre.FieldByName(QStringLiteral("CODIGO"))->SetAsLargeInt(codigo);
        mestre.Post();
        for (qint64 f : fontes) {
            detalhe.Append();
            detalhe.FieldByName(QStringLiteral("CODIGO"))->SetAsLargeInt(f);
            detalhe.Post();
        }
    }
    QString Em(qint64 codigo)
    {
        EXPECT_TRUE(mestre.Locate(QStringLiteral("CODIGO"), codigo));
        return Codigos(&detalhe);
    }
};

} // namespace

TEST(TnClientDataSet, ConjuntoAninhadoGuardaAsLinhasDeCadaLinhaDoMestre)
{
    Aninhados a;
    // Appending to the nested dataset needs a current master row.
    EXPECT_THROW(a.detalhe.Append(), EnErro);   // no master row yet
    a.Mestre(10, {3, 1, 2});
    a.Mestre(20, {7});
    a.Mestre(30, {});
    EXPECT_EQ(a.mestre.FieldByName(QStringLiteral("AGLUTINADO"))->NestedDataSet(), &a.detalhe);
    // Rows 3, 1, 2 come back as 1, 2, 3 because of the detail's CODIGO index.
    EXPECT_EQ(a.Em(10), QStringLiteral("1,2,3"));
    EXPECT_EQ(a.Em(20), QStringLiteral("7"));
    EXPECT_EQ(a.Em(30), QString());
    // The master's last current row is 30, whose nested set is empty.
    EXPECT_EQ(a.detalhe.RecordCount(), 0);

    // Search and filter stay inside the master row's rows.
    a.Em(10);
    EXPECT_TRUE(a.detalhe.FindKey({2}));
    // FindKey searches only row 10's nested rows, so 7, held under row 20, is not found.
    EXPECT_FALSE(a.detalhe.FindKey({7}));
    a.detalhe.SetFilter(QStringLiteral("CODIGO > 1"));
    a.detalhe.SetFiltered(true);
    EXPECT_EQ(Codigos(&a.detalhe), QStringLiteral("2,3"));
    a.detalhe.SetFiltered(false);

    // A return to a save point of the master also returns its nested rows.
    const int marca = a.mestre.SavePoint();
    a.Em(10);
    a.detalhe.First();
    a.detalhe.Delete();
    a.Mestre(50, {5});
    EXPECT_EQ(a.Em(10), QStringLiteral("2,3"));
    // The save point restores the master row deletions and insertions and each row's nested rows:
    // row 50 disappears and row 10 gets its deleted nested row back.
    a.mestre.SetSavePoint(marca);
    EXPECT_FALSE(a.mestre.Locate(QStringLiteral("CODIGO"), 50));
    EXPECT_EQ(a.Em(10), QStringLiteral("1,2,3"));
    // The same save point can be returned to more than once; a second deletion made after the
    // first return is undone as well.
    a.mestre.SetSavePoint(marca);
    a.Em(10);
    a.detalhe.Delete();
    a.mestre.SetSavePoint(marca);
    EXPECT_EQ(a.Em(10), QStringLiteral("1,2,3"));

    // A copy of the master takes its own copy of the nested rows.
    TnClientDataSet copia;
    copia.CopiarDados(&a.mestre);
    TnClientDataSet detalheCopia;
    detalheCopia.AddField(QStringLiteral("CODIGO"), ftLargeint);
    detalheCopia.AddField(QStringLiteral("DESCR"), ftString, 10);
    // This detail has no index, so row 10's copied rows keep their insertion order 3, 1, 2, and
    // First deletes 3.
    detalheCopia.SetDataSetField(copia.FieldByName(QStringLiteral("AGLUTINADO")));
    detalheCopia.CreateDataSet();
    ASSERT_TRUE(copia.Locate(QStringLiteral("CODIGO"), 10));
    detalheCopia.First();
    detalheCopia.Delete();
    EXPECT_EQ(Codigos(&detalheCopia), QStringLiteral("1,2"));
    // The deletion in the copy leaves the original's nested rows unchanged.
    EXPECT_EQ(a.Em(10), QStringLiteral("1,2,3"));

    // Deleting a master row removes its rows; the next master row shows its own.
    a.Em(10);
    // After the master deletion, the current master row becomes 20, and the detail switches to its
    // rows.
    a.mestre.Delete();
    EXPECT_EQ(a.mestre.FieldByName(QStringLiteral("CODIGO"))->AsLargeInt(), 20);
    EXPECT_EQ(Codigos(&a.detalhe), QStringLiteral("7"));

    // A master insertion cancelled takes its nested rows with it.
    a.mestre.Append();
    a.mestre.FieldByName(QStringLiteral("CODIGO"))->SetAsLargeInt(40);
    // The master row 40 is still being inserted when its nested row is posted.
    a.detalhe.Append();
    a.detalhe.FieldByName(QStringLiteral("CODIGO"))->SetAsLargeInt(9);
    a.detalhe.Post();
    EXPECT_EQ(Codigos(&a.detalhe), QStringLiteral("9"));
    a.mestre.Cancel();
    // The rows left are 20 and 30, since 10 was deleted and 50 was undone by the save point.
    EXPECT_EQ(a.mestre.RecordCount(), 2);
    EXPECT_EQ(a.Em(20), QStringLiteral("7"));
    EXPECT_EQ(a.Em(30), QString());

    a.mestre.EmptyDataSet();
    EXPECT_TRUE(a.detalhe.IsEmpty());
    // Once the master is emptied, there is again no current master row to append under.
    EXPECT_THROW(a.detalhe.Append(), EnErro);
}
