#include "testsupport/TestMain.h"

#include <QCoreApplication>

#include <cstdlib>

int main(int argc, char** argv)
{
    // The desktop keyring is reached over the session bus: point it at a
    // socket that does not exist, so that no test can touch the user's real
    // keyring or start a bus of its own.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/qp-no-session-bus", 1);
    unsetenv("DISPLAY");
    return testsupport::runTests<QCoreApplication>(argc, argv);
}
