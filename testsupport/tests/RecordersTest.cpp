/*
 * Checks two recorders of log output, one for Qt's messages and one for a log4cplus logger. Both
 * record from construction to the end of their scope, including what other threads write, and the
 * tests join each worker before reading.
 */
#include "testsupport/QtMessages.h"
#include "testsupport/RecordingAppender.h"

#include <gtest/gtest.h>
#include <log4cplus/loggingmacros.h>

#include <thread>

TEST(QtMessages, NestedRecordersEachKeepWhatWasWrittenWhileTheyRecorded)
{
    testsupport::QtMessages outer;
    qDebug("first");
    {
        testsupport::QtMessages inner;
        qWarning("second");
        std::thread([] { qInfo("from a worker"); }).join();
        EXPECT_EQ(inner.messages(), (QStringList{"second", "from a worker"}));
        EXPECT_EQ(inner.warnings(), QStringList{"second"});
    }
    qDebug("third");
    // What the inner recorder took never reached the outer one, which carries on once the inner is
    // gone.
    EXPECT_EQ(outer.debugs(), (QStringList{"first", "third"}));
    EXPECT_FALSE(outer.contains("second"));
}

TEST(RecordedLogger, KeepsEveryLevelFromAnyThreadAndGivesTheLevelBack)
{
    log4cplus::Logger logger = log4cplus::Logger::getInstance("Testsupport.Recorder");
    // At this level the INFO and WARN lines below would be dropped, so the recorder has to lower
    // it.
    logger.setLogLevel(log4cplus::ERROR_LOG_LEVEL);
    {
        testsupport::RecordedLogger log("Testsupport.Recorder");
        LOG4CPLUS_INFO(logger, "Painter type: 2 ");
        std::thread([&] { LOG4CPLUS_WARN(logger, "Install failed: disk"); }).join();
        EXPECT_EQ(log.count("Painter type: 2"), 1) << "the blank after the last item counts as none";
        EXPECT_TRUE(log.hasLine(log4cplus::INFO_LOG_LEVEL, "Painter type: 2"));
        EXPECT_FALSE(log.hasLine(log4cplus::WARN_LOG_LEVEL, "Painter type: 2"));
        EXPECT_TRUE(log.has(log4cplus::WARN_LOG_LEVEL, "failed"));
        EXPECT_EQ(log.take(log4cplus::WARN_LOG_LEVEL), std::vector<std::string>{"Install failed: disk"});
        // Taking the WARN lines emptied the record of the INFO line too.
        EXPECT_EQ(log.size(), 0U);
    }
    EXPECT_EQ(logger.getLogLevel(), log4cplus::ERROR_LOG_LEVEL);
}
