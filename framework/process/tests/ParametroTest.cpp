/*
 * Tests TnPowerParam, the list of process parameters. It covers finding items by alias regardless
 * of case, typed reading and writing of values, and the version counter. It also covers
 * expressions over other items that enable, require, show or clear an item, plus the required
 * check that names the first empty item. The last test registers a dictionary entry and fills an
 * in-memory dataset. It then checks how the lookup filter is built from the dictionary, the item's
 * restriction and a handler, and how it is applied to that dataset.
 */
#include "EnErro.h"
#include "EnParam.h"
#include "Nutil.h"
#include "Nutildicionario.h"
#include "TnClientDataSet.h"
#include "TnPowerParam.h"
#include "VexaTestKit.h"

#include <gtest/gtest.h>

namespace {

TEST(Parametro, LeituraPorAliasSemCaixaETiposExatos)
{
    TnPowerParam p;
    auto *codigo = p.Add(QStringLiteral("pCodigoBem"), QStringLiteral("Bem"), TnTipoParam::Inteiro);
    auto *valor = p.Add(QStringLiteral("pValor"), QStringLiteral("Valor"), TnTipoParam::Numero);
    auto *data = p.Add(QStringLiteral("pData"), QStringLiteral("Data"), TnTipoParam::Data);
    auto *mes = p.Add(QStringLiteral("pPeriodo"), QStringLiteral("Período"), TnTipoParam::MesAno);
    auto *check = p.Add(QStringLiteral("pTipos"), QStringLiteral("Tipos"), TnTipoParam::CheckList);

    // Aliases match regardless of case, both when reading and when adding. An unknown alias raises
    // EnErro, and so does adding a duplicate in another case.
    EXPECT_EQ(p.Param(QStringLiteral("PCODIGOBEM")), codigo);
    EXPECT_THROW(p.Param(QStringLiteral("pNaoExiste")), EnErro);
    EXPECT_THROW(p.Add(QStringLiteral("pcodigobem"), QString()), EnErro);

    // Unfilled: empty text, defaults of the readers.
    EXPECT_EQ(codigo->AsString(), QString());
    // For an empty item, AsInteger returns its argument and AsDate gives the zero date.
    EXPECT_EQ(codigo->AsInteger(7), 7);
    EXPECT_TRUE(Nutil::EhDataZero(data->AsDate()));

    // Each setter advances Versao by one, so five setters give five steps.
    const quint64 v0 = p.Versao();
    codigo->SetAsInteger(123456789012LL);
    valor->SetAsFloat(0.1 + 0.2);
    // 29 February is accepted because 2024 is a leap year.
    data->SetAsDate(QDate(2024, 2, 29));
    mes->SetAsString(QStringLiteral("03/2024"));
    check->SetAsString(QStringLiteral("1;3"));
    EXPECT_EQ(p.Versao(), v0 + 5);

    EXPECT_EQ(codigo->AsInteger(), 123456789012LL);
    EXPECT_EQ(valor->AsFloat(), 0.1 + 0.2);              // exactly the driver's number
    EXPECT_EQ(data->AsDate(), QDate(2024, 2, 29));
    // A date reads back as text in dd/MM/yyyy form.
    EXPECT_EQ(data->AsString(), QStringLiteral("29/02/2024"));
    // A month-year value reads as the first day of that month: "03/2024" gives 1 March 2024.
    EXPECT_EQ(mes->AsDate(), QDate(2024, 3, 1));
    EXPECT_EQ(check->AsInteger(), 0);                    // several ticks are no number
    check->SetAsString(QStringLiteral("2"));
    // A single tick is read as its number.
    EXPECT_EQ(check->AsInteger(), 2);

    // Each row gives a text and what the item must report for it. A blank " " counts as empty.
    // "abc" is not empty but reads as 0. "31/02/2023" gives an invalid QDate rather than rolling
    // over into March.
    struct Texto {
        const char *Entrada;
        bool Vazio;
        qint64 Inteiro;
        QDate Data;
    };
    const Texto textos[] = {
        {" ", true, 0, QDate()},
        {"12", false, 12, QDate()},
        {"abc", false, 0, QDate()},
        {"31/12/2023", false, 0, QDate(2023, 12, 31)},
        {"31/02/2023", false, 0, QDate()},
    };
    // Added with no caption and the default type, so every case is read through the same item.
    auto *t = p.Add(QStringLiteral("pTexto"), QString());
    for (const Texto &c : textos) {
        SCOPED_TRACE(c.Entrada);
        t->SetAsString(QString::fromUtf8(c.Entrada));
        EXPECT_EQ(t->Vazio(), c.Vazio);
        EXPECT_EQ(t->AsInteger(), c.Inteiro);
        EXPECT_EQ(t->AsDate(), c.Data);
    }

    // LimparValores empties every item, so the text reads as empty again.
    p.LimparValores();
    EXPECT_EQ(codigo->AsString(), QString());
}

TEST(Parametro, ExpressoesHabilitamExigemLimpamEMostram)
{
    TnPowerParam p;
    auto *tipo = p.Add(QStringLiteral("pTipoContabilizar"), QStringLiteral("Tipo"), TnTipoParam::Combo);
    // Items are label=value pairs separated by ';'. Itens() splits them, and expressions compare
    // the value, not the label.
    tipo->ListaItens = QStringLiteral("Não contabilizar=0;Contabilizar=1;Arquivo=2");
    auto *origem = p.Add(QStringLiteral("pOrigem"), QStringLiteral("Origem"));
    auto *arquivo = p.Add(QStringLiteral("pArquivo"), QStringLiteral("Arquivo"), TnTipoParam::ArquivoSalvar);
    auto *forma = p.Add(QStringLiteral("pFormaDepreciacao"), QStringLiteral("Forma"));
    auto *taxa = p.Add(QStringLiteral("pTaxa"), QStringLiteral("Taxa"));
    // Expressions name other items by alias in any case and with any spacing. DIFERENTE and IGUAL
    // compare to one value, and IN compares to a bracketed list.
    origem->SetExpressaoEnabled(QStringLiteral("DIFERENTE (PTIPOCONTABILIZAR, 0)"));
    origem->SetExpressaoRequired(QStringLiteral("DIFERENTE (PTIPOCONTABILIZAR, 0)"));
    // The extra expression governs visibility: Arquivo is shown only when the type is 2.
    arquivo->SetExpressaoExtra(QStringLiteral("IGUAL ( PTIPOCONTABILIZAR, 2)"));
    taxa->SetExpressaoRequired(QStringLiteral("IN( PFORMADEPRECIACAO, [1] )"));
    // The clear expression empties the rate when the form becomes 2. This is why each case first
    // sets the rate to 10.
    taxa->SetExpressaoLimpar(QStringLiteral("IGUAL(PFORMADEPRECIACAO,2)"));
    ASSERT_EQ(tipo->Itens().size(), 3);
    EXPECT_EQ(tipo->Itens().at(1), qMakePair(QStringLiteral("Contabilizar"), QStringLiteral("1")));

    // Trace of the cases. Type "0" leaves Origem disabled and not required. Type "1" enables and
    // requires it, and form "1" makes Taxa required. Type "2" also shows Arquivo, and form "2"
    // clears Taxa and makes it no longer required.
    struct Caso {
        const char *Tipo;
        const char *Forma;
        bool OrigemHabilitada, ArquivoVisivel, TaxaExigida, TaxaLimpa;
    };
    const Caso casos[] = {
        {"0", "0", false, false, false, false},
        {"1", "1", true, false, true, false},
        {"2", "2", true, true, false, true},
    };
    int mudancas = 0;
    // The handler counts only changes reported for tipo. The three user changes give 3, however
    // often other items change.
    p.OnParamChange = [&](TnPowerParam *, TnPowerParamItem *i) { mudancas += i == tipo; };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Tipo);
        taxa->SetAsString(QStringLiteral("10"));
        // Sets the value as a user would, with the alias in any case. The checks below run after
        // forma is also set, so they see both values.
        p.AlterarPeloUsuario(QStringLiteral("ptipocontabilizar"), QString::fromUtf8(c.Tipo));
        forma->SetAsString(QString::fromUtf8(c.Forma));
        EXPECT_EQ(origem->Enabled(), c.OrigemHabilitada);
        EXPECT_EQ(origem->Required(), c.OrigemHabilitada);
        EXPECT_EQ(arquivo->Visible(), c.ArquivoVisivel);
        EXPECT_EQ(taxa->Required(), c.TaxaExigida);
        EXPECT_EQ(taxa->Vazio(), c.TaxaLimpa);
    }
    EXPECT_EQ(mudancas, 3);

    // The required check names the first item left empty.
    tipo->SetAsString(QStringLiteral("1"));
    // ErroDe catches the EnParam and compares its message and alias. The message uses the caption
    // "Origem", and the alias is "pOrigem".
    EXPECT_EQ(VexaTest::ErroDe<EnParam>([&] { p.VerificarObrigatorios(); }),
              VexaTest::Erro("Informe o parâmetro \"Origem\".", "pOrigem"));
    origem->SetAsString(QStringLiteral("3"));
    // Form 1 makes Taxa required again, so it is filled too before the check passes.
    forma->SetAsString(QStringLiteral("1"));
    taxa->SetAsString(QStringLiteral("5"));
    EXPECT_NO_THROW(p.VerificarObrigatorios());
}

} // namespace

