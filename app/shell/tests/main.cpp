#include "keychain/InMemoryKeychain.h"
#include "testsupport/TempDir.h"
#include "testsupport/TestMain.h"

#include <log4cplus/initializer.h>
#include <log4cplus/logger.h>
#include <log4cplus/nullappender.h>

#include <QApplication>

// Windows receive the session events and the settings are read through the
// settings classes: a GUI application (offscreen without a display), a
// throw-away home and an in-memory keyring, so no test touches the user's
// own settings, autostart folder or keyring. Tests of the program's own
// application object put the shared one aside (testsupport::OwnApplication).
int main(int argc, char** argv)
{
    log4cplus::Initializer initializer;
    // Tests attach recorders where they read the log; the rest goes nowhere.
    log4cplus::Logger::getRoot().addAppender(log4cplus::SharedAppenderPtr(new log4cplus::NullAppender));
    testsupport::TempHome home;
    platform::keychain::InMemoryKeychain keychain;
    platform::keychain::ScopedKeychain useKeychain(keychain);
    return testsupport::runTests<QApplication>(argc, argv);
}
