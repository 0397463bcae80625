#include "testsupport/TempDir.h"
#include "testsupport/TestMain.h"

#include <QCoreApplication>

#include <cstdlib>

int main(int argc, char** argv)
{
    // The whole run lives in a temporary home, so nothing reaches the real
    // user folders or the machine's all-users root.
    testsupport::TempHome home;
    const std::string allUsers = (home.home() / "all-users").string();
    setenv("QP_ALL_USERS_ROOT", allUsers.c_str(), 1);

    return testsupport::runTests<QCoreApplication>(argc, argv, [] {
        QCoreApplication::setOrganizationName(QString());
        QCoreApplication::setApplicationName(QStringLiteral("qptest"));
    });
}
