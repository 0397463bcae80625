/*
 * Sets up the surroundings of a GUI test run as local objects, then hands over to runTests(). They
 * live until it returns and are undone in reverse order.
 */
#include "GuiTestMain.h"

#include "keychain/InMemoryKeychain.h"
#include "testsupport/TempDir.h"
#include "testsupport/TestMain.h"

#include <log4cplus/initializer.h>
#include <log4cplus/logger.h>
#include <log4cplus/nullappender.h>

#include <QApplication>

namespace testsupport {

int guiTestMain(int argc, char** argv)
{
    // The extension host, which loads modules in some of the tests, logs
    // through log4cplus.
    log4cplus::Initializer initializer;
    // A root logger without any appender would make log4cplus complain on stderr.
    log4cplus::Logger::getRoot().addAppender(log4cplus::SharedAppenderPtr(new log4cplus::NullAppender));
    TempHome home;
    platform::keychain::InMemoryKeychain keychain;
    // Declared after the keychain it refers to, so it goes first.
    platform::keychain::ScopedKeychain useKeychain(keychain);
    return runTests<QApplication>(argc, argv, [] {
        QCoreApplication::setOrganizationName(QString());
        QCoreApplication::setApplicationName(QStringLiteral("Quillpad"));
    });
}

} // namespace testsupport
