/*
 * Tests the data dictionary's case-insensitive lookup of entries and their application to a
 * dataset's columns by name, the inactive-rows filter's three modes, the field mapper's binding of
 * required and optional members, and entries that exist only while a library's registration object
 * lives.
 */
#include "EnErro.h"
#include "Nfieldmapper_u.h"
#include "Nutildicionario.h"
#include "TnFiltroInativos.h"
#include "TnClientDataSet.h"

#include <QDate>
#include <gtest/gtest.h>

TEST(Dicionario, EntradasPorNomeSemCaixa)
{
    // Each case gives a name in mixed case with the type and display format its entry must have.
    struct Caso {
        const char *Nome;
        TnFieldType Tipo;
        const char *Formato;
    };
    const std::vector<Caso> casos = {
        {"DICSIMNAO", ftString, ""},
        {"dicdata", ftDate, "dd/mm/yyyy"},
        {"DICDATAMESANO", ftDate, "mm/yyyy"},
        {"DICVALOR", ftBCD, "#,##0.00"},
        {"dicinteiro6", ftInteger, ""},
        {"DICINTEIRO2", ftInteger, ""},
        {"DICINTEGER", ftInteger, ""},
        {"SEQSMALLINT", ftSmallint, ""},
        {"DICSTR500", ftString, ""},
        {"DicDiretorio", ftString, ""},
        {"DICARQUIVOSALVAR", ftString, ""},
        {"DataInicial", ftDate, "dd/mm/yyyy"},
    };
    for (const auto &c : casos) {
        const TnEntradaDicionario *e = Nutildicionario::Entrada(QLatin1String(c.Nome));
        ASSERT_NE(e, nullptr) << c.Nome;
        EXPECT_EQ(e->Tipo, c.Tipo) << c.Nome;
        EXPECT_EQ(e->FormatoExibicao, QLatin1String(c.Formato)) << c.Nome;
    }
    // An unknown name yields null; the yes/no helper maps true and false to "1" and "0", and a
    // null value reads as false.
    EXPECT_EQ(Nutildicionario::Entrada(QStringLiteral("DICNADA")), nullptr);
    EXPECT_EQ(TnDicSimNaoHelper::AsString(true), QStringLiteral("1"));
    EXPECT_EQ(TnDicSimNaoHelper::AsString(false), QStringLiteral("0"));
    EXPECT_TRUE(TnDicSimNaoHelper::AsBoolean(QStringLiteral("1")));
    EXPECT_FALSE(TnDicSimNaoHelper::AsBoolean(QStringLiteral("0")));
    EXPECT_FALSE(TnDicSimNaoHelper::AsBoolean(QVariant()));
}

