#include "PrivateDesktop.h"

#include "keychain/InMemoryKeychain.h"
#include "testsupport/TempDir.h"
#include "testsupport/TestMain.h"

#include <QApplication>

#include <gtest/gtest.h>
#include <log4cplus/initializer.h>
#include <log4cplus/logger.h>
#include <log4cplus/nullappender.h>

// Why the desktop tests cannot run here; empty when they can.
QString desktopMissing;

// The tests run on a private X server managed by openbox (PrivateDesktop),
// in a throw-away home with an in-memory keyring.
int main(int argc, char** argv)
{
    log4cplus::Initializer initializer;
    log4cplus::Logger::getRoot().addAppender(log4cplus::SharedAppenderPtr(new log4cplus::NullAppender));
    testing::InitGoogleTest(&argc, argv);
    const bool listing = testing::GTEST_FLAG(list_tests);
    PrivateDesktop desktop;
    if (!listing && !desktop.start())
        desktopMissing = desktop.errorString();
    testsupport::TempHome home;
    platform::keychain::InMemoryKeychain keychain;
    platform::keychain::ScopedKeychain useKeychain(keychain);
    if (listing || !desktopMissing.isEmpty())
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    else
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    return testsupport::runTests<QApplication>(argc, argv);
}
