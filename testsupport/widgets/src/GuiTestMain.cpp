#include "GuiTestMain.h"

#include "keychain/InMemoryKeychain.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>
#include <log4cplus/initializer.h>
#include <log4cplus/logger.h>
#include <log4cplus/nullappender.h>

#include <QApplication>

#include <cstdlib>

namespace testsupport {

int guiTestMain(int argc, char** argv)
{
    // The extension host, which loads modules in some of the tests, logs
    // through log4cplus.
    log4cplus::Initializer initializer;
    log4cplus::Logger::getRoot().addAppender(log4cplus::SharedAppenderPtr(new log4cplus::NullAppender));
    testing::InitGoogleTest(&argc, argv);
    TempHome home;
    platform::keychain::InMemoryKeychain keychain;
    platform::keychain::ScopedKeychain useKeychain(keychain);
    if (!std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(QStringLiteral("Quillpad"));
    return RUN_ALL_TESTS();
}

} // namespace testsupport
