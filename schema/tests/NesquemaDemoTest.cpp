// The demo data loads on both engines and is consistent: every code it uses
// exists where it points, allocations add up to their assets and items, and
// generators continue after its keys.

#include "EnErro.h"
#include "NesquemaDemo.h"
#include "Nutildb.h"
#include "VexaTestEsquema.h"

#include <gtest/gtest.h>

namespace {

// Demo only renames the fixture. Every TEST_F here gets whatever TesteEsquemaDemo sets up,
// including the Conexao() used in the last test.
class Demo : public VexaTest::TesteEsquemaDemo {};

// Reads the first column of the first row as an integer. Each statement passed here returns
// exactly one row (COUNT or MAX). MAX over an empty table yields a single null, which reads as 0.
qint64 Valor(const QString &sql)
{
    // at(0) assumes the result has at least one row and one column.
    return Nutildb::ConsultarSQL(sql).Linhas.at(0).at(0).toLongLong();
}

} // namespace

// Each line: rows of a table whose reference finds nothing (must be none).
TEST_F(Demo, TodaReferenciaEncontraSeuDestino)
{
    // Pairs a readable description with a query that counts broken rows.
    struct Caso { const char *descricao; const char *sql; };
    // Each query counts child rows whose NOT EXISTS finds no parent. Several also require the
    // parent to have a given type or flag, not just to exist. An optional key such as
    // CHAVELCTOFISENT is checked only when it is set. The group-detail case joins through PATBEM,
    // so a detail counts as valid only when it belongs to the asset's own group.
    const Caso casos[] = {
        {"estabelecimento sem empresa", "SELECT COUNT(*) FROM ESTAB E WHERE NOT EXISTS (SELECT 1 FROM EMPRESA X WHERE X.CODIGOEMPRESA = E.CODIGOEMPRESA)"},
        {"configuração sem empresa", "SELECT COUNT(*) FROM CFGEMPRESAPAT E WHERE NOT EXISTS (SELECT 1 FROM EMPRESA X WHERE X.CODIGOEMPRESA = E.CODIGOEMPRESA)"},
        {"bem sem grupo analítico", "SELECT COUNT(*) FROM PATBEM B WHERE NOT EXISTS (SELECT 1 FROM PATGRUPO G WHERE G.CODIGOGRUPO = B.CODIGOGRUPO AND G.TIPO = 2)"},
        {"bem sem lançamento fiscal", "SELECT COUNT(*) FROM PATBEM B WHERE B.CHAVELCTOFISENT IS NOT NULL AND NOT EXISTS (SELECT 1 FROM LCTOFISENT F WHERE F.CODIGOEMPRESA = B.CODIGOEMPRESA AND F.CHAVELCTOFISENT = B.CHAVELCTOFISENT)"},
        {"bem sem configuração fiscal", "SELECT COUNT(*) FROM PATBEM B WHERE NOT EXISTS (SELECT 1 FROM PATCFGBEM C WHERE C.CODIGOBEM = B.CODIGOBEM AND C.TIPODEPRECIACAO = 1)"},
        // The posting type the books call for (the configuration form sets it so): a normal asset has one book.
        {"bem normal com livros fiscal e societário", "SELECT COUNT(*) FROM PATBEM B WHERE B.TIPOLANCAMENTOCONTABIL = 1 AND EXISTS (SELECT 1 FROM PATCFGBEM C WHERE C.CODIGOBEM = B.CODIGOBEM AND C.TIPODEPRECIACAO = 1) AND EXISTS (SELECT 1 FROM PATCFGBEM C WHERE C.CODIGOBEM = B.CODIGOBEM AND C.TIPODEPRECIACAO <> 1)"},
        {"bem sem alocação", "SELECT COUNT(*) FROM PATBEM B WHERE NOT EXISTS (SELECT 1 FROM PATBEMCONTACONTABIL A WHERE A.CODIGOBEM = B.CODIGOBEM)"},
        {"alocação sem estabelecimento", "SELECT COUNT(*) FROM PATBEMCONTACONTABIL A WHERE NOT EXISTS (SELECT 1 FROM ESTAB X WHERE X.CODIGOEMPRESA = A.CODIGOEMPRESA AND X.CODIGOESTAB = A.CODIGOESTAB)"},
        {"alocação sem conta analítica do imobilizado", "SELECT COUNT(*) FROM PATBEMCONTACONTABIL A WHERE NOT EXISTS (SELECT 1 FROM PLANOESPEC X WHERE X.CODIGOEMPRESA = A.CODIGOEMPRESA AND X.CONTACTB = A.CONTACTB AND X.TIPOCONTA = 2 AND X.CONTAIMOB = '1')"},
        {"alocação sem centro de custo analítico", "SELECT COUNT(*) FROM PATBEMCONTACONTABIL A WHERE NOT EXISTS (SELECT 1 FROM CENTROCUSTO X WHERE X.CODIGOEMPRESA = A.CODIGOEMPRESA AND X.CODIGOCENTROCUSTO = A.CODIGOCENTROCUSTO AND X.TIPOCENTROCUSTO = 2)"},
        // Save the meeting table (asset 9), which stands in a synthetic location for the data audit to find.
        {"alocação sem local analítico", "SELECT COUNT(*) FROM PATBEMCONTACONTABIL A WHERE NOT EXISTS (SELECT 1 FROM LOCALFISICO X WHERE X.CODIGOEMPRESA = A.CODIGOEMPRESA AND X.CODIGOLOCALFISICO = A.CODIGOLOCALFISICO AND X.TIPOLOCALFISICO = 2) AND NOT (A.CODIGOBEM = 9 AND A.CODIGOLOCALFISICO = 2)"},
        {"configuração sem conta de encargo", "SELECT COUNT(*) FROM PATCFGBEM C WHERE NOT EXISTS (SELECT 1 FROM PLANOESPEC X WHERE X.CODIGOEMPRESA = C.CODIGOEMPRESA AND X.CONTACTB = C.CONTACTBENCARGO AND X.TIPOCONTA = 2)"},
        {"vínculo sem documento", "SELECT COUNT(*) FROM PATBEMDOCUMENTOFISCALCOMP V WHERE V.NUMERONF IS NULL"},
        {"documento sem pessoa", "SELECT COUNT(*) FROM LCTODOCUMENTOFISCAL D WHERE NOT EXISTS (SELECT 1 FROM PESSOA X WHERE X.CODIGOPESSOA = D.CODIGOPESSOA)"},
        {"documento sem modelo", "SELECT COUNT(*) FROM LCTODOCUMENTOFISCAL D WHERE NOT EXISTS (SELECT 1 FROM MODELOSPED X WHERE X.CDMODELO = D.CDMODELO)"},
        {"produto de entrada inexistente", "SELECT COUNT(*) FROM LCTOFISENTPRODUTO P WHERE NOT EXISTS (SELECT 1 FROM PRODUTO X WHERE X.CODIGOEMPRESA = P.CODIGOEMPRESA AND X.CODIGOPRODUTO = P.CODIGOPRODUTO)"},
        {"detalhe de grupo inexistente", "SELECT COUNT(*) FROM PATBEMGRUPODETALHE D WHERE NOT EXISTS (SELECT 1 FROM PATGRUPODETALHE X JOIN PATBEM B ON B.CODIGOGRUPO = X.CODIGOGRUPO WHERE X.CODIGODETALHE = D.CODIGODETALHE AND B.CODIGOBEM = D.CODIGOBEM)"},
        {"item sem cabeçalho", "SELECT COUNT(*) FROM PATRIMONIOOBJCTB I WHERE NOT EXISTS (SELECT 1 FROM PATRIMONIOOBJ X WHERE X.CODIGOEMPRESA = I.CODIGOEMPRESA AND X.CODIGOPATRIMONIOOBJ = I.CODIGOPATRIMONIOOBJ)"},
        {"item sem conta do imobilizado", "SELECT COUNT(*) FROM PATRIMONIOOBJCTB I WHERE NOT EXISTS (SELECT 1 FROM PLANOESPEC X WHERE X.CODIGOEMPRESA = I.CODIGOEMPRESA AND X.CONTACTB = I.CONTACTB AND X.CONTAIMOB = '1')"},
        {"item sem estabelecimento", "SELECT COUNT(*) FROM PATRIMONIOOBJCTB I WHERE NOT EXISTS (SELECT 1 FROM ESTAB X WHERE X.CODIGOEMPRESA = I.CODIGOEMPRESA AND X.CODIGOESTAB = I.CODIGOESTAB)"},
        {"item sem centro de custo analítico", "SELECT COUNT(*) FROM PATRIMONIOOBJCCUSTO A WHERE NOT EXISTS (SELECT 1 FROM CENTROCUSTO X WHERE X.CODIGOEMPRESA = A.CODIGOEMPRESA AND X.CODIGOCENTROCUSTO = A.CODIGOCENTROCUSTO AND X.TIPOCENTROCUSTO = 2)"},
        {"item sem local analítico", "SELECT COUNT(*) FROM PATRIMONIOOBJLFISICO A WHERE NOT EXISTS (SELECT 1 FROM LOCALFISICO X WHERE X.CODIGOEMPRESA = A.CODIGOEMPRESA AND X.CODIGOLOCALFISICO = A.CODIGOLOCALFISICO AND X.TIPOLOCALFISICO = 2)"},
    };
    // Each count must be zero; on failure the description names the relation that was broken.
    for (const Caso &c : casos)
        EXPECT_EQ(Valor(QString::fromUtf8(c.sql)), 0) << c.descricao;

    // What the demo promises to hold.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM ESTAB WHERE CODIGOEMPRESA = 1")), 2);
    // At least 20 assets, so listings and audits have more than a handful of rows to work on.
    EXPECT_GE(Valor(QStringLiteral("SELECT COUNT(*) FROM PATBEM")), 20);
    // At least one asset with a nonzero addition, so the number/addition pairs are not all /0.
    EXPECT_GT(Valor(QStringLiteral("SELECT COUNT(*) FROM PATBEM WHERE ADICAO > 0")), 0);
    // At least one configuration with TIPODEPRECIACAO 2, so books other than the one selected by
    // type 1 are present.
    EXPECT_GT(Valor(QStringLiteral("SELECT COUNT(*) FROM PATCFGBEM WHERE TIPODEPRECIACAO = 2")), 0);
    // At least one item row, so the item allocation sums below run over real data.
    EXPECT_GT(Valor(QStringLiteral("SELECT COUNT(*) FROM PATRIMONIOOBJCTB")), 0);
}

