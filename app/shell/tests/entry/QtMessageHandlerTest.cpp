#include "shell/entry/QtMessageHandler.h"
#include "shell/entry/QuitSignals.h"

#include "testsupport/QtMessages.h"
#include "testsupport/RecordingAppender.h"
#include "testsupport/TestMain.h"

#include <log4cplus/consoleappender.h>
#include <log4cplus/layout.h>

#include <QCoreApplication>
#include <QDebug>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <iterator>

TEST(QtMessageHandler, QtMessagesReachTheMainLoggerAtTheirLevels)
{
    testsupport::RecordedLogger log("Main");
    {
        const testsupport::InstalledMessageHandler handler(qtMessageHandler);
        qDebug() << "a debug line" << 42;
        qInfo() << "an info line";
        qWarning() << "a warning" << QStringLiteral("quoted");
        qCritical("a critical %d", 7);
    }

    // The text, then the adapters' separating blank.
    const std::vector<testsupport::RecordingAppender::Event> expected{
        {log4cplus::INFO_LOG_LEVEL, "a debug line 42 ", "Main", {}, {}},
        {log4cplus::INFO_LOG_LEVEL, "an info line ", "Main", {}, {}},
        {log4cplus::WARN_LOG_LEVEL, "a warning \"quoted\" ", "Main", {}, {}},
        {log4cplus::ERROR_LOG_LEVEL, "a critical 7 ", "Main", {}, {}},
    };
    ASSERT_EQ(log.events().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log.events()[i].level, expected[i].level) << expected[i].message;
        EXPECT_EQ(log.events()[i].message, expected[i].message);
        EXPECT_EQ(log.events()[i].logger, expected[i].logger);
    }
}

// Qt's own warning when no browser runs carries the Translate address whole,
// the page's recognised text in its fragment; libraries print sign-in
// addresses with their tokens in the query.
TEST(QtMessageHandler, AddressesReachTheLogWithoutTheirQueryAndFragment)
{
    struct Case {
        const char* printed;
        const char* logged;
    };
    const Case cases[] = {
        {"Unable to detect a web browser to launch "
         "'https://translate.example.com/#auto|en|Dear%20Anna%2C%20my%20PIN'",
            "Unable to detect a web browser to launch 'https://translate.example.com/' "},
        {"GET http://127.0.0.1:8080/oauth?token=abc&secret=def failed",
            "GET http://127.0.0.1:8080/oauth failed "},
        {"open mailto:someone@example.com?subject=Scan&body=the%20page's%20text now",
            "open mailto:someone@example.com now "},
        {"two: HTTPS://a.example/x?q=1 and file:///tmp/page.png#frag",
            "two: HTTPS://a.example/x and file:///tmp/page.png "},
        {"launch 'https://t.example/#en|de|it's%20mine' failed", "launch 'https://t.example/' failed "},
        {"nothing to hide: 50% ? # done", "nothing to hide: 50% ? # done "},
    };
    testsupport::RecordedLogger log("Main");
    {
        const testsupport::InstalledMessageHandler handler(qtMessageHandler);
        for (const Case& c : cases)
            qWarning("%s", c.printed);
    }

    ASSERT_EQ(log.events().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(log.events()[i].message, cases[i].logged);
}

TEST(QtMessageHandlerDeathTest, AFatalMessageIsLoggedAtFatalThenTheProcessAborts)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_DEATH(
        {
            log4cplus::SharedAppenderPtr console(new log4cplus::ConsoleAppender(true, true));
            console->setLayout(std::make_unique<log4cplus::PatternLayout>("%p %c: %m%n"));
            log4cplus::Logger::getInstance("Main").addAppender(console);
            const testsupport::InstalledMessageHandler handler(qtMessageHandler);
            qFatal("the end %s", "now");
        },
        "FATAL Main: the end now");
}

TEST(QuitSignals, ATerminationSignalQuitsTheEventLoopCleanly)
{
    const int quitSignals[] = {SIGTERM, SIGINT, SIGHUP};
    testsupport::OwnApplication own;
    for (const int number : quitSignals) {
        const testsupport::ApplicationWithArguments<QCoreApplication> app({"app_shell_tests"});
        shell::QuitSignals quit;
        ASSERT_TRUE(quit.isInstalled());
        QTimer::singleShot(0, [number] { ::raise(number); });
        // Ends the loop with a failure code should the signal not arrive.
        QTimer::singleShot(10000, [] { QCoreApplication::exit(3); });
        EXPECT_EQ(app->exec(), 0) << number;
    }
}

// A signal during the start-up, whose waits run nested event loops, ends
// only the nested loop: the request is kept so the main loop is never entered.
TEST(QuitSignals, ASignalDuringANestedLoopIsKeptForTheMainLoop)
{
    testsupport::OwnApplication own;
    const testsupport::ApplicationWithArguments<QCoreApplication> app({"app_shell_tests"});
    shell::QuitSignals quit;
    ASSERT_TRUE(quit.isInstalled());
    EXPECT_FALSE(quit.quitRequested());
    QEventLoop startUpWait;
    QTimer::singleShot(0, [] { ::raise(SIGTERM); });
    QTimer::singleShot(10000, &startUpWait, [&] { startUpWait.exit(3); });
    EXPECT_EQ(startUpWait.exec(), 0);
    EXPECT_TRUE(quit.quitRequested());
}
