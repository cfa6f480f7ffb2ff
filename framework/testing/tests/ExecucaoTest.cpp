// A process run by name against its expected files: message tree, result
// dataset and the file it writes; a difference in any of them fails.

#include "EnErro.h"
#include "Nutilform.h"
#include "TnClientDataSet.h"
#include "TnDMPowerParam.h"
#include "TnField.h"
#include "TnMsgTreeLista.h"
#include "TnPowerParam.h"
#include "VexaTestBanco.h"
#include "VexaTestProcesso.h"

#include <QFile>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// Writes pValor lines "n;n*1,5" into pArquivo (Windows-1252, CRLF) and keeps them in cdsLinhas.
class TVexaDPKitExemplo : public TnDMPowerParam {
public:
    TVexaDPKitExemplo()
    {
        // pValor is a required integer, and pArquivo is optional.
        npqPowerParam->Add(QStringLiteral("pValor"), QStringLiteral("Valor"), TnTipoParam::Inteiro)->SetRequired(true);
        npqPowerParam->Add(QStringLiteral("pArquivo"), QStringLiteral("Arquivo"));
        FLinhas = new TnClientDataSet(this);
        FLinhas->setObjectName(QStringLiteral("cdsLinhas"));
        FLinhas->FieldDefs()->Add(QStringLiteral("N"), ftInteger);
        FLinhas->FieldDefs()->Add(QStringLiteral("VALOR"), ftFloat);
        FLinhas->FieldDefs()->Add(QStringLiteral("DATA"), ftDate);
    }
    void Executar() override
    {
        TnDMPowerParam::Executar();
        const int n = Param(QStringLiteral("pValor"))->AsInteger();
        // A value above 5 raises before the dataset is created or any file is opened, so that run
        // leaves its output folder empty.
        if (n > 5)
            throw EnErro(QStringLiteral("Valor acima do limite."));
        FLinhas->CreateDataSet();
        QFile f(Param(QStringLiteral("pArquivo"))->AsString());
        if (!f.open(QIODevice::WriteOnly))
            throw EnErro(QStringLiteral("Arquivo não gravado."));
        for (int i = 1; i <= n; ++i) {
            FLinhas->Append();
            FLinhas->FieldByName(QStringLiteral("N"))->SetAsInteger(i);
            FLinhas->FieldByName(QStringLiteral("VALOR"))->SetAsFloat(i * 1.5);
            // Only odd rows get a DATA, so even rows print "null" in the dataset text.
            if (i % 2)
                FLinhas->FieldByName(QStringLiteral("DATA"))->SetAsDateTime(QDateTime(QDate(2024, 1, i), QTime()));
            FLinhas->Post();
            // arg(i * 1.5) gives "1.5", "3", "4.5". toLatin1 writes "ação" as bytes that are not
            // valid UTF-8, so the diff shows them through the Windows-1252 fallback.
            f.write(QStringLiteral("ação %1;%2\r\n").arg(i).arg(i * 1.5).toLatin1());
        }
        GetMsgTreeLista()->MsgTree(ntMsgInformacao, QStringLiteral("%1 linhas gravadas").arg(n));
    }

private:
    TnClientDataSet *FLinhas;
};

VEXA_REGISTRAR_CLASSE(TVexaDPKitExemplo);

// No menu action: no right to check, no user needed.
class KitExecucao : public VexaTest::TesteBanco {};

TEST_F(KitExecucao, ConfereMensagensDataSetsEArquivos)
{
    VexaTest::ConferirExecucao("esperado/kit-exemplo", "tvexadpkitexemplo",
                               {{"pvalor", "3"}, {"pArquivo", "%SAIDA%/linhas.txt"}}, {"cdsLinhas"});
    // No pArquivo is given, and pValor 9 fails before the file is opened, so the expected "saida"
    // folder must hold no files.
    VexaTest::ConferirExecucao("esperado/kit-falha", "TVexaDPKitExemplo", {{"pValor", "9"}});
    // No class of this name is registered, so only the execucao.txt text is compared.
    VexaTest::ConferirExecucao("esperado/kit-sem-classe", "TVexaDPNaoExiste", {});
    // Another value changes the messages, the rows and the file: each shows.
    if (VexaTest::AtualizandoEsperados())
        return;
    ::testing::TestPartResultArray falhas;
    {
        ::testing::ScopedFakeTestPartResultReporter captura(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &falhas);
        // The pValor 2 run is checked against the three-row expectations, with its failures
        // captured instead of reported.
        VexaTest::ConferirExecucao("esperado/kit-exemplo", "TVexaDPKitExemplo",
                                   {{"pValor", "2"}, {"pArquivo", "%SAIDA%/linhas.txt"}}, {"cdsLinhas"});
    }
    // Three failures are expected, one per compared file in ConferirExecucao's order:
    // execucao.txt, cdsLinhas.txt, then saida/linhas.txt. The fragments follow that order.
    ASSERT_EQ(falhas.size(), 3);
    // "\\r" is the literal backslash and r that Mostravel inserts before each CRLF's newline.
    const char *trechos[] = {"- Informação: 3 linhas gravadas\n+ Informação: 2 linhas gravadas", "- 3|4.5|2024-01-03",
                             "- ação 3;4.5\\r"};
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(std::string(falhas.GetTestPartResult(i).message()).find(trechos[i]), std::string::npos)
            << falhas.GetTestPartResult(i).message();
}

} // namespace
