#include "EnField.h"
#include "ErroServico.h"
#include "Ndireito.h"
#include "TnClientDataSet.h"
#include "TnDMControleUsuario.h"
#include "TnField.h"
#include "VexaControlesTeste.h"
#include "VexaTestEsquema.h"

using namespace VexaControlesTeste;

namespace {

const QVariant NuloData(QMetaType::fromType<QDate>());

class ControleUsuarioTeste : public VexaTest::TesteEsquema {
protected:
    void SetUp() override
    {
        TesteEsquema::SetUp();
        const QStringList usuario{"CODIGOUSUARIO", "NOMEUSUARIO", "ADMINISTRADOR", "ATIVO"};
        Inserir("USUARIO", usuario, {5, "ana", "0", "1"});
        Inserir("USUARIO", usuario, {6, "bia", "0", "1"});
        Inserir("USUARIODIREITO", {"CODIGOUSUARIO", "NOMEACAO"}, {6, "DireitoLctoPat"});
        const QStringList cfg{"CODIGOEMPRESA", "DATAINICIALEXERC", "DATAFINALEXERC", "DATAINICIALLCTOUSU",
                              "DATAFINALLCTOUSU"};
        // Company 1: March to May; 2: from March on; 3: up to May; 4: no window.
        Inserir("CFGEMPRESAPAT", cfg, {1, D(2026, 1, 1), D(2026, 12, 31), D(2026, 3, 1), D(2026, 5, 31)});
        Inserir("CFGEMPRESAPAT", cfg, {2, D(2026, 1, 1), D(2026, 12, 31), D(2026, 3, 1), NuloData});
        Inserir("CFGEMPRESAPAT", cfg, {3, D(2026, 1, 1), D(2026, 12, 31), NuloData, D(2026, 5, 31)});
        Inserir("CFGEMPRESAPAT", cfg, {4, D(2026, 1, 1), D(2026, 12, 31), NuloData, NuloData});
        Inserir("CFGEMPRESACTB", {"CODIGOEMPRESA", "DATAINICIALLCTOUSU", "DATAFINALLCTOUSU"},
                {1, D(2026, 1, 1), D(2026, 1, 31)});
    }
    void TearDown() override
    {
        Ndireito::Logout();
        TesteEsquema::TearDown();
    }
};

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
        {"ana", 1, D(2026, 3, 1), D(2026, 5, 31), true},
        {"ana", 1, D(2026, 2, 28), D(2026, 3, 31), false},
        {"ana", 1, D(2026, 5, 1), D(2026, 6, 1), false},
        {"bia", 1, D(2026, 2, 1), D(2026, 6, 30), true},    // holds DireitoLctoPat
        {"ana", 2, D(2026, 3, 1), D(2030, 1, 1), true},     // only the first bound
        {"ana", 2, D(2026, 2, 1), D(2026, 3, 1), false},
        {"ana", 3, D(2020, 1, 1), D(2026, 5, 31), true},    // only the last bound
        {"ana", 3, D(2026, 5, 1), D(2026, 6, 1), false},
        {"ana", 4, D(2020, 1, 1), D(2030, 1, 1), true},     // no window yet
        {"ana", 9, D(2020, 1, 1), D(2030, 1, 1), true},     // no settings
    };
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
    Ndireito::LoginLocal(QStringLiteral("ana"));
    EXPECT_EQ(ControleUsuario().VerificarLimiteUsuarioLctoPat(1, 0, D(2026, 6, 1), D(2026, 6, 30)), RecusaMarcoMaio);
    // The accounting check has its own window and right.
    EXPECT_TRUE(ControleUsuario().VerificarLimiteUsuarioCtb(1, 1, D(2026, 1, 1), D(2026, 1, 31)).isEmpty());
    EXPECT_FALSE(ControleUsuario().VerificarLimiteUsuarioCtb(1, 1, D(2026, 3, 1), D(2026, 3, 31)).isEmpty());
    Ndireito::Logout();
    Ndireito::LoginLocal(QStringLiteral("bia"));
    EXPECT_FALSE(ControleUsuario().VerificarLimiteUsuarioCtb(1, 1, D(2026, 3, 1), D(2026, 3, 31)).isEmpty());
}

TEST_F(ControleUsuarioTeste, ValidarAcaoComoErroDeCampo)
{
    Ndireito::LoginLocal(QStringLiteral("ana"));
    TnClientDataSet ds;
    ds.FieldDefs()->Add(QStringLiteral("CODIGOEMPRESA"), ftInteger);
    ds.FieldDefs()->Add(QStringLiteral("DATAAQUISICAO"), ftDate);
    ds.CreateDataSet();
    ds.Append();
    ds.FieldByName(QStringLiteral("CODIGOEMPRESA"))->SetAsInteger(1);
    ds.FieldByName(QStringLiteral("DATAAQUISICAO"))->SetAsDate(D(2026, 4, 10));
    ds.Post();
    EXPECT_NO_THROW(ControleUsuario().ValidarAcaoUsuarioPat(ds, QStringLiteral("DATAAQUISICAO")));
    ds.Edit();
    ds.FieldByName(QStringLiteral("DATAAQUISICAO"))->SetAsDate(D(2026, 6, 10));
    ds.Post();
    try {
        ControleUsuario().ValidarAcaoUsuarioPat(ds, QStringLiteral("DATAAQUISICAO"));
        FAIL();
    } catch (const EnField &e) {
        EXPECT_EQ(e.NomeCampo(), QStringLiteral("DATAAQUISICAO"));
        EXPECT_EQ(e.Mensagem(), RecusaMarcoMaio);
    }
}
