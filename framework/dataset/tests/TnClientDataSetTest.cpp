/*
 * Tests of the client dataset through its public calls: the order of events for each editing and
 * moving operation, the fast load with and without a loader, moving the cursor, the change log
 * with save points, validation, bookmarks and calculated fields, which fields outlive Close,
 * fields built from column descriptions, and changes handed to a provider and confirmed. NovoCds
 * and Incluir give an open three-column dataset and add posted rows to it. Registro hooks every
 * dataset event, and each test reads from it only the events fired since the last read.
 */
#include "CdsTeste.h"
#include "EnErro.h"
#include "TnClientDataSet.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

// CODIGO largeint, NOME string(10), VALOR float.
std::unique_ptr<TnClientDataSet> NovoCds()
{
    // The definitions are added before CreateDataSet, so the dataset comes back open and empty,
    // with fields built from those definitions.
    auto ds = std::make_unique<TnClientDataSet>();
    ds->setObjectName(QStringLiteral("cdsTeste"));
    ds->FieldDefs()->Add(QStringLiteral("CODIGO"), ftLargeint);
    ds->FieldDefs()->Add(QStringLiteral("NOME"), ftString, 10);
    ds->FieldDefs()->Add(QStringLiteral("VALOR"), ftFloat);
    ds->CreateDataSet();
    return ds;
}

// Appends a row, fills it and posts it, so each row lands at the end and the cursor stays on it;
// while the change log is on, each call logs one insert.
void Incluir(TnClientDataSet *ds, qint64 codigo, const QString &nome, double valor)
{
    ds->Append();
    ds->FieldByName(QStringLiteral("CODIGO"))->SetAsLargeInt(codigo);
    ds->FieldByName(QStringLiteral("NOME"))->SetAsString(nome);
    ds->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(valor);
    ds->Post();
}

// Records every dataset event by name.
struct Registro {
    // Event names in the order they fired, until Tomar takes them.
    QStringList Eventos;
    void Ligar(TnClientDataSet *ds)
    {
        // Builds one handler per event that appends the given name; the names are string literals,
        // so the pointers stay valid, and the handlers write into this Registro.
        auto e = [this](const char *nome) {
            return [this, nome](TnClientDataSet *) { Eventos << QLatin1String(nome); };
        };
        ds->BeforeOpen = e("BeforeOpen");
        ds->AfterOpen = e("AfterOpen");
        ds->BeforeClose = e("BeforeClose");
        ds->AfterClose = e("AfterClose");
        ds->BeforeInsert = e("BeforeInsert");
        ds->AfterInsert = e("AfterInsert");
        ds->OnNewRecord = e("OnNewRecord");
        ds->BeforeEdit = e("BeforeEdit");
        ds->AfterEdit = e("AfterEdit");
        ds->BeforePost = e("BeforePost");
        ds->AfterPost = e("AfterPost");
        ds->BeforeCancel = e("BeforeCancel");
        ds->AfterCancel = e("AfterCancel");
        ds->BeforeDelete = e("BeforeDelete");
        ds->AfterDelete = e("AfterDelete");
        ds->BeforeScroll = e("BeforeScroll");
        ds->AfterScroll = e("AfterScroll");
        ds->BeforeRefresh = e("BeforeRefresh");
        ds->AfterRefresh = e("AfterRefresh");
    }
    // Clears after joining, so each check compares only the events of its own operation.
    QString Tomar()
    {
        const QString s = Eventos.join(QLatin1Char(','));
        Eventos.clear();
        return s;
    }
};

} // namespace