// The controls have something to answer on the demo company: a user posting
// window, a posted period of the head office and a calculated period of the items.
TEST_F(Demo, JanelaDoUsuarioEPeriodosContabilizadoEApurado)
{
    // Exactly one configuration row for company 1 with the user posting window from 2019-01-01 to
    // 2026-12-31.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM CFGEMPRESAPAT WHERE CODIGOEMPRESA = 1 AND "
                                   "DATAINICIALLCTOUSU = '2019-01-01' AND DATAFINALLCTOUSU = '2026-12-31'")),
              1);
    // Exactly one posted period, December 2018 of establishment 1, which lies before the user
    // window opens.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM PATPERIODOCONTABILIZADO WHERE CODIGOEMPRESA = 1 AND "
                                   "CODIGOESTAB = 1 AND DATAINICIAL = '2018-12-01' AND DATAFINAL = '2018-12-31'")),
              1);
    // Nothing posted from 2019 on: the charges of every demo asset can be calculated.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM PATPERIODOCONTABILIZADO WHERE DATAFINAL >= '2019-01-01'")), 0);
    // Exactly one calculated period for the items, January 2026, which lies inside the user
    // window.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM PERIODOAPURADOPAT WHERE CODIGOEMPRESA = 1 AND "
                                   "DATAINICIAL = '2026-01-01' AND DATAFINAL = '2026-01-31'")),
              1);
}

