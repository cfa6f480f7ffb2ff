/*
 * Tests the origin key builder and the per-company transaction numbering of TnControleTransacao,
 * the latter against a test database holding the LCTOCTB table declared below.
 */
#include "EnErro.h"
#include "Ncatalogo.h"
#include "Nutildb.h"
#include "TnControleTransacao.h"
#include "Vexasfuncoes_u.h"
#include "VexaTestBanco.h"

#include <gtest/gtest.h>

namespace {

TEST(Lancamento, ChaveDeOrigem)
{
    const QString chave = Vexasfuncoes_u::PegarChaveOrigem(QStringLiteral("E"), QDate(2024, 3, 5), 1234);
    // Layout: "PAT", the date as yyyyMMdd, the letter, then the code zero-padded to ten digits: 3
    // + 8 + 1 + 10 = 22 characters.
    EXPECT_EQ(chave, QStringLiteral("PAT20240305E0000001234"));
    EXPECT_EQ(chave.size(), 22);
    // Account-level lines carry code 0; "no date" is zeros; the letter at 12.
    EXPECT_EQ(Vexasfuncoes_u::PegarChaveOrigem(QStringLiteral("b"), QDate(), 0), QStringLiteral("PAT00000000B0000000000"));
    // 9999999999 is the largest code that still fits ten digits; 10000000000 throws below.
    EXPECT_EQ(Vexasfuncoes_u::PegarChaveOrigem(QStringLiteral("V"), QDate(2024, 1, 31), 9999999999LL).mid(11, 1),
              QStringLiteral("V"));
    // Only a single letter is accepted; a longer letter, a code over ten digits or a negative code
    // each throw EnErro.
    EXPECT_THROW(Vexasfuncoes_u::PegarChaveOrigem(QStringLiteral("EV"), QDate(2024, 1, 1), 1), EnErro);
    EXPECT_THROW(Vexasfuncoes_u::PegarChaveOrigem(QStringLiteral("E"), QDate(2024, 1, 1), 10000000000LL), EnErro);
    EXPECT_THROW(Vexasfuncoes_u::PegarChaveOrigem(QStringLiteral("E"), QDate(2024, 1, 1), -1), EnErro);
}

// The suite's journal entries, numbered per company by transaction.
void TabelaLancamentos(Nesquema::TCatalogo &c)
{
    using namespace Ncatalogo::Tipos;
    Ncatalogo::Tab(c, "LCTOCTB")
        .C("CODIGOEMPRESA", si, NN)
        .C("CHAVELCTOCTB", bi, NN)
        .C("CODIGOESTAB", si, NN)
        .C("DATALCTOCTB", dt, NN)
        .C("TRANSCTB", bi)
        .C("VALORLCTOCTB", dec(15, 2), NN)
        .Pk({"CODIGOEMPRESA", "CHAVELCTOCTB"});
}
VEXA_CATALOGO(TesteLancamentos, TabelaLancamentos);

using Transacao = VexaTest::TesteCatalogo;

TEST_F(Transacao, NumerosSeguemOMaiorDaEmpresa)
{
    // Highest TRANSCTB per company: 41 for company 1, 900 for company 2, and only NULL for company
    // 3.
    Nutildb::ExecutarSQLDireto(QStringLiteral(
        "INSERT INTO LCTOCTB (CODIGOEMPRESA, CHAVELCTOCTB, CODIGOESTAB, DATALCTOCTB, TRANSCTB, VALORLCTOCTB) VALUES "
        "(1, 1, 1, '2024-01-31', 41, 10), (1, 2, 1, '2024-01-31', 7, 10), (2, 3, 1, '2024-01-31', 900, 10), "
        "(3, 4, 1, '2024-01-31', NULL, 10)"));
    TnControleTransacao t;
    // Asking for a number before any company is set throws.
    EXPECT_THROW(t.PegarProximo(), EnErro);
    t.SetCodigoEmpresa(1);
    // Next number is the company's highest plus one: 41 + 1 = 42.
    EXPECT_EQ(t.PegarProximo(), 42);
    EXPECT_EQ(t.PegarProximo(), 43);   // from the cache, without reading again
    t.SetCodigoEmpresa(2);
    EXPECT_EQ(t.PegarProximo(), 901);
    t.SetCodigoEmpresa(3);
    // Company 3 has only a NULL transaction, so numbering starts at 1.
    EXPECT_EQ(t.PegarProximo(), 1);    // no numbered entry yet
    // Emptied, the cache reads what was written meanwhile.
    Nutildb::ExecutarSQLDireto(QStringLiteral(
        "INSERT INTO LCTOCTB (CODIGOEMPRESA, CHAVELCTOCTB, CODIGOESTAB, DATALCTOCTB, TRANSCTB, VALORLCTOCTB) VALUES "
        "(3, 5, 1, '2024-01-31', 60, 10)"));
    // Still 2: the cached counter ignores the row with 60 until ZerarCache empties it, after which
    // 60 + 1 = 61.
    EXPECT_EQ(t.PegarProximo(), 2);
    t.ZerarCache();
    EXPECT_EQ(t.PegarProximo(), 61);
}

} // namespace
