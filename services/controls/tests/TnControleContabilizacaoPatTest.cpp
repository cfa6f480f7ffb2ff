#include "ErroServico.h"
#include "TnControleContabilizacaoPat.h"
#include "TnDMConexao.h"
#include "VexaControlesTeste.h"
#include "VexaTestEsquema.h"

using namespace VexaControlesTeste;

namespace {

using TPeriodo = TnControleContabilizacaoPat::TPeriodo;

class ContabilizacaoPatTeste : public VexaTest::TesteEsquema {
protected:
    void SetUp() override
    {
        TesteEsquema::SetUp();
        // Branch 1: January to March; branch 2: May. Another company has December.
        Periodo(1, 1, D(2026, 1, 1), D(2026, 3, 31));
        Periodo(1, 2, D(2026, 5, 1), D(2026, 5, 31));
        Periodo(9, 1, D(2026, 12, 1), D(2026, 12, 31));
        ControleContabilizacaoPat().SetCodigoEmpresa(1);
    }
    static void Periodo(int empresa, int estab, const QDate &inicio, const QDate &fim)
    {
        Inserir("PATPERIODOCONTABILIZADO",
                {"CODIGOEMPRESA", "CODIGOESTAB", "DATAINICIAL", "DATAFINAL", "CODIGOUSUARIO", "DATAHORAUSUARIO"},
                {empresa, estab, inicio, fim, 7, QDateTime(D(2026, 4, 2), QTime(10, 0))});
    }
    static QString Texto(const QList<TPeriodo> &periodos)
    {
        QStringList partes;
        for (const TPeriodo &p : periodos)
            partes << QStringLiteral("%1:%2..%3")
                          .arg(p.CodigoEstab)
                          .arg(p.DataInicial.toString(Qt::ISODate), p.DataFinal.toString(Qt::ISODate));
        return partes.join(QLatin1Char(' '));
    }
};

} // namespace

TEST_F(ContabilizacaoPatTeste, Perguntas)
{
    const TnControleContabilizacaoPat &c = ControleContabilizacaoPat();
    const struct {
        int Estab;
        QDate Data;
        bool Apos, Contabilizado;
    } casos[] = {
        {1, D(2026, 2, 15), true, true},    // inside the period counts as "after"
        {1, D(2026, 3, 31), true, true},    // last day
        {1, D(2026, 4, 1), false, false},
        {1, D(2025, 12, 31), true, false},
        {2, D(2026, 2, 15), true, false},   // May lies after
        {2, D(2026, 6, 1), false, false},
        {0, D(2026, 5, 10), true, true},    // branch 0: every branch
        {0, D(2026, 4, 10), true, false},
        {0, D(2026, 6, 1), false, false},
        {3, D(2026, 1, 1), false, false},   // a branch without periods
        {1, QDate(), true, false},          // no date: any period
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(k.Estab).arg(k.Data.toString(Qt::ISODate)).toStdString());
        EXPECT_EQ(c.PossuiContabilizacaoAposData(k.Estab, k.Data), k.Apos);
        EXPECT_EQ(c.PeriodoContabilizado(k.Estab, k.Data), k.Contabilizado);
    }
    EXPECT_EQ(c.DataUltimaContabilizacao(1), D(2026, 3, 31));
    EXPECT_EQ(c.DataUltimaContabilizacao(0), D(2026, 5, 31));
    EXPECT_FALSE(c.DataUltimaContabilizacao(3).isValid());
}