// Quantities and values of the allocations add up to their asset or item, to the cent.
TEST_F(Demo, AlocacoesSomamOBemEOItem)
{
    // The allocations in force: a transferred allocation is closed and keeps its value.
    EXPECT_EQ(Valor(QStringLiteral(
                  "SELECT COUNT(*) FROM PATBEM B WHERE ABS(B.VALOR - (SELECT SUM(A.VALOR) FROM PATBEMCONTACONTABIL A "
                  "WHERE A.CODIGOBEM = B.CODIGOBEM AND A.DATAFINAL IS NULL)) > 0.001 OR ABS(B.QUANTIDADE - (SELECT "
                  "SUM(A.QUANTIDADE) FROM PATBEMCONTACONTABIL A WHERE A.CODIGOBEM = B.CODIGOBEM AND A.DATAFINAL IS "
                  "NULL)) > 0.001")),
              0);
    // The allocation in force: the rows of the item's latest date.
    for (const char *tabela : {"PATRIMONIOOBJCCUSTO", "PATRIMONIOOBJLFISICO"})
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM PATRIMONIOOBJCTB I WHERE ABS(I.VALORPATRIMONIO - (SELECT "
                                       "SUM(A.VALORPATRIMONIO) FROM %1 A WHERE A.CODIGOEMPRESA = I.CODIGOEMPRESA AND "
                                       "A.CODIGOPATRIMONIOOBJCTB = I.CODIGOPATRIMONIOOBJCTB AND A.DATALCTOPAT = (SELECT "
                                       "MAX(M.DATALCTOPAT) FROM %1 M WHERE M.CODIGOEMPRESA = A.CODIGOEMPRESA AND "
                                       "M.CODIGOPATRIMONIOOBJCTB = A.CODIGOPATRIMONIOOBJCTB))) > 0.001")
                            .arg(QString::fromLatin1(tabela))),
                  0)
            << tabela;
}

