// vexa-test-limpeza: the test run's cleanup, which ctest runs once every test
// that uses a database has run (fixture VexaBancos): the databases the tests
// left to the server (VexaTestBanco.h).

#include "EnErro.h"
#include "VexaTestBanco.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    try {
        VexaTest::LimparBancosDaExecucao();
    } catch (const EnErro &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
