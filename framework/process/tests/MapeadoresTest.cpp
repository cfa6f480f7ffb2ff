/*
 * Tests two declarative helpers. TRecMapper binds a record's field pointers to a TGeneratorFile's
 * fields by member name and fails on missing required ones. The generator builds a delimited line
 * from the bound values. Nparametros::Declarar turns a parameter table into TnPowerParam items.
 */
#include "EnErro.h"
#include "TnParametro.h"
#include "TGeneratorFile.h"
#include "TRecMapper.h"
#include "TnPowerParam.h"

#include <gtest/gtest.h>

namespace {

// The yearly integration record: five mapped fields.
struct TMapLancamento : TRecMapper {
    // Each pointer starts null and is filled by MapearCampos; Historico is optional and stays null
    // when the generator has no field of that name.
    TCampoArquivo *Estabelecimento = nullptr, *ContaContabil = nullptr, *CentroCusto = nullptr, *Data = nullptr,
                  *Valor = nullptr, *Historico = nullptr;
    TMapLancamento()
    {
        // Members are required; if the generator lacks one, MapearCampos throws EnErro naming the
        // member and the generator's file.
        Membro(QStringLiteral("Estabelecimento"), Estabelecimento);
        Membro(QStringLiteral("ContaContabil"), ContaContabil);
        Membro(QStringLiteral("CentroCusto"), CentroCusto);
        Membro(QStringLiteral("Data"), Data);
        Membro(QStringLiteral("Valor"), Valor);
        Opcional(QStringLiteral("Historico"), Historico);
    }
};

TEST(Mapeadores, RegistroDoArquivoPorNomeDoMembro)
{
    TGeneratorFile gerador;
    gerador.Separador = QStringLiteral(";");
    // Fields are written in the order added; Numerico zero-pads to its width, so 11681.0 becomes
    // "00011681".
    gerador.AddCampo(QStringLiteral("Estabelecimento"), TTipoCampoArquivo::Numerico, 8, 0, true);
    gerador.AddCampo(QStringLiteral("ContaContabil"), TTipoCampoArquivo::Numerico, 8, 0, true);
    gerador.AddCampo(QStringLiteral("CentroCusto"), TTipoCampoArquivo::Numerico, 8, 0, true);
    gerador.AddCampo(QStringLiteral("Data"), TTipoCampoArquivo::Data, 8, 0, true);
    // Moeda of width 11 with 2 decimals writes 1234.56 as "00001234,56", with a comma as decimal
    // mark; Data writes yyyyMMdd.
    gerador.AddCampo(QStringLiteral("Valor"), TTipoCampoArquivo::Moeda, 11, 2, true);

    TMapLancamento mapa;
    mapa.MapearCampos(gerador);
    EXPECT_EQ(mapa.Historico, nullptr);
    mapa.Estabelecimento->Valor = 2;
    mapa.ContaContabil->Valor = 11681.0;
    mapa.CentroCusto->Valor = 0.0;
    mapa.Data->Valor = QDate(2024, 12, 31);
    mapa.Valor->Valor = 1234.56;
    EXPECT_EQ(gerador.MontarRegistro(), QStringLiteral("00000002;00011681;00000000;20241231;00001234,56"));

    TGeneratorFile incompleto;
    incompleto.NomeArquivo = QStringLiteral("Integracao.txt");
    // Only a lower-case "estabelecimento" is declared; the error is expected to name ContaContabil
    // rather than it, so this field matches despite the case.
    incompleto.AddCampo(QStringLiteral("estabelecimento"), TTipoCampoArquivo::Numerico, 8);
    TMapLancamento outro;
    try {
        outro.MapearCampos(incompleto);
        // Reached only if the missing required member is accepted without an exception.
        FAIL() << "campo ausente aceito";
    } catch (const EnErro &e) {
        EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("'ContaContabil'"))) << e.Mensagem().toStdString();
        EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("Integracao.txt")));
    }
}

// The parameter table builds the panel; aliases are found ignoring case.
TEST(Mapeadores, TabelaDeParametrosERegistro)
{
    // Designated initializers: members left out keep their defaults, e.g. pDataFinal is not
    // required and has no caption.
    const QList<TnParametro> tabela = {
        {.Alias = QStringLiteral("pDataInicial"), .Caption = QStringLiteral("Período Inicial"), .Tipo = TnTipoParam::MesAno,
         .Requerido = true, .Dicionario = QStringLiteral("DICDATAMESANO")},
        {.Alias = QStringLiteral("pDataFinal"), .Tipo = TnTipoParam::MesAno},
        {.Alias = QStringLiteral("pcodigoempresa"), .Tipo = TnTipoParam::Inteiro, .Padrao = QStringLiteral("3")},
        {.Alias = QStringLiteral("pCodigoEstab"), .Tipo = TnTipoParam::Lookup, .Dicionario = QStringLiteral("CODIGOESTAB"),
         .CampoLookup = QStringLiteral("CODIGOESTAB"), .MultiplaSelecao = true,
         .RestricaoLookup = QStringLiteral("ATIVO = '1'")},
        {.Alias = QStringLiteral("pContasSocietarias"), .Tipo = TnTipoParam::Lookup},
        {.Alias = QStringLiteral("pValor"), .Tipo = TnTipoParam::Numero},
        {.Alias = QStringLiteral("pDetalhar"), .Caption = QStringLiteral("Detalhar"), .Tipo = TnTipoParam::Combo,
         .Lista = QStringLiteral("Sim=1;Não=0"), .Dica = QStringLiteral("Uma linha por conta")},
    };
    TnPowerParam p;
    // One item is declared per table row, so the count equals the table's size.
    Nparametros::Declarar(p, tabela);
    ASSERT_EQ(p.Count(), int(tabela.size()));
    // Alias lookup ignores case: "PDATAINICIAL" finds "pDataInicial".
    const TnPowerParamItem *inicial = p.Find(QStringLiteral("PDATAINICIAL"));
    EXPECT_EQ(inicial->Caption, QStringLiteral("Período Inicial"));
    EXPECT_EQ(inicial->Tipo, TnTipoParam::MesAno);
    // Requerido maps to Required(); Padrao, Lista and Dica map to Default, ListaItens and Hint
    // below.
    EXPECT_TRUE(inicial->Required());
    EXPECT_EQ(inicial->Dicionario, QStringLiteral("DICDATAMESANO"));
    EXPECT_FALSE(p.Find(QStringLiteral("pDataFinal"))->Required());
    EXPECT_EQ(p.Find(QStringLiteral("pCodigoEmpresa"))->Default, QStringLiteral("3"));
    const TnPowerParamItem *estab = p.Find(QStringLiteral("pCodigoEstab"));
    EXPECT_EQ(estab->CampoLookup, QStringLiteral("CODIGOESTAB"));
    EXPECT_TRUE(estab->MultiplaSelecao);
    EXPECT_EQ(estab->RestricaoLookup, QStringLiteral("ATIVO = '1'"));
    EXPECT_EQ(p.Find(QStringLiteral("pDetalhar"))->ListaItens, QStringLiteral("Sim=1;Não=0"));
    EXPECT_EQ(p.Find(QStringLiteral("pDetalhar"))->Hint, QStringLiteral("Uma linha por conta"));
}

} // namespace
