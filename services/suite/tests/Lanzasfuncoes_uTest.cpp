// The accounting module's functions over the chart and the journal entries.

#include "Lanzasfuncoes_u.h"
#include "Nutildb.h"
#include "VexaTestEsquema.h"

#include <gtest/gtest.h>

namespace {

class FuncoesContabeis : public VexaTest::TesteEsquema
{
protected:
    void SetUp() override
    {
        TesteEsquema::SetUp();
        Nutildb::ExecutarSQLDireto(QStringLiteral(
            "INSERT INTO PLANOESPEC (CODIGOEMPRESA, CONTACTB, CLASSIFCONTA, DESCRCONTA, TIPOCONTA) VALUES "
            "(1, 4, '1.2', 'NAO CIRCULANTE', 1), (1, 5, '1.2.3', 'IMOBILIZADO', 1), "
            "(1, 202, '1.2.3.02', 'Móveis', 2), (1, 201, '1.2.3.01', 'Máquinas', 2), "
            "(1, 50, '1.2.3.09', 'SUBGRUPO', 1), (1, 301, '1.2.30.01', 'Vizinha', 2), "
            "(1, 302, '1.2.4.01', 'Depreciação', 2), (2, 901, '1.2.3.01', 'Outra empresa', 2)"));
    }
};

} // namespace

TEST_F(FuncoesContabeis, ContasAnaliticasSobAClassificacaoDaSintetica)
{
    struct Caso {
        qint64 Conta;
        QList<qint64> Esperadas;
    };
    const QList<Caso> casos = {
        {5, {201, 202}}, // not 1.2.30.01, not the synthetic 1.2.3.09, not company 2
        {4, {201, 202, 301, 302}},
        {201, {}}, // an analytic account has nothing under it
        {999, {}}, // no such account
    };
    for (const Caso &c : casos)
        EXPECT_EQ(Lanzasfuncoes_u::PegarContasAnaliticas(1, c.Conta), c.Esperadas) << c.Conta;
}

TEST_F(FuncoesContabeis, ProximaTransacaoPorEmpresa)
{
    // With no entries at all, company 1's next transaction is 1.
    EXPECT_EQ(Lanzasfuncoes_u::PegarProximaTransacao(1, -1, -1), 1);
    Nutildb::ExecutarSQLDireto(QStringLiteral(
        "INSERT INTO LCTOCTB (CODIGOEMPRESA, CHAVELCTOCTB, CODIGOESTAB, DATALCTOCTB, TRANSCTB, VALORLCTOCTB) VALUES "
        "(1, 1, 1, '2026-01-31', 41, 10), (1, 2, 2, '2026-01-31', 7, 10), (1, 3, 1, '2026-01-31', NULL, 10), "
        "(2, 4, 1, '2026-01-31', 900, 10)"));
    // One past company 1's highest TRANSCTB, 41, across both establishments, ignoring the NULL row
    // and company 2's 900. Company 3 has no entries, so it gets 1.
    EXPECT_EQ(Lanzasfuncoes_u::PegarProximaTransacao(1, -1, -1), 42);
    EXPECT_EQ(Lanzasfuncoes_u::PegarProximaTransacao(3, -1, -1), 1);
}