// The cases share one dataset and run in order, each starting from the state the one before left
// (editing, inserting, position), so reordering them changes the expected events.
TEST(TnClientDataSet, EventosNaOrdemDeCadaOperacao)
{
    auto ds = NovoCds();
    Incluir(ds.get(), 1, QStringLiteral("A"), 1);
    Incluir(ds.get(), 2, QStringLiteral("B"), 2);
    Registro r;
    r.Ligar(ds.get());
    // OnChange belongs to the field, not the dataset, so it shows in the list only when a value is
    // set.
    TnField *nome = ds->FieldByName(QStringLiteral("NOME"));
    nome->OnChange = [&](TnField *) { r.Eventos << QStringLiteral("OnChange"); };

    struct Caso {
        const char *Operacao;
        std::function<void()> Executar;
        const char *Esperado;
    };
    // Moving away with Next posts a pending edit, but cancels an appended row left untouched.
    // Close is last because the cases before it need the dataset open.
    const std::vector<Caso> casos = {
        {"Append", [&] { ds->Append(); }, "BeforeInsert,BeforeScroll,OnNewRecord,AfterInsert,AfterScroll"},
        {"SetValue", [&] { nome->SetAsString(QStringLiteral("C")); }, "OnChange"},
        {"Post", [&] { ds->Post(); }, "BeforePost,AfterPost"},
        {"Edit", [&] { ds->Edit(); }, "BeforeEdit,AfterEdit"},
        {"Cancel", [&] { ds->Cancel(); }, "BeforeCancel,AfterCancel"},
        {"First", [&] { ds->First(); }, "BeforeScroll,AfterScroll"},
        {"Edit+Next posts", [&] { ds->Edit(); nome->SetAsString(QStringLiteral("X")); ds->Next(); },
         "BeforeEdit,AfterEdit,OnChange,BeforePost,AfterPost,BeforeScroll,AfterScroll"},
        {"Append+Next cancels", [&] { ds->Append(); ds->Next(); },
         "BeforeInsert,BeforeScroll,OnNewRecord,AfterInsert,AfterScroll,BeforeCancel,AfterCancel,BeforeScroll,AfterScroll"},
        {"Delete", [&] { ds->Delete(); }, "BeforeDelete,BeforeScroll,AfterDelete,AfterScroll"},
        {"Refresh", [&] { ds->Refresh(); }, "BeforeRefresh,AfterRefresh"},
        {"Close", [&] { ds->Close(); }, "BeforeClose,AfterClose"},
    };
    // Tomar both reads and clears, so a case that fires nothing gives an empty string.
    for (const auto &c : casos) {
        c.Executar();
        EXPECT_EQ(r.Tomar().toStdString(), c.Esperado) << c.Operacao;
    }
}

// Open runs Carregador, which redefines the fields and loads two rows; the fast load fires no
// events of its own, so only the open and the first scroll show. The lowercase "id" finds ID.
TEST(TnClientDataSet, OpenComCarregadorDaLinhasEEventos)
{
    TnClientDataSet ds;
    Registro r;
    r.Ligar(&ds);
    ds.Carregador = [](TnClientDataSet *d) {
        d->FieldDefs()->Clear();
        d->FieldDefs()->Add(QStringLiteral("ID"), ftInteger);
        d->IniciarCarga();
        d->CarregarLinha({1});
        d->CarregarLinha({2});
        d->FinalizarCarga();
    };
    ds.Open();
    EXPECT_EQ(r.Tomar(), QStringLiteral("BeforeOpen,AfterOpen,AfterScroll"));
    EXPECT_EQ(ds.RecordCount(), 2);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("id"))->AsInteger(), 1);
    EXPECT_TRUE(ds.Bof());
}

