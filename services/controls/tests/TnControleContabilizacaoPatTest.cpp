/*
 * Tests TnControleContabilizacaoPat over PATPERIODOCONTABILIZADO, where company 1 has branch 1
 * from January to March 2026 and branch 2 in May. Company 9's December row checks that other
 * companies are ignored. SetUp points the shared instance at company 1. The tests cover the
 * queries, insertion that replaces overlapping periods, and deletion that removes, trims or splits
 * periods. They also check that writes join the caller's transaction and are undone when the
 * insert hook throws.
 */
#include "ErroServico.h"
#include "TnControleContabilizacaoPat.h"
#include "TnDMConexao.h"
#include "VexaTestKit.h"
#include "VexaTestEsquema.h"

using namespace VexaTest;

namespace {

using TPeriodo = TnControleContabilizacaoPat::TPeriodo;

class ContabilizacaoPatTeste : public VexaTest::TesteEsquema {
protected:
    void SetUp() override
    {
        TesteEsquema::SetUp();
        // Branch 1: January to March; branch 2: May. Another company has December.
        Periodo(1, 1, D(1, 1, 2026), D(31, 3, 2026));
        Periodo(1, 2, D(1, 5, 2026), D(31, 5, 2026));
        Periodo(9, 1, D(1, 12, 2026), D(31, 12, 2026));
        ControleContabilizacaoPat().SetCodigoEmpresa(1);
    }
    // User 7 is fixed so the deletion test can count the rows that keep it.
    static void Periodo(int empresa, int estab, const QDate &inicio, const QDate &fim)
    {
        Inserir("PATPERIODOCONTABILIZADO",
                {"CODIGOEMPRESA", "CODIGOESTAB", "DATAINICIAL", "DATAFINAL", "CODIGOUSUARIO", "DATAHORAUSUARIO"},
                {{empresa, estab, inicio, fim, 7, DH(2, 4, 2026, 10, 0)}});
    }
    // Formats each period as "branch:start..end", for example "1:2026-01-01..2026-03-31".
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
    // Apos is true when some period ends on or after the date. Contabilizado is true when a period
    // contains the date. Branch 0 looks across every branch, and an invalid date gives Apos true
    // whenever any period exists.
    const struct {
        int Estab;
        QDate Data;
        bool Apos, Contabilizado;
    } casos[] = {
        {1, D(15, 2, 2026), true, true},    // inside the period counts as "after"
        {1, D(31, 3, 2026), true, true},    // last day
        {1, D(1, 4, 2026), false, false},
        {1, D(31, 12, 2025), true, false},
        {2, D(15, 2, 2026), true, false},   // May lies after
        {2, D(1, 6, 2026), false, false},
        {0, D(10, 5, 2026), true, true},    // branch 0: every branch
        {0, D(10, 4, 2026), true, false},
        {0, D(1, 6, 2026), false, false},
        {3, D(1, 1, 2026), false, false},   // a branch without periods
        {1, QDate(), true, false},          // no date: any period
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(k.Estab).arg(k.Data.toString(Qt::ISODate)).toStdString());
        EXPECT_EQ(c.PossuiContabilizacaoAposData(k.Estab, k.Data), k.Apos);
        EXPECT_EQ(c.PeriodoContabilizado(k.Estab, k.Data), k.Contabilizado);
    }
    // The latest end date per branch. Branch 0 takes the latest of all branches, and a branch
    // without periods gives an invalid date.
    EXPECT_EQ(c.DataUltimaContabilizacao(1), D(31, 3, 2026));
    EXPECT_EQ(c.DataUltimaContabilizacao(0), D(31, 5, 2026));
    EXPECT_FALSE(c.DataUltimaContabilizacao(3).isValid());
}

