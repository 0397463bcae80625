#include "SettingsChild.h"
#include "keychain/InMemoryKeychain.h"
#include "testsupport/TempDir.h"
#include "testsupport/TestMain.h"

#include <gtest/gtest.h>
#include <log4cplus/initializer.h>

#include <QApplication>
#include <QCoreApplication>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    log4cplus::Initializer initializer;
    if (argc > 1 && std::strcmp(argv[1], kSettingsChildFlag) == 0)
        return testsupport::withApplication<QCoreApplication>(
            argc, argv, [&] { return runSettingsChild(argc - 2, argv + 2); });
    // The whole run lives in a temporary home: the registry's private
    // temporary folder and every log folder lie inside it.
    testsupport::TempHome home;
    const std::string allUsers = (home.home() / "all-users").string();
    setenv("QP_ALL_USERS_ROOT", allUsers.c_str(), 1);
    // No test reaches the user's real keyring.
    platform::keychain::InMemoryKeychain keychain;
    platform::keychain::ScopedKeychain useKeychain(keychain);

    // Widgets (the message box, windows told of locale changes) need a GUI
    // application; without a display it runs offscreen.
    return testsupport::runTests<QApplication>(argc, argv, [] {
        QCoreApplication::setOrganizationName(QString());
        QCoreApplication::setApplicationName(QStringLiteral("qptest"));
    });
}
