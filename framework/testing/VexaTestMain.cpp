// main() of every test executable: a Qt application object (the SQL drivers and
// the desktop need one), pt-BR settings and GoogleTest.

#include "Nsenha.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Password hashes at a low work factor, here and in the programs the tests start.
    if (qEnvironmentVariableIsEmpty("VEXA_TEST_PBKDF2_ITERATIONS"))
        qputenv("VEXA_TEST_PBKDF2_ITERATIONS", "1000");
    Nsenha::PermitirIteracoesDeTeste();
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
