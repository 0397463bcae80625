#include "keychain/InMemoryKeychain.h"
#include "settings/TypedSettings.h"
#include "testsupport/TempDir.h"
#include "testsupport/TestMain.h"

#include <gtest/gtest.h>
#include <log4cplus/initializer.h>
#include <log4cplus/logger.h>
#include <log4cplus/nullappender.h>

#include <QApplication>
#include <QDir>

// The updater's tests run on a Qt application (the update dialog is a
// window) with a throw-away home and a throw-away machine-wide settings
// folder, so no test touches the user's or the machine's own settings; the
// network is the tests' loopback servers.
int main(int argc, char** argv)
{
    log4cplus::Initializer initializer;
    log4cplus::Logger::getRoot().addAppender(log4cplus::SharedAppenderPtr(new log4cplus::NullAppender));
    testsupport::TempHome home;
    testsupport::TempDir machineSettings("qp-updater-machine");
    platform::settings::setScopeFolder(
        QSettings::SystemScope, QString::fromStdString(machineSettings.path().string()));
    platform::keychain::InMemoryKeychain keychain;
    platform::keychain::ScopedKeychain useKeychain(keychain);
    // Offscreen without a display (listing the tests at build time).
    return testsupport::runTests<QApplication>(argc, argv);
}