TEST_F(ContabilizacaoPatTeste, InserirSubstituiOsPeriodosSobrepostos)
{
    Conexao().SetCodigoUsuario(3);
    TnControleContabilizacaoPat &c = ControleContabilizacaoPat();
    c.InserirContabilizacaoPeriodo(1, D(2026, 3, 1), D(2026, 4, 30));
    EXPECT_EQ(Texto(c.Periodos()), QStringLiteral("1:2026-03-01..2026-04-30 2:2026-05-01..2026-05-31"));
    const TResultadoSQL r = Nutildb::ConsultarSQL(
        QStringLiteral("SELECT CODIGOUSUARIO, DATAHORAUSUARIO FROM PATPERIODOCONTABILIZADO WHERE CODIGOEMPRESA = 1 "
                       "AND CODIGOESTAB = 1"));
    ASSERT_EQ(r.Linhas.size(), 1);
    EXPECT_EQ(r.Linhas.at(0).at(0).toInt(), 3);
    EXPECT_TRUE(r.Linhas.at(0).at(1).toDateTime().isValid());

    c.InserirContabilizacaoPeriodo(0, D(2026, 4, 1), D(2026, 5, 15));   // branch 0 replaces over every branch
    EXPECT_EQ(Texto(c.Periodos()), QStringLiteral("0:2026-04-01..2026-05-15"));
    EXPECT_TRUE(c.PeriodoContabilizado(2, D(2026, 4, 20)));
    EXPECT_THROW(c.InserirContabilizacaoPeriodo(1, D(2026, 5, 1), D(2026, 4, 1)), ErroServico);
    EXPECT_THROW(c.InserirContabilizacaoPeriodo(1, QDate(), D(2026, 4, 1)), ErroServico);
}

TEST_F(ContabilizacaoPatTeste, ExcluirApagaAparaEDivide)
{
    const struct {
        int Estab;
        QDate Inicio, Fim;
        const char *Resta;
    } casos[] = {
        {1, D(2026, 2, 1), D(2026, 2, 28), "1:2026-01-01..2026-01-31 1:2026-03-01..2026-03-31 2:2026-05-01..2026-05-31"},
        {1, D(2026, 3, 1), D(2026, 6, 30), "1:2026-01-01..2026-02-28 2:2026-05-01..2026-05-31"},
        {1, D(2025, 12, 1), D(2026, 1, 31), "1:2026-02-01..2026-03-31 2:2026-05-01..2026-05-31"},
        {0, D(2026, 3, 15), QDate(), "1:2026-01-01..2026-03-14"},
        {2, QDate(), QDate(), "1:2026-01-01..2026-03-31"},
        {1, D(2026, 4, 1), D(2026, 4, 30), "1:2026-01-01..2026-03-31 2:2026-05-01..2026-05-31"},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.Resta);
        Conexao().StartTransaction(1);
        ControleContabilizacaoPat().ExcluirContabilizacoesPeriodo(k.Estab, k.Inicio, k.Fim);
        EXPECT_EQ(Texto(ControleContabilizacaoPat().Periodos()), QString::fromLatin1(k.Resta));
        Conexao().RollBack(1);
    }
    // Trimmed rows keep their user.
    ControleContabilizacaoPat().ExcluirContabilizacoesPeriodo(1, D(2026, 2, 1), D(2026, 2, 28));
    EXPECT_EQ(Nutildb::ConsultarSQL(QStringLiteral("SELECT COUNT(*) FROM PATPERIODOCONTABILIZADO WHERE CODIGOUSUARIO = 7"))
                  .Linhas.at(0)
                  .at(0)
                  .toInt(),
              4);
}

TEST_F(ContabilizacaoPatTeste, TrabalhoDentroDaTransacaoDoChamador)
{
    TnControleContabilizacaoPat &c = ControleContabilizacaoPat();
    Conexao().StartTransaction(1);
    c.InserirContabilizacaoPeriodo(1, D(2026, 4, 1), D(2026, 4, 30));
    EXPECT_TRUE(c.PeriodoContabilizado(1, D(2026, 4, 10)));
    Conexao().RollBack(1);
    EXPECT_FALSE(c.PeriodoContabilizado(1, D(2026, 4, 10)));
    EXPECT_EQ(Conexao().NivelTransacao(), 0);

    int chamadas = 0;
    TnControleContabilizacaoPat::SetAoInserirContabilizacao([&](int empresa, const QDate &fim) {
        ++chamadas;
        EXPECT_EQ(empresa, 1);
        EXPECT_EQ(fim, D(2026, 4, 30));
        throw ErroServico(QStringLiteral("falhou"));
    });
    EXPECT_THROW(c.InserirContabilizacaoPeriodo(1, D(2026, 4, 1), D(2026, 4, 30)), ErroServico);
    TnControleContabilizacaoPat::SetAoInserirContabilizacao(nullptr);
    EXPECT_EQ(chamadas, 1);
    EXPECT_FALSE(c.PeriodoContabilizado(1, D(2026, 4, 10)));
}