// With no rows, the dataset is at both ends with RecNo 0. Next past the last row sets Eof without
// changing RecNo, Last also sets Eof here, and MoveBy returns the moves actually made: from row 1
// of 3 it asks for 5 and gets 2.
TEST(TnClientDataSet, PercorrerEContar)
{
    auto ds = NovoCds();
    EXPECT_TRUE(ds->Eof());
    EXPECT_TRUE(ds->Bof());
    EXPECT_EQ(ds->RecNo(), 0);
    for (int i = 1; i <= 3; ++i)
        Incluir(ds.get(), i, QStringLiteral("N%1").arg(i), i);
    EXPECT_EQ(ds->RecordCount(), 3);
    EXPECT_EQ(ds->RecNo(), 3);
    ds->First();
    EXPECT_TRUE(ds->Bof());
    EXPECT_FALSE(ds->Eof());
    ds->Next();
    EXPECT_EQ(ds->RecNo(), 2);
    EXPECT_FALSE(ds->Bof());
    ds->Next();
    ds->Next();
    EXPECT_TRUE(ds->Eof());
    EXPECT_EQ(ds->RecNo(), 3);
    ds->Prior();
    EXPECT_FALSE(ds->Eof());
    EXPECT_EQ(ds->RecNo(), 2);
    ds->Last();
    EXPECT_TRUE(ds->Eof());
    ds->SetRecNo(1);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("codigo"))->AsInteger(), 1);
    EXPECT_EQ(ds->MoveBy(5), 2);
    EXPECT_TRUE(ds->Eof());
}

// Insert puts the new row before the current one (B, the second), so 9 lands between 1 and 2, and
// after Post the cursor stays on it.
TEST(TnClientDataSet, InsertPoeAntesDoAtualEAppendNoFim)
{
    auto ds = NovoCds();
    Incluir(ds.get(), 1, QStringLiteral("A"), 0);
    Incluir(ds.get(), 2, QStringLiteral("B"), 0);
    ds->First();
    ds->Next();
    ds->Insert();
    ds->FieldByName(QStringLiteral("CODIGO"))->SetAsInteger(9);
    ds->Post();
    EXPECT_EQ(ds->FieldByName(QStringLiteral("CODIGO"))->AsInteger(), 9);
    EXPECT_EQ(Codigos(ds.get()), QStringLiteral("1,9,2"));
}

// Delete makes the next row current, so the loop moves on only when it keeps a row. Trace: keep 1,
// delete 2, keep 3, delete 4, 5 and 6 in turn, which reaches Eof and leaves 1,3.
TEST(TnClientDataSet, ApagarAoPercorrerTornaAtualOProximo)
{
    auto ds = NovoCds();
    for (int i = 1; i <= 6; ++i)
        Incluir(ds.get(), i, QString(), 0);
    ds->First();
    while (!ds->Eof()) {
        const int codigo = ds->FieldByName(QStringLiteral("CODIGO"))->AsInteger();
        if (codigo % 2 == 0 || codigo == 5)
            ds->Delete();
        else
            ds->Next();
    }
    EXPECT_EQ(Codigos(ds.get()), QStringLiteral("1,3"));
    ds->First();
    ds->Delete();
    ds->Delete();
    EXPECT_TRUE(ds->IsEmpty());
    // Delete on an empty dataset throws rather than doing nothing.
    EXPECT_THROW(ds->Delete(), EnErro);
}

