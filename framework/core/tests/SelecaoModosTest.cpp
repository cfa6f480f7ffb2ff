/*
 * Exercises the shared selection returned by Selecao() and the Nmodos execution-mode functions.
 * The selection test drives the company and establishment setters and ad-hoc parameters, and
 * checks the results through ExternalVar, VerificaSelecao and Faltantes. The modes test sets a
 * known baseline, feeds it command lines and then an ini file, and compares each result with a
 * seven-digit state string.
 */
#include "EnErro.h"
#include "Nmodos.h"
#include "TnDM.h"
#include "TnSelecao.h"
#include "VexaTestAmbiente.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class SelecaoAtual : public ::testing::Test {
protected:
    // Both the test and this teardown reach the same object through Selecao(), so the parameters
    // added by a test are cleared here and do not reach later tests.
    void TearDown() override { Selecao().GetParams().Limpar(); }
};

TEST_F(SelecaoAtual, VariaveisExternasEVerificaSelecao)
{
    TnSelecao &s = Selecao();
    EXPECT_EQ(ExternalVar(QStringLiteral("gCodigoEmpresa")), QString());
    EXPECT_EQ(ExternalVar(QStringLiteral("gCodigoEstab")), QStringLiteral("0"));
    EXPECT_EQ(s.Faltantes(QStringLiteral("CodigoEmpresa;CodigoEstab")), (QStringList{"CodigoEmpresa", "CodigoEstab"}));

    s.SetCodigoEmpresa(7);
    EXPECT_EQ(ExternalVar(QStringLiteral("gCodigoEmpresa")), QStringLiteral("7"));
    // Both names are expected to report the company just set, so external variable names are
    // looked up without regard to case.
    EXPECT_EQ(ExternalVar(QStringLiteral("GCODIGOEMPRESAATIVA")), QStringLiteral("7"));
    EXPECT_EQ(ExternalVar(QStringLiteral("gCodigoEstab")), QStringLiteral("0"));
    EXPECT_TRUE(s.VerificaSelecao(QStringLiteral("CODIGOEMPRESA")));
    // An empty list of required names counts as a satisfied selection.
    EXPECT_TRUE(s.VerificaSelecao(QString()));
    EXPECT_EQ(s.Faltantes(QStringLiteral("CODIGOEMPRESA;CODIGOBEM")), QStringList{"CODIGOBEM"});

    // Ad-hoc names are added and removed by modules; a blank value counts as missing.
    s.GetParams().Add(QStringLiteral("CodigoPatrimonioObjCtb"), 12.0);
    s.GetParams().Add(QStringLiteral("CODIGOBEM"), QStringLiteral(" "));
    // The blank " " given to CODIGOBEM counts as missing, and Faltantes returns the name in the
    // caller's spelling, "CodigoBem".
    EXPECT_EQ(s.Faltantes(QStringLiteral("CodigoEmpresa;CodigoPatrimonioObjCtb;CodigoBem")), QStringList{"CodigoBem"});
    s.GetParams().Add(QStringLiteral("codigobem"), 3);
    // Re-adding "codigobem" with a real value after the blank "CODIGOBEM" is expected to leave
    // three parameters and make CodigoBem count as present.
    EXPECT_EQ(s.GetParams().Count(), 3);
    EXPECT_TRUE(s.VerificaSelecao(QStringLiteral("CodigoEmpresa;CodigoBem")));
    s.GetParams().Remove(QStringLiteral("CODIGOPATRIMONIOOBJCTB"));
    EXPECT_FALSE(s.GetParams().Existe(QStringLiteral("CodigoPatrimonioObjCtb")));

    s.SetCodigoEstab(3);
    EXPECT_EQ(ExternalVar(QStringLiteral("gCodigoEstab")), QStringLiteral("3"));
    s.LimparEmpresa();
    EXPECT_EQ(s.CodigoEmpresa(), 0);
    // After LimparEmpresa the company variable is empty again, and the establishment reads "0"
    // even though it was set to 3 above.
    EXPECT_EQ(ExternalVar(QStringLiteral("gCodigoEmpresa")), QString());
    EXPECT_EQ(ExternalVar(QStringLiteral("gCodigoEstab")), QStringLiteral("0"));
}

TEST(ModosDeExecucao, ModosEdicoesLinhaDeComandoEConfiguracao)
{
    Nmodos::TnGuardaModos guarda;
    using namespace Nmodos;
    // The digits are, in order: cloud, HTTP executable, HTTP, web, job executor, Vandra and
    // UsoInterno, each 1 or 0.
    const auto estado = [] {
        return QString::fromLatin1("%1%2%3%4%5%6%7")
            .arg(EhCloud()).arg(EhHttpExe()).arg(EhHttp()).arg(EhWeb()).arg(EhExecutorJobs())
            .arg(Vexasfuncoes_u::EhVandra()).arg(Vexasfuncoes_u::EhUsoInterno());
    };
    DefinirModo(QStringLiteral("desktop"));
    DefinirFlag(TnFlagModo::Vandra, false);
    DefinirFlag(TnFlagModo::UsoInterno, false);

    struct Caso { QStringList args; const char *esperado; QStringList resto; };
    const Caso casos[] = {
        {{"--modo=web"}, "1111000", {}},
        {{"--vandra", "--modo", "jobs"}, "0000110", {}},          // editions survive a mode change
        {{"--modo=desktop", "--UsoInterno", "--db", "x.db"}, "0000011", {"--db", "x.db"}},
        {{"--vandra=0", "--ehcloud"}, "1000001", {}},              // each flag on its own
    };
    // The cases run in order on the same state, so each one starts from the previous result. Flags
    // from one case stay on until a later case clears them, and LerLinhaComando returns the
    // arguments it does not recognise, in order.
    for (const Caso &c : casos) {
        EXPECT_EQ(LerLinhaComando(c.args), c.resto) << c.args.join(' ').toStdString();
        EXPECT_EQ(estado(), QString::fromLatin1(c.esperado)) << c.args.join(' ').toStdString();
        // Dialogs are expected to be off exactly when any of the first five mode digits is 1. For
        // example, "0000110" after the jobs case has its fifth digit set.
        EXPECT_EQ(SemDialogos(), estado().left(5).contains('1'));
    }
    // An unknown mode name and a non-boolean flag value both raise EnErro.
    EXPECT_THROW(LerLinhaComando({QStringLiteral("--modo=servidor")}), EnErro);
    EXPECT_THROW(LerLinhaComando({QStringLiteral("--EhWeb=talvez")}), EnErro);

    const QString arquivo = QDir(VexaTest::PastaTemporaria()).filePath(QStringLiteral("modos.ini"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The expected result "0010110" is the jobs mode, plus HTTP and Vandra from the file, with
    // UsoInterno cleared.
    f.write("[Modos]\nModo=jobs\nVandra=1\nUsoInterno=0\nEhHttp=1\n");
    f.close();
    LerConfiguracao(arquivo);
    EXPECT_EQ(estado(), QStringLiteral("0010110"));
    // Reading a file that does not exist leaves every mode and flag as it was.
    LerConfiguracao(QDir(VexaTest::PastaTemporaria()).filePath(QStringLiteral("ausente.ini")));
    EXPECT_EQ(estado(), QStringLiteral("0010110"));
}

} // namespace