namespace {

TEST(Parametro, FiltroDoLookupComRestricaoEEventoDepoisDeCriado)
{
    // Registers a dictionary entry whose lookup filter comes first in every filter built with that
    // dictionary.
    TnEntradaDicionario e;
    e.Nome = QStringLiteral("DICBEMFILTROTESTE");
    e.FiltroLookup = QStringLiteral("SITUACAO <> 3");
    Nutildicionario::Registrar(e);

    TnClientDataSet bens;
    bens.AddField(QStringLiteral("CODIGOBEM"), ftLargeint);
    bens.AddField(QStringLiteral("SITUACAO"), ftInteger);
    bens.AddField(QStringLiteral("BEMAGLUTINADO"), ftInteger);
    bens.CreateDataSet();
    // Each row holds a code, a situation and a merged flag.
    const int linhas[][3] = {{1, 0, 0}, {2, 0, 1}, {3, 3, 1}, {4, 1, 1}, {5, 0, 1}};
    for (const auto &l : linhas) {
        bens.Append();
        bens.FieldByName(QStringLiteral("CODIGOBEM"))->SetValue(l[0]);
        bens.FieldByName(QStringLiteral("SITUACAO"))->SetValue(l[1]);
        bens.FieldByName(QStringLiteral("BEMAGLUTINADO"))->SetValue(l[2]);
        bens.Post();
    }
    // Walks the dataset from the first row and lists the codes the current filter lets through.
    auto codigos = [&] {
        QStringList r;
        for (bens.First(); !bens.Eof(); bens.Next())
            r << bens.FieldByName(QStringLiteral("CODIGOBEM"))->AsString();
        return r.join(QLatin1Char(' '));
    };

    TnPowerParam p;
    TnPowerParamItem *bem = p.Add(QStringLiteral("pCodigoBem"), QStringLiteral("Bem"), TnTipoParam::Lookup);
    // The handler of a process that offers merged assets only.
    QList<TnPowerParamItem *> chamadoPara;
    // Receives the filter built so far by reference. It appends its own condition and joins with "
    // and " only when something is already there.
    bem->OnDepoisCriarFiltro = [&](TnPowerParamItem *item, QString &filtro) {
        chamadoPara << item;
        if (!filtro.isEmpty())
            filtro += QStringLiteral(" and ");
        filtro += QStringLiteral("BEMAGLUTINADO = 1");
    };
    struct Caso {
        const char *Dicionario;
        const char *Restricao;
        const char *Filtro;
        const char *Codigos;
    };
    // Trace: with no dictionary and no restriction, only the merged condition applies, giving 2 3
    // 4 5. Adding SITUACAO = 0 leaves 2 and 5. In the third case the dictionary's filter comes
    // first: SITUACAO <> 3 drops row 3, CODIGO < 5 drops row 5 and the merged flag drops row 1,
    // leaving 2 and 4.
    const Caso casos[] = {
        {"", "", "BEMAGLUTINADO = 1", "2 3 4 5"},
        {"", "SITUACAO = 0", "SITUACAO = 0 and BEMAGLUTINADO = 1", "2 5"},
        {"DICBEMFILTROTESTE", "CODIGOBEM < 5", "SITUACAO <> 3 and CODIGOBEM < 5 and BEMAGLUTINADO = 1", "2 4"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Filtro);
        bem->Dicionario = QString::fromUtf8(c.Dicionario);
        bem->RestricaoLookup = QString::fromUtf8(c.Restricao);
        EXPECT_EQ(bem->CriarFiltroLookup(), QString::fromUtf8(c.Filtro));
        bem->AplicarFiltroLookup(&bens);
        EXPECT_EQ(codigos(), QString::fromUtf8(c.Codigos));
    }
    // Six calls are two per case, one from CriarFiltroLookup and one from AplicarFiltroLookup, and
    // each passes the item itself.
    EXPECT_EQ(chamadoPara.size(), 6);
    EXPECT_EQ(chamadoPara.first(), bem);
    // Without a handler or conditions the lookup shows every row.
    bem->OnDepoisCriarFiltro = nullptr;
    bem->Dicionario.clear();
    bem->RestricaoLookup.clear();
    // With nothing to filter, applying turns the dataset's filter off rather than leaving the last
    // one in place.
    bem->AplicarFiltroLookup(&bens);
    EXPECT_FALSE(bens.Filtered());
    EXPECT_EQ(codigos(), QStringLiteral("1 2 3 4 5"));
}

} // namespace