// Loaded rows start with no logged changes. OldValue keeps the loaded value during and after an
// edit, and an inserted row has no old value.
TEST(TnClientDataSet, ValorAntigoLogDeAlteracoesEPontoDeRetorno)
{
    auto ds = NovoCds();
    ds->IniciarCarga();
    ds->CarregarLinha({1, QStringLiteral("Um"), 10.0});
    ds->CarregarLinha({2, QStringLiteral("Dois"), 20.0});
    ds->FinalizarCarga();
    EXPECT_EQ(ds->ChangeCount(), 0);
    TnField *valor = ds->FieldByName(QStringLiteral("VALOR"));
    ds->Edit();
    valor->SetAsFloat(11);
    EXPECT_EQ(valor->OldValue().toDouble(), 10);
    EXPECT_EQ(valor->NewValue().toDouble(), 11);
    ds->Post();
    EXPECT_EQ(valor->OldValue().toDouble(), 10);
    EXPECT_EQ(ds->UpdateStatus(), usModified);
    const int marca = ds->SavePoint();
    Incluir(ds.get(), 3, QStringLiteral("Tres"), 30);
    EXPECT_TRUE(valor->OldValue().isNull());
    EXPECT_EQ(ds->UpdateStatus(), usInserted);
    ds->First();
    ds->Next();
    ds->Delete();
    // Three entries: the edit, the insert and the delete of row 2.
    EXPECT_EQ(ds->ChangeCount(), 3);
    // Going back to the save point undoes the insert and the delete made after it and keeps the
    // earlier edit, so one change and rows 1,2 remain.
    ds->SetSavePoint(marca);
    EXPECT_EQ(ds->ChangeCount(), 1);
    EXPECT_EQ(Codigos(ds.get()), QStringLiteral("1,2"));
    // CancelUpdates undoes the remaining edit, bringing VALOR back to the loaded 10.
    ds->CancelUpdates();
    ds->First();
    EXPECT_EQ(valor->AsFloat(), 10);
    EXPECT_EQ(ds->ChangeCount(), 0);
    ds->Edit();
    valor->SetAsFloat(12);
    ds->Post();
    // MergeChangeLog empties the log and makes the current values the old ones, so OldValue is now
    // 12.
    ds->MergeChangeLog();
    EXPECT_EQ(ds->ChangeCount(), 0);
    EXPECT_EQ(valor->OldValue().toDouble(), 12);

    // With logging off, an insert, an edit and a delete leave the change count at 0.
    ds->SetLogChanges(false);
    Incluir(ds.get(), 4, QString(), 0);
    ds->Edit();
    valor->SetAsFloat(5);
    ds->Post();
    ds->Delete();
    EXPECT_EQ(ds->ChangeCount(), 0);
}

TEST(TnClientDataSet, ValorForaDeEdicaoCampoObrigatorioEValidacao)
{
    auto ds = NovoCds();
    TnField *nome = ds->FieldByName(QStringLiteral("NOME"));
    Incluir(ds.get(), 1, QStringLiteral("A"), 0);
    // Setting a value while the dataset is not editing or inserting throws.
    EXPECT_THROW(nome->SetAsString(QStringLiteral("B")), EnErro);

    nome->Required = true;
    nome->SetDisplayLabel(QStringLiteral("Nome"));
    ds->Append();
    try {
        // The message names the field by its display label, and the failed Post leaves the row in
        // insert state so it can be fixed.
        ds->Post();
        FAIL() << "Post sem o campo obrigatório";
    } catch (const EnErro &e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Campo 'Nome' deve ter um valor"));
    }
    EXPECT_EQ(ds->State(), dsInsert);

    // A value rejected by OnValidate is not kept, so the field still reads the previous "Y".
    nome->OnValidate = [](TnField *f) {
        if (f->AsString() == QLatin1String("X"))
            throw EnErro(QStringLiteral("inválido"));
    };
    nome->SetAsString(QStringLiteral("Y"));
    EXPECT_THROW(nome->SetAsString(QStringLiteral("X")), EnErro);
    EXPECT_EQ(nome->AsString(), QStringLiteral("Y"));
    ds->Post();
    EXPECT_EQ(ds->RecordCount(), 2);
}

