/*
 * Tests the user's posting-window checks for assets and for accounting. SetUp seeds two
 * non-administrator users, of whom only bia holds DireitoLctoPat. It also seeds asset settings for
 * four companies with different window bounds and an accounting window for company 1. Each case
 * logs a user in, runs the check, and logs out. The check can return its refusal text or throw it,
 * and the tests use both forms.
 */
#include "EnField.h"
#include "ErroServico.h"
#include "Ndireito.h"
#include "TnClientDataSet.h"
#include "TnDMControleUsuario.h"
#include "TnField.h"
#include "VexaTestKit.h"
#include "VexaTestEsquema.h"

using namespace VexaTest;

namespace {

class ControleUsuarioTeste : public VexaTest::TesteEsquema {
protected:
    void SetUp() override
    {
        TesteEsquema::SetUp();
        const QStringList usuario{"CODIGOUSUARIO", "NOMEUSUARIO", "ADMINISTRADOR", "ATIVO"};
        // Users 5 and 6 differ only by name, so any difference between ana's and bia's results
        // comes from the right inserted next.
        Inserir("USUARIO", usuario, {{5, "ana", "0", "1"}, {6, "bia", "0", "1"}});
        Inserir("USUARIODIREITO", {"CODIGOUSUARIO", "NOMEACAO"}, {{6, "DireitoLctoPat"}});
        const QStringList cfg{"CODIGOEMPRESA", "DATAINICIALEXERC", "DATAFINALEXERC", "DATAINICIALLCTOUSU",
                              "DATAFINALLCTOUSU"};
        // Company 1: March to May; 2: from March on; 3: up to May; 4: no window.
        Inserir("CFGEMPRESAPAT", cfg,
                {{1, D(1, 1, 2026), D(31, 12, 2026), D(1, 3, 2026), D(31, 5, 2026)},
                 {2, D(1, 1, 2026), D(31, 12, 2026), D(1, 3, 2026), NuloData},
                 {3, D(1, 1, 2026), D(31, 12, 2026), NuloData, D(31, 5, 2026)},
                 {4, D(1, 1, 2026), D(31, 12, 2026), NuloData, NuloData}});
        // Only company 1 gets an accounting window, and it covers January 2026 alone, which does
        // not overlap the asset window of March to May.
        Inserir("CFGEMPRESACTB", {"CODIGOEMPRESA", "DATAINICIALLCTOUSU", "DATAFINALLCTOUSU"},
                {{1, D(1, 1, 2026), D(31, 1, 2026)}});
    }
    void TearDown() override
    {
        // The logout happens in TearDown, which runs even after a failed expectation, so no test
        // starts with a user still logged in.
        Ndireito::Logout();
        TesteEsquema::TearDown();
    }
};

// The exact text is compared with one refusal below, so the wording, the dd/MM/yyyy dates and the
// final period must all match.
const QString RecusaMarcoMaio =
    QStringLiteral("Período informado fora do período liberado para lançamentos do usuário (01/03/2026 a 31/05/2026).");

} // namespace