TEST_F(ContabilizacaoPatTeste, InserirSubstituiOsPeriodosSobrepostos)
{
    // The inserted row must record user 3. The query later expects "3|1", meaning user 3 with a
    // timestamp filled.
    Conexao().SetCodigoUsuario(3);
    TnControleContabilizacaoPat &c = ControleContabilizacaoPat();
    // The overlapping January–March row is replaced outright, not trimmed, so January and February
    // are no longer counted. Branch 2's May row stays.
    c.InserirContabilizacaoPeriodo(1, D(1, 3, 2026), D(30, 4, 2026));
    EXPECT_EQ(Texto(c.Periodos()), QStringLiteral("1:2026-03-01..2026-04-30 2:2026-05-01..2026-05-31"));
    EXPECT_EQ(Linhas("SELECT CODIGOUSUARIO, DATAHORAUSUARIO IS NOT NULL FROM PATPERIODOCONTABILIZADO "
                     "WHERE CODIGOEMPRESA = 1 AND CODIGOESTAB = 1"),
              "3|1");

    // Inserting on branch 0 removes the overlapping rows of every branch. Its row then covers
    // branch 2 too, so 20 April counts for branch 2.
    c.InserirContabilizacaoPeriodo(0, D(1, 4, 2026), D(15, 5, 2026));   // branch 0 replaces over every branch
    EXPECT_EQ(Texto(c.Periodos()), QStringLiteral("0:2026-04-01..2026-05-15"));
    EXPECT_TRUE(c.PeriodoContabilizado(2, D(20, 4, 2026)));
    // A reversed range or a missing start is refused with ErroServico.
    EXPECT_THROW(c.InserirContabilizacaoPeriodo(1, D(1, 5, 2026), D(1, 4, 2026)), ErroServico);
    EXPECT_THROW(c.InserirContabilizacaoPeriodo(1, QDate(), D(1, 4, 2026)), ErroServico);
}

TEST_F(ContabilizacaoPatTeste, ExcluirApagaAparaEDivide)
{
    // Removing February splits January–March in two. March to June trims the end to 28 February,
    // and December to January trims the start to 1 February. Branch 0 from 15 March with an open
    // end trims branch 1 and removes May. Branch 2 with no dates removes all of branch 2, and
    // April touches nothing.
    const struct {
        int Estab;
        QDate Inicio, Fim;
        const char *Resta;
    } casos[] = {
        {1, D(1, 2, 2026), D(28, 2, 2026), "1:2026-01-01..2026-01-31 1:2026-03-01..2026-03-31 2:2026-05-01..2026-05-31"},
        {1, D(1, 3, 2026), D(30, 6, 2026), "1:2026-01-01..2026-02-28 2:2026-05-01..2026-05-31"},
        {1, D(1, 12, 2025), D(31, 1, 2026), "1:2026-02-01..2026-03-31 2:2026-05-01..2026-05-31"},
        {0, D(15, 3, 2026), QDate(), "1:2026-01-01..2026-03-14"},
        {2, QDate(), QDate(), "1:2026-01-01..2026-03-31"},
        {1, D(1, 4, 2026), D(30, 4, 2026), "1:2026-01-01..2026-03-31 2:2026-05-01..2026-05-31"},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.Resta);
        Conexao().StartTransaction(1);
        ControleContabilizacaoPat().ExcluirContabilizacoesPeriodo(k.Estab, k.Inicio, k.Fim);
        EXPECT_EQ(Texto(ControleContabilizacaoPat().Periodos()), QString::fromLatin1(k.Resta));
        Conexao().RollBack(1);
    }
    // Trimmed rows keep their user.
    ControleContabilizacaoPat().ExcluirContabilizacoesPeriodo(1, D(1, 2, 2026), D(28, 2, 2026));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM PATPERIODOCONTABILIZADO WHERE CODIGOUSUARIO = 7").toInt(), 4);
}

TEST_F(ContabilizacaoPatTeste, TrabalhoDentroDaTransacaoDoChamador)
{
    TnControleContabilizacaoPat &c = ControleContabilizacaoPat();
    // The insert is visible inside the caller's transaction and gone after its rollback, and the
    // level returns to 0, showing the service does not commit on its own.
    Conexao().StartTransaction(1);
    c.InserirContabilizacaoPeriodo(1, D(1, 4, 2026), D(30, 4, 2026));
    EXPECT_TRUE(c.PeriodoContabilizado(1, D(10, 4, 2026)));
    Conexao().RollBack(1);
    EXPECT_FALSE(c.PeriodoContabilizado(1, D(10, 4, 2026)));
    EXPECT_EQ(Conexao().NivelTransacao(), 0);

    int chamadas = 0;
    // The hook receives the company and the end date. Because it throws, the insert fails and no
    // period is left behind. It is cleared afterwards so it cannot reach other tests.
    TnControleContabilizacaoPat::SetAoInserirContabilizacao([&](int empresa, const QDate &fim) {
        ++chamadas;
        EXPECT_EQ(empresa, 1);
        EXPECT_EQ(fim, D(30, 4, 2026));
        throw ErroServico(QStringLiteral("falhou"));
    });
    EXPECT_THROW(c.InserirContabilizacaoPeriodo(1, D(1, 4, 2026), D(30, 4, 2026)), ErroServico);
    TnControleContabilizacaoPat::SetAoInserirContabilizacao(nullptr);
    EXPECT_EQ(chamadas, 1);
    EXPECT_FALSE(c.PeriodoContabilizado(1, D(10, 4, 2026)));
}
