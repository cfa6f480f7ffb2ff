#include "EnErro.h"
#include "Nfieldmapper_u.h"
#include "Nutildicionario.h"
#include "TnClientDataSet.h"

#include <gtest/gtest.h>

TEST(Dicionario, EntradasPorNomeSemCaixa)
{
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
        {"CodigoPatrimonioObjCtb", ftLargeint, ""},
    };
    for (const auto &c : casos) {
        const TnEntradaDicionario *e = Nutildicionario::Entrada(QLatin1String(c.Nome));
        ASSERT_NE(e, nullptr) << c.Nome;
        EXPECT_EQ(e->Tipo, c.Tipo) << c.Nome;
        EXPECT_EQ(e->FormatoExibicao, QLatin1String(c.Formato)) << c.Nome;
    }
    EXPECT_EQ(Nutildicionario::Entrada(QStringLiteral("DICNADA")), nullptr);
    EXPECT_EQ(Nutildicionario::Entrada(QStringLiteral("CODIGOBEM"))->Rotulo, QStringLiteral("Chave do Lançamento"));
    EXPECT_EQ(Nutildicionario::Entrada(QStringLiteral("CODIGOLOCALFISICO"))->ClasseLookup,
              QStringLiteral("TVexaDCLocalFisico"));
    EXPECT_EQ(TnDicSimNaoHelper::AsString(true), QStringLiteral("1"));
    EXPECT_EQ(TnDicSimNaoHelper::AsString(false), QStringLiteral("0"));
    EXPECT_TRUE(TnDicSimNaoHelper::AsBoolean(QStringLiteral("1")));
    EXPECT_FALSE(TnDicSimNaoHelper::AsBoolean(QStringLiteral("0")));
    EXPECT_FALSE(TnDicSimNaoHelper::AsBoolean(QVariant()));
}

TEST(Dicionario, AplicadoAoDatasetPeloNomeDaColuna)
{
    TnEntradaDicionario simNao = *Nutildicionario::Entrada(QStringLiteral("DICSIMNAO"));
    simNao.Nome = QStringLiteral("ATIVO");
    Nutildicionario::Registrar(simNao);
    TnClientDataSet ds;
    ds.FieldDefs()->Add(QStringLiteral("ATIVO"), ftString, 1);
    ds.FieldDefs()->Add(QStringLiteral("DICVALOR"), ftFloat);
    ds.FieldDefs()->Add(QStringLiteral("DICINTEIRO2"), ftInteger);
    ds.FieldDefs()->Add(QStringLiteral("OUTRO"), ftString, 5);
    ds.CreateDataSet();
    Nutildicionario::Dicionario(&ds);
    ds.Append();
    TnField *ativo = ds.FieldByName(QStringLiteral("ATIVO"));
    ativo->SetText(QStringLiteral("Não"));
    EXPECT_EQ(ativo->AsString(), QStringLiteral("0"));
    EXPECT_EQ(ativo->DisplayText(), QStringLiteral("Não"));
    ativo->SetText(QStringLiteral("1"));
    EXPECT_EQ(ativo->DisplayText(), QStringLiteral("Sim"));
    EXPECT_THROW(ativo->SetText(QStringLiteral("Talvez")), EnErro);
    ds.FieldByName(QStringLiteral("DICVALOR"))->SetAsFloat(1234.5);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("DICVALOR"))->DisplayText(), QStringLiteral("1.234,50"));
    EXPECT_THROW(ds.FieldByName(QStringLiteral("DICINTEIRO2"))->SetAsInteger(100), EnErro);
    ds.FieldByName(QStringLiteral("DICINTEIRO2"))->SetAsInteger(99);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("OUTRO"))->DisplayLabel(), QStringLiteral("OUTRO"));
}

namespace {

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
    Nfieldmapper_u::FieldMapper().MapearFields(&ds, mapa);
    EXPECT_EQ(mapa.Codigo, ds.FieldByName(QStringLiteral("CODIGO")));
    EXPECT_EQ(mapa.Valor, ds.FieldByName(QStringLiteral("VALOR")));
    EXPECT_EQ(mapa.Obs, nullptr);

    TnClientDataSet outro;
    outro.setObjectName(QStringLiteral("cdsOutro"));
    outro.FieldDefs()->Add(QStringLiteral("CODIGO"), ftLargeint);
    outro.CreateDataSet();
    try {
        Nfieldmapper_u::FieldMapper().MapearFields(&outro, mapa);
        FAIL() << "campo ausente aceito";
    } catch (const EnErro &e) {
        EXPECT_TRUE(e.Mensagem().contains(QLatin1String("'Valor'"))) << e.what();
    }
}