TEST(Dicionario, AplicadoAoDatasetPeloNomeDaColuna)
{
    // A copy of DICSIMNAO registered as ATIVO gives a column named ATIVO the yes/no rules by its
    // name alone.
    TnEntradaDicionario simNao = *Nutildicionario::Entrada(QStringLiteral("DICSIMNAO"));
    simNao.Nome = QStringLiteral("ATIVO");
    Nutildicionario::Registrar(simNao);
    TnClientDataSet ds;
    ds.FieldDefs()->Add(QStringLiteral("ATIVO"), ftString, 1);
    ds.FieldDefs()->Add(QStringLiteral("DICVALOR"), ftFloat);
    ds.FieldDefs()->Add(QStringLiteral("DICINTEIRO2"), ftInteger);
    ds.FieldDefs()->Add(QStringLiteral("OUTRO"), ftString, 5);
    ds.FieldDefs()->Add(QStringLiteral("DICDATAMESANO"), ftDate);
    ds.CreateDataSet();
    // Applies the dictionary to every column whose name has an entry; OUTRO has none and keeps its
    // name as label.
    Nutildicionario::Dicionario(&ds);
    ds.Append();
    TnField *ativo = ds.FieldByName(QStringLiteral("ATIVO"));
    // The text "Não" is stored as "0" and shown back as "Não"; a text outside the list throws.
    ativo->SetText(QStringLiteral("Não"));
    EXPECT_EQ(ativo->AsString(), QStringLiteral("0"));
    EXPECT_EQ(ativo->DisplayText(), QStringLiteral("Não"));
    ativo->SetText(QStringLiteral("1"));
    EXPECT_EQ(ativo->DisplayText(), QStringLiteral("Sim"));
    EXPECT_THROW(ativo->SetText(QStringLiteral("Talvez")), EnErro);
    ds.FieldByName(QStringLiteral("DICVALOR"))->SetAsFloat(1234.5);
    // The entry's "#,##0.00" shows 1234.5 with a dot for thousands and a comma for decimals,
    // though the column is ftFloat and the entry ftBCD.
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DICVALOR"))->DisplayText(), QStringLiteral("1.234,50"));
    // The entry bounds the value: 99 is accepted and 100 refused.
    EXPECT_THROW(ds.FieldByName(QStringLiteral("DICINTEIRO2"))->SetAsInteger(100), EnErro);
    ds.FieldByName(QStringLiteral("DICINTEIRO2"))->SetAsInteger(99);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("OUTRO"))->DisplayLabel(), QStringLiteral("OUTRO"));
    // A month/year is read as the first day of the month.
    TnField *mes = ds.FieldByName(QStringLiteral("DICDATAMESANO"));
    // Both a month/year and a full date give 1 May 2024, shown as "05/2024"; month 13 throws.
    for (const char *texto : {"05/2024", "17/05/2024"}) {
        mes->SetText(QLatin1String(texto));
        EXPECT_EQ(mes->AsDate(), QDate(2024, 5, 1)) << texto;
        EXPECT_EQ(mes->DisplayText(), QStringLiteral("05/2024"));
    }
    EXPECT_THROW(mes->SetText(QStringLiteral("13/2024")), EnErro);
}

TEST(FiltroInativos, EscondeMostraOuSoMostraOsInativos)
{
    TnClientDataSet ds;
    ds.FieldDefs()->Add(QStringLiteral("CODIGO"), ftLargeint);
    ds.FieldDefs()->Add(QStringLiteral("SITUACAO"), ftInteger);
    ds.FieldDefs()->Add(QStringLiteral("BAIXADO"), ftString, 1);
    ds.IniciarCarga();
    const QVariant nulo;
    ds.CarregarLinha({1, 0, QStringLiteral("0")});
    ds.CarregarLinha({2, 1, QStringLiteral("1")});
    ds.CarregarLinha({3, 7, nulo});
    // Row 4 has a null SITUACAO and row 3 a null BAIXADO, so each counts as active under the rule
    // reading that field.
    ds.CarregarLinha({4, nulo, QStringLiteral("1")});
    ds.CarregarLinha({5, 5, QStringLiteral("0")});
    ds.FinalizarCarga();
    auto codigos = [&] {
        QStringList r;
        for (ds.First(); !ds.Eof(); ds.Next())
            r << ds.FieldByName(QStringLiteral("CODIGO"))->AsString();
        return r.join(QLatin1Char(','));
    };
    struct Caso {
        int Tipo;
        const char *Campos, *Valores;
        bool Mostrar, Somente;
        const char *Esperado;
    };
    // With SITUACAO (0, 1, 7, null, 5) and inactive values 1;2;7;3, rows 2 and 3 are inactive:
    // hidden gives 1,4,5, shown gives all, only gives 2,3. With BAIXADO ("0", "1", null, "1", "0")
    // and value 1, rows 2 and 4 are inactive. DATASITUACAO is not a column, yet only the first
    // field is read.
    const std::vector<Caso> casos = {
        {3, "SITUACAO;DATASITUACAO", "1;2;7;3", false, false, "1,4,5"},
        {3, "SITUACAO;DATASITUACAO", "1;2;7;3", true, false, "1,2,3,4,5"},
        {3, "SITUACAO;DATASITUACAO", "1;2;7;3", false, true, "2,3"},
        {2, "Baixado", "1", false, false, "1,3,5"},
        {2, "Baixado", "1", false, true, "2,4"},
    };
    for (const auto &c : casos) {
        TnFiltroInativos f;
        f.SetTipo(c.Tipo);
        f.SetCampoString(QLatin1String(c.Campos));
        f.SetFiltroString(QLatin1String(c.Valores));
        f.SetMostrarInativos(c.Mostrar);
        f.SetSomenteInativos(c.Somente);
        // Each Aplicar replaces the previous case's filter handler on the same dataset.
        f.Aplicar(&ds);
        EXPECT_EQ(codigos(), QLatin1String(c.Esperado)) << c.Campos << c.Mostrar << c.Somente;
    }
}

