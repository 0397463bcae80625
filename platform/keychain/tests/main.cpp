#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    // The desktop keyring is reached over the session bus: point it at a
    // socket that does not exist, so that no test can touch the user's real
    // keyring or start a bus of its own.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/qp-no-session-bus", 1);
    unsetenv("DISPLAY");
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
