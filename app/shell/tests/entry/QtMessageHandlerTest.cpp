#include "shell/entry/QtMessageHandler.h"
#include "shell/entry/QuitSignals.h"

#include "LogRecorder.h"

#include <log4cplus/consoleappender.h>
#include <log4cplus/layout.h>

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

TEST(QtMessageHandler, QtMessagesReachTheMainLoggerAtTheirLevels)
{
    LogRecorder log;
    const QtMessageHandler previous = qInstallMessageHandler(qtMessageHandler);
    qDebug() << "a debug line" << 42;
    qInfo() << "an info line";
    qWarning() << "a warning" << QStringLiteral("quoted");
    qCritical("a critical %d", 7);
    qInstallMessageHandler(previous);

    const struct {
        const char* text;
        int level;
    } cases[] = {
        {"a debug line 42", log4cplus::INFO_LOG_LEVEL},
        {"an info line", log4cplus::INFO_LOG_LEVEL},
        {"a warning \"quoted\"", log4cplus::WARN_LOG_LEVEL},
        {"a critical 7", log4cplus::ERROR_LOG_LEVEL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(log.levelOf("Main", c.text), c.level) << c.text;
    EXPECT_EQ(log.events().size(), 4u);
}

TEST(QtMessageHandlerDeathTest, AFatalMessageIsLoggedAtFatalThenTheProcessAborts)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_DEATH(
        {
            log4cplus::SharedAppenderPtr console(new log4cplus::ConsoleAppender(true, true));
            console->setLayout(std::make_unique<log4cplus::PatternLayout>("%p %c: %m%n"));
            log4cplus::Logger::getInstance("Main").addAppender(console);
            qInstallMessageHandler(qtMessageHandler);
            qFatal("the end %s", "now");
        },
        "FATAL Main: the end now");
}

TEST(QuitSignals, ATerminationSignalQuitsTheEventLoopCleanly)
{
    const int quitSignals[] = {SIGTERM, SIGINT, SIGHUP};
    for (const int number : quitSignals) {
        int argc = 1;
        char name[] = "app_shell_tests";
        char* argv[] = {name, nullptr};
        QCoreApplication app(argc, argv);
        shell::QuitSignals quit;
        ASSERT_TRUE(quit.isInstalled());
        QTimer::singleShot(0, [number] { ::raise(number); });
        // Ends the loop with a failure code should the signal not arrive.
        QTimer::singleShot(10000, [] { QCoreApplication::exit(3); });
        EXPECT_EQ(app.exec(), 0) << number;
    }
}
