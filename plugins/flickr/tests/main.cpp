#include "keychain/InMemoryKeychain.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

// The share window shows pages: a GUI application, under the run's X server
// (offscreen without one). A throw-away home keeps the user's settings,
// keyring and extension folders out of reach.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testsupport::TempHome home;
    platform::keychain::InMemoryKeychain keychain;
    platform::keychain::ScopedKeychain useKeychain(keychain);
    if (!std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(QStringLiteral("Quillpad"));
    return RUN_ALL_TESTS();
}
