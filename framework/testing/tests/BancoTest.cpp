// The database fixture: each test's database starts as the template, also when
// it is a clone the pool made while an earlier test wrote to its own.

#include "VexaTestBanco.h"
#include "VexaTestKit.h"

#include <QDeadlineTimer>
#include <QThread>
#include <gtest/gtest.h>

using namespace VexaTest;

namespace {

class Banco : public TesteBanco {
protected:
    // PostgreSQL: waits (a while) for the pool's clone the last SetUp asked for,
    // so that the next SetUp takes it.
    void EsperarReservatorio()
    {
        if (!EhPostgreSQL() || qEnvironmentVariable("VEXA_TEST_RESERVATORIO").trimmed() == QLatin1String("0"))
            return;
        for (QDeadlineTimer prazo(30000); !prazo.hasExpired(); QThread::msleep(50))
            if (Valor("select count(*) from pg_database where left(datname, 7) = 'vexa_r_'").toInt() > 0)
                return;
    }
};

TEST_F(Banco, CadaBancoComecaDoModelo)
{
    QStringList bancos;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            EsperarReservatorio();
            TearDown();
            SetUp();
        }
        EXPECT_FALSE(bancos.contains(Configuracao()));
        bancos << Configuracao();
        // Fails when the database holds what an earlier one wrote.
        Sql("create table MARCA (A integer)");
        Sql("insert into MARCA values (1)");
        EXPECT_EQ(Valor("select count(*) from MARCA").toInt(), 1);
    }
}

} // namespace
