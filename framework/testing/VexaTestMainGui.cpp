// main() of the desktop's test executables: a widget application object (run
// with QT_QPA_PLATFORM=offscreen) and GoogleTest.

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
