#include <log4cplus/initializer.h>

#include <QByteArray>
#include <QtGlobal>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    log4cplus::Initializer logging;
    // Windows of these tests are checked through Qt; the program's own
    // process test runs under the X server.
    if (qEnvironmentVariableIsEmpty("QP_SHELL_TESTS_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
