#include "support/TestKeychain.h"
#include "testsupport/TempDir.h"
#include "testsupport/TestMain.h"

#include <QApplication>

#include <gtest/gtest.h>
#include <log4cplus/initializer.h>
#include <log4cplus/logger.h>
#include <log4cplus/nullappender.h>

#include <cstdlib>

namespace dialogstest {
platform::keychain::InMemoryKeychain& testKeychain()
{
    static platform::keychain::InMemoryKeychain keychain;
    return keychain;
}
} // namespace dialogstest

// The dialogs are windows under the run's X server (offscreen without one);
// settings go to a throw-away home and secrets to an in-memory keyring, so
// no test touches the user's own.
int main(int argc, char** argv)
{
    log4cplus::Initializer initializer;
    log4cplus::Logger::getRoot().addAppender(log4cplus::SharedAppenderPtr(new log4cplus::NullAppender));
    testsupport::TempHome home;
    platform::keychain::ScopedKeychain useKeychain(dialogstest::testKeychain());
    // No proxy of the environment reaches the tests' loopback fixtures.
    for (const char* name :
        {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        unsetenv(name);
    return testsupport::runTests<QApplication>(argc, argv);
}