// The generators must resume just past the loaded keys: with a largest CODIGOBEM of 25, the next
// value is 26. A second load must then be refused without adding rows, and Contagens must report
// the same asset count.
TEST_F(Demo, GeradoresContinuamDepoisDasChavesERecargaERecusada)
{
    // The expected value is MAX(CODIGOBEM) + 1 read from the data itself, so the check holds
    // however many assets the demo has.
    EXPECT_EQ(Nutildb::PegarProximaSequence(QStringLiteral("GEN_CODIGOBEM")),
              Valor(QStringLiteral("SELECT MAX(CODIGOBEM) FROM PATBEM")) + 1);
    // The group generator is checked the same way, against MAX(CODIGOGRUPO) in PATGRUPO.
    EXPECT_EQ(Nutildb::PegarProximaSequence(QStringLiteral("GEN_CODIGOGRUPO")),
              Valor(QStringLiteral("SELECT MAX(CODIGOGRUPO) FROM PATGRUPO")) + 1);
    // The count is taken before the reload attempt, so the check after it can show that the
    // refused load left no rows behind.
    const qint64 bens = Valor(QStringLiteral("SELECT COUNT(*) FROM PATBEM"));
    // Loading into a connection that already holds the demo must throw EnErro.
    EXPECT_THROW(NesquemaDemo::Carregar(Conexao()), EnErro);
    // The asset count is unchanged, so the refusal did not leave a partial insert.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM PATBEM")), bens);

    // Contagens returns pairs of table name and row count; structured binding reads them below.
    const auto contagens = NesquemaDemo::Contagens(Conexao());
    // The flag makes the test fail when PATBEM is missing from the counts, which the loop alone
    // would let pass.
    bool achouBens = false;
    for (const auto &[tabela, linhas] : contagens)
        if (tabela == QLatin1String("PATBEM")) {
            achouBens = true;
            // The count Contagens reports for PATBEM must match the one read by SQL.
            EXPECT_EQ(linhas, bens);
        }
    EXPECT_TRUE(achouBens);
}
