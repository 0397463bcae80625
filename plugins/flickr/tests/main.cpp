#include "keychain/InMemoryKeychain.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>
#include <log4cplus/initializer.h>
#include <log4cplus/logger.h>
#include <log4cplus/nullappender.h>

#include <QApplication>

#include <cstdlib>

// The share window is a window: a GUI application (offscreen without a
// display). A throw-away home keeps the user's settings, keyring and
// extension folders out of reach.
int main(int argc, char** argv)
{
    // The extension host that loads the module logs through log4cplus.
    log4cplus::Initializer initializer;
    log4cplus::Logger::getRoot().addAppender(log4cplus::SharedAppenderPtr(new log4cplus::NullAppender));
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