// The fast load fires no events and logs nothing, and converts each value to its column: the text
// date and "8" are parsed, "abcdef" is cut to size 3, and the integer 5 becomes "5". OldValue
// equals the loaded value.
TEST(TnClientDataSet, CarregamentoRapidoSemEventosNemLog)
{
    TnClientDataSet ds;
    ds.FieldDefs()->Add(QStringLiteral("CODIGO"), ftLargeint);
    ds.FieldDefs()->Add(QStringLiteral("DATA"), ftDate);
    ds.FieldDefs()->Add(QStringLiteral("codigo"), ftString, 3);
    Registro r;
    r.Ligar(&ds);
    ds.IniciarCarga();
    ds.CarregarLinha({QVariant(qlonglong(7)), QStringLiteral("2024-03-05"), QStringLiteral("abcdef")});
    ds.CarregarLinha({QStringLiteral("8"), QVariant(), QVariant(5)});
    ds.FinalizarCarga();
    EXPECT_EQ(r.Tomar(), QString());
    EXPECT_EQ(ds.ChangeCount(), 0);
    EXPECT_EQ(ds.RecordCount(), 2);
    // Duplicate names: the first by name, the others by position.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Codigo"))->AsLargeInt(), 7);
    // The third column shares the second's name apart from case and is reached only by position.
    EXPECT_EQ(ds.Fields(2)->AsString(), QStringLiteral("abc"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DATA"))->AsDate(), QDate(2024, 3, 5));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DATA"))->OldValue().toDate(), QDate(2024, 3, 5));
    ds.Next();
    EXPECT_EQ(ds.Fields(0)->AsLargeInt(), 8);
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("DATA"))->IsNull());
    EXPECT_EQ(ds.Fields(2)->AsString(), QStringLiteral("5"));
    // FieldByName throws for an unknown name, while FindField returns null.
    EXPECT_THROW(ds.FieldByName(QStringLiteral("NADA")), EnErro);
    EXPECT_EQ(ds.FindField(QStringLiteral("NADA")), nullptr);
}

// OnCalcFields runs in the dsCalcFields state and again when a value changes during Append, so
// TOTAL is right before Post (i 3 gives 3 × 2.5 = 7.5).
TEST(TnClientDataSet, MarcadoresECamposCalculados)
{
    TnClientDataSet ds;
    ds.AddField(QStringLiteral("QTD"), ftInteger);
    ds.AddField(QStringLiteral("PRECO"), ftFloat);
    TnField *total = ds.AddField(QStringLiteral("TOTAL"), ftFloat, 0, fkCalculated);
    int calculos = 0;
    ds.OnCalcFields = [&](TnClientDataSet *d) {
        ++calculos;
        EXPECT_EQ(d->State(), dsCalcFields);
        d->FieldByName(QStringLiteral("TOTAL"))
            ->SetAsFloat(d->FieldByName(QStringLiteral("QTD"))->AsFloat() * d->FieldByName(QStringLiteral("PRECO"))->AsFloat());
    };
    ds.CreateDataSet();
    for (int i = 1; i <= 3; ++i) {
        ds.Append();
        ds.FieldByName(QStringLiteral("QTD"))->SetAsInteger(i);
        ds.FieldByName(QStringLiteral("PRECO"))->SetAsFloat(2.5);
        EXPECT_EQ(total->AsFloat(), i * 2.5);
        ds.Post();
    }
    ds.First();
    ds.Next();
    // The bookmark is taken on row 2, and GotoBookmark brings RecNo back to 2 after moving to the
    // last row.
    const TnBookmark b = ds.GetBookmark();
    EXPECT_EQ(total->AsFloat(), 5.0);
    ds.Last();
    EXPECT_EQ(total->AsFloat(), 7.5);
    ds.GotoBookmark(b);
    EXPECT_EQ(ds.RecNo(), 2);
    const int antes = calculos;
    EXPECT_EQ(total->AsFloat(), 5.0);
    EXPECT_EQ(total->AsFloat(), 5.0);
    // Two reads on the same row recalculate at most once.
    EXPECT_LE(calculos - antes, 1);
    // Deleting the bookmarked row makes the bookmark invalid, and going to it throws.
    ds.Delete();
    EXPECT_FALSE(ds.BookmarkValid(b));
    EXPECT_THROW(ds.GotoBookmark(b), EnErro);
}