namespace {

// Members named with Membro must exist in the dataset; Opcional ones may be absent and then stay
// null.
struct TMapTeste : TnMapaCampos {
    TnField *Codigo = nullptr;
    TnField *Valor = nullptr;
    TnField *Obs = nullptr;
    TMapTeste()
    {
        Membro(QStringLiteral("Codigo"), Codigo);
        Membro(QStringLiteral("Valor"), Valor);
        Opcional(QStringLiteral("Obs"), Obs);
    }
};

} // namespace

TEST(FieldMapper, MapeiaPorNomeEAcusaOQueFalta)
{
    TnClientDataSet ds;
    ds.setObjectName(QStringLiteral("cdsDados"));
    ds.FieldDefs()->Add(QStringLiteral("CODIGO"), ftLargeint);
    ds.FieldDefs()->Add(QStringLiteral("VALOR"), ftFloat);
    ds.CreateDataSet();
    TMapTeste mapa;
    // Both required columns bind by name and the absent optional Obs stays null.
    Nfieldmapper_u::FieldMapper().MapearFields(&ds, mapa);
    EXPECT_EQ(mapa.Codigo, ds.FieldByName(QStringLiteral("CODIGO")));
    EXPECT_EQ(mapa.Valor, ds.FieldByName(QStringLiteral("VALOR")));
    EXPECT_EQ(mapa.Obs, nullptr);

    TnClientDataSet outro;
    outro.setObjectName(QStringLiteral("cdsOutro"));
    outro.FieldDefs()->Add(QStringLiteral("CODIGO"), ftLargeint);
    outro.CreateDataSet();
    // A dataset lacking VALOR makes the mapping throw with the member's name 'Valor' in the
    // message.
    try {
        Nfieldmapper_u::FieldMapper().MapearFields(&outro, mapa);
        FAIL() << "campo ausente aceito";
    } catch (const EnErro &e) {
        EXPECT_TRUE(e.Mensagem().contains(QLatin1String("'Valor'"))) << e.what();
    }
}

// A library's entries live while it is loaded: the registration adds them and its
// end removes them.
TEST(Dicionario, EntradasDeUmaBibliotecaEnquantoCarregada)
{
    {
        // The registration object adds its entries while in scope; the entry is found by a
        // mixed-case name, is gone after the scope ends, and built-in entries remain.
        const TnRegistroDicionario registro({{.Nome = QStringLiteral("DICTESTEBIBLIOTECA"),
                                              .Tipo = ftLargeint,
                                              .Rotulo = QStringLiteral("Teste"),
                                              .ClasseLookup = QStringLiteral("TTesteDC")}});
        const TnEntradaDicionario *e = Nutildicionario::Entrada(QStringLiteral("dicTesteBiblioteca"));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Rotulo, QStringLiteral("Teste"));
        EXPECT_EQ(e->ClasseLookup, QStringLiteral("TTesteDC"));
    }
    EXPECT_EQ(Nutildicionario::Entrada(QStringLiteral("DICTESTEBIBLIOTECA")), nullptr);
    EXPECT_NE(Nutildicionario::Entrada(QStringLiteral("DICSIMNAO")), nullptr);
}
