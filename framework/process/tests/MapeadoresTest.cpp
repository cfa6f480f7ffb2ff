#include "EnErro.h"
#include "TDPParam.h"
#include "TGeneratorFile.h"
#include "TRecMapper.h"
#include "TnPowerParam.h"

#include <gtest/gtest.h>

namespace {

// The yearly integration record: five mapped fields.
struct TMapLancamento : TRecMapper {
    TCampoArquivo *Estabelecimento = nullptr, *ContaContabil = nullptr, *CentroCusto = nullptr, *Data = nullptr,
                  *Valor = nullptr, *Historico = nullptr;
    TMapLancamento()
    {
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
    gerador.AddCampo(QStringLiteral("Estabelecimento"), TTipoCampoArquivo::Numerico, 8, 0, true);
    gerador.AddCampo(QStringLiteral("ContaContabil"), TTipoCampoArquivo::Numerico, 8, 0, true);
    gerador.AddCampo(QStringLiteral("CentroCusto"), TTipoCampoArquivo::Numerico, 8, 0, true);
    gerador.AddCampo(QStringLiteral("Data"), TTipoCampoArquivo::Data, 8, 0, true);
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
    incompleto.AddCampo(QStringLiteral("estabelecimento"), TTipoCampoArquivo::Numerico, 8);
    TMapLancamento outro;
    try {
        outro.MapearCampos(incompleto);
        FAIL() << "campo ausente aceito";
    } catch (const EnErro &e) {
        EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("'ContaContabil'"))) << e.Mensagem().toStdString();
        EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("Integracao.txt")));
    }
}

struct TParamsIntegracao : TDPParam {
    QDate pDataInicial, pDataFinal;
    qint64 pCodigoEmpresa = 0;
    QString pCodigoEstab, pContasSocietarias;
    double pValor = -1;
    bool pDetalhar = false;
    QString pAusente = QStringLiteral("intacto");
    TParamsIntegracao()
    {
        Membro(QStringLiteral("PDATAINICIAL"), pDataInicial);
        Membro(QStringLiteral("pDataFinal"), pDataFinal);
        Membro(QStringLiteral("pCodigoEmpresa"), pCodigoEmpresa);
        Membro(QStringLiteral("pCodigoEstab"), pCodigoEstab);
        Membro(QStringLiteral("pContasSocietarias"), pContasSocietarias);
        Membro(QStringLiteral("pValor"), pValor);
        Membro(QStringLiteral("pDetalhar"), pDetalhar);
        Opcional(QStringLiteral("pAusente"), pAusente);
    }
};

TEST(Mapeadores, ParametrosDoPainelPorAlias)
{
    TnPowerParam p;
    p.Caption = QStringLiteral("Integração Anual - Vandra");
    p.Add(QStringLiteral("pDataInicial"), QStringLiteral("Período Inicial"), TnTipoParam::MesAno)
        ->SetAsString(QStringLiteral("02/2024"));
    p.Add(QStringLiteral("pDataFinal"), QStringLiteral("Período Final"), TnTipoParam::MesAno);
    p.Add(QStringLiteral("pCodigoEmpresa"), QString(), TnTipoParam::Inteiro)->SetAsInteger(3);
    p.Add(QStringLiteral("pCodigoEstab"), QString(), TnTipoParam::Lookup)->SetAsString(QStringLiteral("1;4..6"));
    p.Add(QStringLiteral("pContasSocietarias"), QStringLiteral("Contas Societárias"), TnTipoParam::Lookup)
        ->SetAsString(QStringLiteral("11681;11690"));
    p.Add(QStringLiteral("pValor"), QStringLiteral("Valor"), TnTipoParam::Numero)->SetAsString(QStringLiteral("1.234,5"));
    p.Add(QStringLiteral("pDetalhar"), QStringLiteral("Detalhar"), TnTipoParam::SimNao)->SetAsString(QStringLiteral("1"));

    TParamsIntegracao params;
    params.MapearParams(&p);
    EXPECT_EQ(params.pDataInicial, QDate(2024, 2, 1));
    EXPECT_FALSE(params.pDataFinal.isValid());
    EXPECT_EQ(params.pCodigoEmpresa, 3);
    EXPECT_EQ(params.pCodigoEstab, QStringLiteral("1;4..6"));
    EXPECT_EQ(params.pContasSocietarias, QStringLiteral("11681;11690"));
    EXPECT_DOUBLE_EQ(params.pValor, 1234.5);
    EXPECT_TRUE(params.pDetalhar);
    EXPECT_EQ(params.pAusente, QStringLiteral("intacto"));

    p.Remove(QStringLiteral("pValor"));
    try {
        params.MapearParams(&p);
        FAIL() << "parâmetro ausente aceito";
    } catch (const EnErro &e) {
        EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("'pValor'"))) << e.Mensagem().toStdString();
        EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("Integração Anual - Vandra")));
    }
}

} // namespace