// A field made with AddField outlives Close as the same object, keeping its label, but reading its
// value while closed throws. Fields made from FieldDefs are dropped at Close.
TEST(TnClientDataSet, CamposDeclaradosSobrevivemAoFechar)
{
    TnClientDataSet ds;
    TnField *f = ds.AddField(QStringLiteral("ID"), ftLargeint);
    f->SetDisplayLabel(QStringLiteral("Código"));
    ds.CreateDataSet();
    ds.Close();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ID")), f);
    EXPECT_EQ(f->DisplayLabel(), QStringLiteral("Código"));
    EXPECT_EQ(ds.FieldDefs()->Count(), 1);
    EXPECT_THROW(f->AsString(), EnErro);

    TnClientDataSet dinamico;
    dinamico.FieldDefs()->Add(QStringLiteral("X"), ftInteger);
    dinamico.CreateDataSet();
    EXPECT_EQ(dinamico.FieldCount(), 1);
    dinamico.Close();
    EXPECT_EQ(dinamico.FieldCount(), 0);
    TnClientDataSet vazio;
    // With no definitions and no declared fields, CreateDataSet throws.
    EXPECT_THROW(vazio.CreateDataSet(), EnErro);
}

// Each column description gives a field: the label falls back to the name, NOME and ORIGEM, given
// no type, get the same type number, and Total adds the name to GridSumFields.
TEST(TnClientDataSet, ColunasDeclaradasDaoOsCamposComoDescritos)
{
    TnClientDataSet ds;
    ds.DefinirColunas({{.Nome = QStringLiteral("ID"), .Tipo = ftLargeint, .Visivel = false},
                       {.Nome = QStringLiteral("NOME"), .Tamanho = 5, .Rotulo = QStringLiteral("Nome")},
                       {.Nome = QStringLiteral("VALOR"), .Tipo = ftBCD, .Tamanho = 2,
                        .Formato = QStringLiteral("#,##0.00"),
                        .Total = true, .Precisao = 14},
                       {.Nome = QStringLiteral("DOBRO"), .Tipo = ftFloat, .Calculo = fkCalculated},
                       {.Nome = QStringLiteral("ORIGEM"), .Tamanho = 3, .Calculo = fkInternalCalc}});
    ds.OnCalcFields = [](TnClientDataSet *d) {
        d->FieldByName(QStringLiteral("DOBRO"))->SetAsFloat(2 * d->FieldByName(QStringLiteral("VALOR"))->AsFloat());
    };
    ds.CreateDataSet();

    QStringList campos;
    for (int i = 0; i < ds.FieldCount(); ++i) {
        const TnField *f = ds.Fields(i);
        // One line per field: name, type and kind as numbers, size, precision, display format in
        // brackets, label and visibility.
        campos << QStringLiteral("%1 %2 %3 %4 %5 [%6] %7 %8")
                      .arg(f->FieldName())
                      .arg(int(f->DataType()))
                      .arg(f->Size())
                      .arg(f->Precision())
                      .arg(int(f->FieldKind()))
                      .arg(f->DisplayFormat, f->DisplayLabel())
                      .arg(f->Visible);
    }
    EXPECT_EQ(campos.join(QLatin1Char('\n')).toStdString(),
              "ID 3 0 0 0 [] ID 0\n"
              "NOME 6 5 0 0 [] Nome 1\n"
              "VALOR 5 2 14 0 [#,##0.00] VALOR 1\n"
              "DOBRO 4 0 0 1 [] DOBRO 1\n"
              "ORIGEM 6 3 0 2 [] ORIGEM 1");
    EXPECT_EQ(ds.GridSumFields, QStringList{QStringLiteral("VALOR")});

    ds.Append();
    // The text is cut to NOME's size 5 ("abcde"). DOBRO comes out as 2 × 1.25 = 2.5, and an
    // internally calculated field keeps the value set on it after Post.
    ds.FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("abcdefg"));
    ds.FieldByName(QStringLiteral("VALOR"))->SetAsFloat(1.25);
    ds.FieldByName(QStringLiteral("ORIGEM"))->SetAsString(QStringLiteral("xy"));
    ds.Post();
    EXPECT_EQ(ds.FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("abcde"));
    EXPECT_DOUBLE_EQ(ds.FieldByName(QStringLiteral("DOBRO"))->AsFloat(), 2.5);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ORIGEM"))->AsString(), QStringLiteral("xy"));
}

