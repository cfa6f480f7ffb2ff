// main() of the desktop's test executables: a widget application object on the
// offscreen platform unless the environment names another, Qt's test paths (the
// settings Qt and the desktop write, such as the file dialogs' history, go to
// a test folder, not to the user's own), and GoogleTest.

#include "Nsenha.h"

#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Password hashes at a low work factor, here and in the programs the tests start.
    if (qEnvironmentVariableIsEmpty("VEXA_TEST_PBKDF2_ITERATIONS"))
        qputenv("VEXA_TEST_PBKDF2_ITERATIONS", "1000");
    Nsenha::PermitirIteracoesDeTeste();
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
