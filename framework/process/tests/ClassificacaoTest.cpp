#include "EnErro.h"
#include "Kxsfuncoes_u.h"
#include "Ncatalogo.h"
#include "Nutildb.h"
#include "TnClassification.h"
#include "VexaTestBanco.h"
#include "VexaTestKit.h"

#include <gtest/gtest.h>

namespace {

TEST(Classificacao, MascarasEFormatacao)
{
    struct Mascara {
        const char *Texto;
        bool Valida;
    };
    for (const Mascara &m : {Mascara{"9.99.999", true}, Mascara{"99.99", true}, Mascara{"9", true},
                             Mascara{"", false}, Mascara{"9..9", false}, Mascara{"9.", false}, Mascara{".9", false},
                             Mascara{"9.a9", false}, Mascara{"9,99", false}}) {
        SCOPED_TRACE(m.Texto);
        EXPECT_EQ(Kxsfuncoes_u::ValidarMascaraPlanoContas(QString::fromUtf8(m.Texto)), m.Valida);
    }

    struct Caso {
        const char *Mascara;
        const char *Texto;
        const char *Esperado;
    };
    const Caso formatos[] = {
        {"9.99.999", "1.1.3", "1.01.003"},
        {"9.99.999", "101003", "1.01.003"},
        {"9.99.999", "1", "1"},
        {"9.99.999", "1.01.003", "1.01.003"},
        // A new mask keeps every level's value (restructuring a chart).
        {"9.999.9999", "1.01.003", "1.001.0003"},
        // Nothing is lost: levels beyond the mask or too long stay as typed.
        {"9.99", "1.01.5", "1.01.5"},
        {"9.99", "1.123", "1.123"},
        {"9.99", "10123", "1.01.23"},
        {"", "1.1", "1.1"},
    };
    for (const Caso &c : formatos) {
        SCOPED_TRACE(std::string(c.Mascara) + " " + c.Texto);
        EXPECT_EQ(Kxsfuncoes_u::FormatarClassificacao(QString::fromUtf8(c.Mascara), QString::fromUtf8(c.Texto)),
                  QString::fromUtf8(c.Esperado));
    }

    EXPECT_EQ(Kxsfuncoes_u::RetirarUltimoNivelClassificacao(QStringLiteral("1.01.003")), QStringLiteral("1.01"));
    EXPECT_EQ(Kxsfuncoes_u::RetirarUltimoNivelClassificacao(QStringLiteral("1")), QString());
    EXPECT_EQ(Kxsfuncoes_u::QtdNiveis(QStringLiteral("1.01.003")), 3);
    EXPECT_EQ(Kxsfuncoes_u::QtdNiveis(QString()), 0);
}

TEST(Classificacao, DigitacaoSegueAMascara)
{
    // Keys: 49 digit "1", 190 period, 188 comma; the text is the editor's after
    // the key went in.
    struct Caso {
        int Tecla;
        const char *Texto;
        const char *Esperado;
    };
    const Caso casos[] = {
        {49, "1", "1."},             // a full level opens the next one
        {49, "1.0", "1.0"},
        {49, "1.01", "1.01."},
        {49, "1.01.003", "1.01.003"},  // the last level of the mask
        {190, "1.5.", "1.05."},      // a separator pads the level it closes
        {188, "1.5,", "1.05."},      // comma is a separator
        {190, "1.01..", "1.01."},    // no empty level
        {49, "12", "1.2"},           // digits beyond a level's width move on
        {49, "1.012", "1.01.2"},
        {190, ".", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.Texto);
        EXPECT_EQ(Kxsfuncoes_u::ControlarDigitoClassificacao(c.Tecla, QString::fromUtf8(c.Texto),
                                                             QStringLiteral("9.99.999")),
                  QString::fromUtf8(c.Esperado));
    }
}

// A chart of locations per company, as the module keeps one.
void TabelaPlano(Nesquema::TCatalogo &c)
{
    using namespace Ncatalogo::Tipos;
    Ncatalogo::Tab(c, "LOCALFISICO")
        .C("CODIGOEMPRESA", si, NN)
        .C("CODIGOLOCALFISICO", bi, NN)
        .C("TIPOLOCALFISICO", si, NN)
        .C("CLASSIFLOCALFISICO", vc(30), NN)
        .C("DESCRLOCALFISICO", vc(50), NN)
        .Pk({"CODIGOEMPRESA", "CODIGOLOCALFISICO"});
}
VEXA_CATALOGO(TestePlano, TabelaPlano);

class Plano : public VexaTest::TesteCatalogo {
protected:
    void SetUp() override
    {
        VexaTest::TesteCatalogo::SetUp();
        Nutildb::ExecutarSQLDireto(QStringLiteral(
            "INSERT INTO LOCALFISICO (CODIGOEMPRESA, CODIGOLOCALFISICO, TIPOLOCALFISICO, CLASSIFLOCALFISICO, "
            "DESCRLOCALFISICO) VALUES (1, 10, 1, '1', 'Matriz'), (1, 11, 1, '1.01', 'Prédio'), "
            "(1, 12, 2, '1.01.001', 'Sala'), (1, 13, 2, '1.02', 'Pátio'), (2, 20, 1, '1', 'Outra')"));
        c.Classificacao = QStringLiteral("ClassifLocalFisico");
        c.TipoConta = QStringLiteral("TipoLocalFisico");
        c.ChaveEstrangeira = QStringLiteral("CodigoEmpresa");
        c.ChaveLocal = QStringLiteral("CodigoLocalFisico");
        c.NomeTabela = QStringLiteral("LocalFisico");
        Kxsfuncoes_u::ConfigurarMsgClassification(&c);
        c.SetAtivar(true);
    }
    // The refusal's message; empty when accepted.
    template <class F> static QString Recusa(F f)
    {
        return VexaTest::ErroDe(f).Mensagem;
    }
    TnClassification c;
};

TEST_F(Plano, InclusaoAlteracaoEExclusaoConferidasNoPlano)
{
    struct Caso {
        const char *Classificacao;
        int Tipo;   // 0 synthetic, 1 analytic
        const char *Recusa;
    };
    const Caso inclusoes[] = {
        {"1.01.002", 1, ""},
        {"1.01.001", 1, "Conta existente!"},
        {"1.01", 1, "Classificação já existe para conta título!"},
        {"1.03.001", 1, "Falta conta título nivel anterior!"},
        {"1.02.001", 1, "Falta conta título!"},
        {"2", 1, "Contas c/ 1 nível devem ser Título!"},
        {"2", 0, ""},
    };
    for (const Caso &i : inclusoes) {
        SCOPED_TRACE(i.Classificacao);
        EXPECT_EQ(Recusa([&] { c.CheckInsert(QString::fromUtf8(i.Classificacao), i.Tipo, {1}); }),
                  QString::fromUtf8(i.Recusa));
    }
    // Another company has its own chart.
    EXPECT_EQ(Recusa([&] { c.CheckInsert(QStringLiteral("1.01"), 0, {2}); }), QString());

    // Changes: a row with subordinates keeps its place and kind; the row itself
    // does not count as a duplicate.
    EXPECT_EQ(Recusa([&] { c.CheckUpdate(QStringLiteral("1.01"), 1, {1, 11}); }),
              QStringLiteral("Conta com subordinadas no plano!"));
    EXPECT_EQ(Recusa([&] { c.CheckUpdate(QStringLiteral("1.03"), 0, {1, 11}); }),
              QStringLiteral("Conta com subordinadas no plano!"));
    EXPECT_EQ(Recusa([&] { c.CheckUpdate(QStringLiteral("1.01.001"), 1, {1, 12}); }), QString());
    EXPECT_EQ(Recusa([&] { c.CheckUpdate(QStringLiteral("1.02"), 0, {1, 13}); }), QString());
    EXPECT_EQ(Recusa([&] { c.CheckUpdate(QStringLiteral("1.02"), 0, {1, 99}); }), QStringLiteral("Conta não encontrada!"));

    EXPECT_EQ(Recusa([&] { c.CheckDelete({1, 11}); }), QStringLiteral("Conta com subordinadas no plano!"));
    EXPECT_EQ(Recusa([&] { c.CheckDelete({1, 12}); }), QString());
    EXPECT_EQ(Recusa([&] { c.CheckDelete({1, 99}); }), QStringLiteral("Conta não encontrada!"));
}

TEST_F(Plano, CopiaAcompanhaAsGravacoes)
{
    // A saved row is seen at once, without reading the table again.
    c.Adicionar(1, QStringLiteral("1.03"), 14, 1);
    EXPECT_EQ(Recusa([&] { c.CheckInsert(QStringLiteral("1.03.001"), 1, {1}); }), QString());
    // Deleting the only subordinate frees its title.
    c.SincroDeletar({1, 12});
    EXPECT_EQ(Recusa([&] { c.CheckDelete({1, 11}); }), QString());
    // Refresh reads the table again (where 1.01.001 still exists).
    c.Refresh();
    EXPECT_EQ(Recusa([&] { c.CheckDelete({1, 11}); }), QStringLiteral("Conta com subordinadas no plano!"));
    // Switched off, nothing is checked.
    c.SetAtivar(false);
    EXPECT_EQ(Recusa([&] { c.CheckInsert(QStringLiteral("9.99.999"), 1, {1}); }), QString());
}

} // namespace