TEST(TnClientDataSet, DesabilitarControles)
{
    auto ds = NovoCds();
    EXPECT_FALSE(ds->ControlsDisabled());
    // Disabling is counted, so two disables need two enables before controls count as enabled
    // again.
    ds->DisableControls();
    ds->DisableControls();
    ds->EnableControls();
    EXPECT_TRUE(ds->ControlsDisabled());
    ds->EnableControls();
    EXPECT_FALSE(ds->ControlsDisabled());
}

TEST(TnClientDataSet, AlteracoesEntreguesAoProvedor)
{
    auto ds = NovoCds();
    ds->IniciarCarga();
    for (int i = 1; i <= 3; ++i)
        ds->CarregarLinha({i, QStringLiteral("N%1").arg(i), 1.0 * i});
    ds->FinalizarCarga();
    QStringList mudancas;
    // OnDataChange passes null for changes to the whole record, written here as "-", and the field
    // for each value set.
    ds->OnDataChange = [&](TnClientDataSet *, TnField *f) { mudancas << (f ? f->FieldName() : QStringLiteral("-")); };
    ds->Edit();
    ds->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(10);
    ds->Post();
    ds->Next();
    ds->Delete();
    Incluir(ds.get(), 4, QStringLiteral("N4"), 4);
    EXPECT_EQ(mudancas.join(QLatin1Char(',')), QStringLiteral("-,VALOR,-,-,CODIGO,NOME,VALOR"));

    // The changes come out with the delete first, then the edit, then the insert. Each carries old
    // and new values by column, and the insert carries no old values.
    const auto alteracoes = ds->Alteracoes();
    ASSERT_EQ(alteracoes.size(), 3u);
    EXPECT_EQ(alteracoes[0].Tipo, usDeleted);
    EXPECT_EQ(alteracoes[0].Antigos.value(0).toLongLong(), 2);
    EXPECT_EQ(alteracoes[1].Tipo, usModified);
    EXPECT_EQ(alteracoes[1].Antigos.value(2).toDouble(), 1.0);
    EXPECT_EQ(alteracoes[1].Novos.value(2).toDouble(), 10.0);
    EXPECT_EQ(alteracoes[2].Tipo, usInserted);
    EXPECT_TRUE(alteracoes[2].Antigos.isEmpty());

    // The provider confirms rows one by one, with the values it wrote.
    ds->ConfirmarAlteracao(alteracoes[0].Id);
    // Confirming removes an entry from the log, and values passed with it replace the row's, so
    // code 4 becomes 40 and its OldValue becomes 40 too.
    ds->ConfirmarAlteracao(alteracoes[2].Id, {40, QStringLiteral("N4"), 4.0});
    EXPECT_EQ(ds->ChangeCount(), 1);
    EXPECT_EQ(Codigos(ds.get()), QStringLiteral("1,3,40"));
    ds->Last();
    EXPECT_EQ(ds->FieldByName(QStringLiteral("CODIGO"))->OldValue().toLongLong(), 40);

    // A one-row delta carries both values and the kind of change.
    TnClientDataSet delta;
    // CarregarAlteracao loads one change with both its values and its kind into a dataset of the
    // same columns.
    delta.FieldDefs()->Add(QStringLiteral("CODIGO"), ftLargeint);
    delta.FieldDefs()->Add(QStringLiteral("NOME"), ftString, 10);
    delta.FieldDefs()->Add(QStringLiteral("VALOR"), ftFloat);
    delta.IniciarCarga();
    delta.CarregarAlteracao(alteracoes[1]);
    delta.FinalizarCarga();
    EXPECT_EQ(delta.UpdateStatus(), usModified);
    EXPECT_EQ(delta.FieldByName(QStringLiteral("VALOR"))->OldValue().toDouble(), 1.0);
    EXPECT_EQ(delta.FieldByName(QStringLiteral("VALOR"))->NewValue().toDouble(), 10.0);
    // ApplyUpdates throws here.
    EXPECT_THROW(ds->ApplyUpdates(0), EnErro);
}

