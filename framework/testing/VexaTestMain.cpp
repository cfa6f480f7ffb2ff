// main() of every test executable: a Qt application object (the SQL drivers and
// the desktop need one), pt-BR settings and GoogleTest.

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