TEST_F(ControleUsuarioTeste, JanelaDoUsuarioComESemDireito)
{
    const struct {
        const char *Usuario;
        int Empresa;
        QDate Inicio, Fim;
        bool Permitido;
    } casos[] = {
        {"ana", 1, D(1, 3, 2026), D(31, 5, 2026), true},
        {"ana", 1, D(28, 2, 2026), D(31, 3, 2026), false},
        {"ana", 1, D(1, 5, 2026), D(1, 6, 2026), false},
        {"bia", 1, D(1, 2, 2026), D(30, 6, 2026), true},    // holds DireitoLctoPat
        {"ana", 2, D(1, 3, 2026), D(1, 1, 2030), true},     // only the first bound
        {"ana", 2, D(1, 2, 2026), D(1, 3, 2026), false},
        {"ana", 3, D(1, 1, 2020), D(31, 5, 2026), true},    // only the last bound
        {"ana", 3, D(1, 5, 2026), D(1, 6, 2026), false},
        {"ana", 4, D(1, 1, 2020), D(1, 1, 2030), true},     // no window yet
        {"ana", 9, D(1, 1, 2020), D(1, 1, 2030), true},     // no settings
    };
    // Each case runs twice. With false, an empty text means allowed. With true, a refusal must
    // surface as ErroServico. For company 1, 28/02 to 31/03 fails on its start and 01/05 to 01/06
    // fails on its end.
    for (const auto &k : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(QString::fromLatin1(k.Usuario)).arg(k.Empresa).arg(k.Inicio.toString(Qt::ISODate)).toStdString());
        Ndireito::LoginLocal(QString::fromLatin1(k.Usuario));
        const QString texto = ControleUsuario().VerificarLimiteUsuarioLctoPat(k.Empresa, 1, k.Inicio, k.Fim, false);
        EXPECT_EQ(texto.isEmpty(), k.Permitido) << texto.toStdString();
        if (!texto.isEmpty())
            EXPECT_TRUE(texto.endsWith(QLatin1Char('.')));
        if (k.Permitido)
            EXPECT_NO_THROW(ControleUsuario().VerificarLimiteUsuarioLctoPat(k.Empresa, 1, k.Inicio, k.Fim, true));
        else
            EXPECT_THROW(ControleUsuario().VerificarLimiteUsuarioLctoPat(k.Empresa, 1, k.Inicio, k.Fim, true), ErroServico);
        Ndireito::Logout();
    }
    // The four-argument call returns the text instead of throwing. A June period for ana in
    // company 1 must yield exactly the March-to-May message.
    Ndireito::LoginLocal(QStringLiteral("ana"));
    EXPECT_EQ(ControleUsuario().VerificarLimiteUsuarioLctoPat(1, 0, D(1, 6, 2026), D(30, 6, 2026)), RecusaMarcoMaio);
    // The accounting check has its own window and right.
    EXPECT_TRUE(ControleUsuario().VerificarLimiteUsuarioCtb(1, 1, D(1, 1, 2026), D(31, 1, 2026)).isEmpty());
    // March is inside company 1's asset window but outside its January accounting window, so only
    // the accounting check refuses it.
    EXPECT_FALSE(ControleUsuario().VerificarLimiteUsuarioCtb(1, 1, D(1, 3, 2026), D(31, 3, 2026)).isEmpty());
    Ndireito::Logout();
    Ndireito::LoginLocal(QStringLiteral("bia"));
    // bia's asset right does not widen the accounting window: the same March period is still
    // refused for her.
    EXPECT_FALSE(ControleUsuario().VerificarLimiteUsuarioCtb(1, 1, D(1, 3, 2026), D(31, 3, 2026)).isEmpty());
}

// ValidarAcaoUsuarioPat reads the company and the named date field from the current row of the
// data set.
TEST_F(ControleUsuarioTeste, ValidarAcaoComoErroDeCampo)
{
    Ndireito::LoginLocal(QStringLiteral("ana"));
    TnClientDataSet ds;
    ds.FieldDefs()->Add(QStringLiteral("CODIGOEMPRESA"), ftInteger);
    ds.FieldDefs()->Add(QStringLiteral("DATAAQUISICAO"), ftDate);
    ds.CreateDataSet();
    ds.Append();
    ds.FieldByName(QStringLiteral("CODIGOEMPRESA"))->SetAsInteger(1);
    ds.FieldByName(QStringLiteral("DATAAQUISICAO"))->SetAsDate(D(10, 4, 2026));
    ds.Post();
    // 10/04/2026 falls inside company 1's March-to-May window, so no error is raised.
    EXPECT_NO_THROW(ControleUsuario().ValidarAcaoUsuarioPat(ds, QStringLiteral("DATAAQUISICAO")));
    ds.Edit();
    ds.FieldByName(QStringLiteral("DATAAQUISICAO"))->SetAsDate(D(10, 6, 2026));
    ds.Post();
    // With the date moved to 10/06/2026, the raised error must carry the refusal text and name
    // DATAAQUISICAO as its field.
    EXPECT_EQ(ErroDe([&] { ControleUsuario().ValidarAcaoUsuarioPat(ds, QStringLiteral("DATAAQUISICAO")); }),
              Erro(RecusaMarcoMaio, "DATAAQUISICAO"));
}