// A lookup column of a column table takes the type and size of the field it
// shows and reads it from the row whose keys (named otherwise there) match.
TEST(TnClientDataSet, ColunaDeConsultaDaTabelaDeColunas)
{
    // A lookup column takes its size (10) from the field it shows, keeps its own label, reports
    // itself as coming from a column table, and matches ITEM against CODIGO in the lookup dataset
    // to read NOME.
    auto nomes = NovoCds();
    Incluir(nomes.get(), 7, QStringLiteral("Sete"), 0);
    TnClientDataSet ds;
    ds.DefinirColunas({{.Nome = QStringLiteral("ITEM"), .Tipo = ftLargeint},
                       {.Nome = QStringLiteral("DESCRICAO"),
                        .Rotulo = QStringLiteral("Descrição"),
                        .Lookup = nomes.get(),
                        .Chaves = QStringLiteral("ITEM"),
                        .ChavesLookup = QStringLiteral("CODIGO"),
                        .ResultadoLookup = QStringLiteral("NOME")}});
    ds.CreateDataSet();
    const TnField *descricao = ds.FieldByName(QStringLiteral("DESCRICAO"));
    EXPECT_EQ(descricao->FieldKind(), fkLookup);
    EXPECT_EQ(descricao->Size(), 10);
    EXPECT_EQ(descricao->DisplayLabel(), QStringLiteral("Descrição"));
    EXPECT_TRUE(descricao->DaTabelaDeColunas());
    ds.Append();
    ds.FieldByName(QStringLiteral("ITEM"))->SetAsLargeInt(7);
    ds.Post();
    EXPECT_EQ(descricao->AsString(), QStringLiteral("Sete"));
}

// Fields built from the definitions come before declared fields, so CODIGO is at position 0. A
// calculated field can be added while the dataset is open. After Close, the defined CODIGO is
// dropped and the two declared fields remain.
TEST(TnClientDataSet, CampoDeConsultaJuntoAosCamposDasDefinicoes)
{
    auto nomes = NovoCds();
    Incluir(nomes.get(), 7, QStringLiteral("Sete"), 0);
    TnClientDataSet ds;
    ds.FieldDefs()->Add(QStringLiteral("CODIGO"), ftLargeint);
    TnField *nome = ds.AddField(QStringLiteral("NOME"), ftString, 10, fkLookup);
    nome->LookupDataSet = nomes.get();
    nome->KeyFields = nome->LookupKeyFields = QStringLiteral("CODIGO");
    nome->LookupResultField = QStringLiteral("NOME");
    ds.CreateDataSet();
    EXPECT_EQ(ds.FieldCount(), 2);
    EXPECT_EQ(ds.Fields(0)->FieldName(), QStringLiteral("CODIGO"));
    TnField *calc = ds.AddField(QStringLiteral("DOBRO"), ftLargeint, 0, fkCalculated);
    ds.OnCalcFields = [](TnClientDataSet *d) {
        d->FieldByName(QStringLiteral("DOBRO"))->SetAsLargeInt(2 * d->FieldByName(QStringLiteral("CODIGO"))->AsLargeInt());
    };
    ds.Append();
    ds.Fields(0)->SetAsInteger(7);
    ds.Post();
    EXPECT_EQ(nome->AsString(), QStringLiteral("Sete"));
    EXPECT_EQ(calc->AsLargeInt(), 14);
    ds.Close();
    EXPECT_EQ(ds.FieldCount(), 2);
}
