/*
 * Sends text through the QLOG_ stream macros to a logger with a recording appender and compares
 * the recorded events with the expected text, level and source position. A statement collects its
 * parts in the manner of QDebug and logs them as one event when its temporary object is destroyed.
 */
#include "veneer/Logger.h"

#include "testsupport/RecordingAppender.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

class QLoggerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_logger = Logging::Secret::getLogger("Ui.Adapters");
        m_recorder = testsupport::RecordingAppender::attachTo(m_logger);
    }
    // Takes the recorder off again, so that the next test using this logger name sees only its
    // own.
    void TearDown() override { m_logger.removeAllAppenders(); }

    log4cplus::Logger m_logger;
    testsupport::RecordingAppender* m_recorder = nullptr;
};

} // namespace

TEST_F(QLoggerTest, EachStatementIsOneEventFormattedLikeQDebug)
{
    QLOG_INFO(m_logger) << "Wiped" << 3 << "log files in";
    QLOG_WARN(m_logger) << QStringLiteral("quoted") << "plain";
    QLOG_ERROR(m_logger) << "list" << QStringList{"a", "b"};
    QLOG_DEBUG(m_logger).nospace() << "no"
                                   << "space" << 1;
    QLOG_WARN(m_logger);

    // QDebug puts a space after each item, hence the trailing spaces, and quotes a QString but not
    // a char literal. The nospace() statement has neither spaces nor a trailing one, and the
    // statement with no items still logs an empty event.
    const std::vector<std::string> expected = {
        "Wiped 3 log files in ",
        "\"quoted\" plain ",
        "list (\"a\", \"b\") ",
        "nospace1",
        "",
    };
    EXPECT_EQ(m_recorder->messages(), expected);
    ASSERT_EQ(m_recorder->events.size(), 5u);
    EXPECT_EQ(m_recorder->events[0].level, log4cplus::INFO_LOG_LEVEL);
    EXPECT_EQ(m_recorder->events[1].level, log4cplus::WARN_LOG_LEVEL);
    EXPECT_EQ(m_recorder->events[2].level, log4cplus::ERROR_LOG_LEVEL);
    EXPECT_EQ(m_recorder->events[3].level, log4cplus::DEBUG_LOG_LEVEL);
}

TEST_F(QLoggerTest, EventsCarryTheAdaptersLevelAndPosition)
{
    QLOG_TRACE(m_logger) << "t";
    {
        QLoggerFATAL_(m_logger) << "fatal only logs";
    }
    ASSERT_EQ(m_recorder->events.size(), 2u);
    EXPECT_EQ(m_recorder->events[0].level, log4cplus::TRACE_LOG_LEVEL);
    EXPECT_EQ(m_recorder->events[1].level, log4cplus::FATAL_LOG_LEVEL);
    // The event is sent from the adapter's destructor, so the recorded function and file are those
    // of the adapter and not of the test that wrote the statement.
    EXPECT_NE(m_recorder->events[1].function.find("QLoggerFATAL_::~QLoggerFATAL_()"), std::string::npos)
        << m_recorder->events[1].function;
    EXPECT_NE(m_recorder->events[1].file.find("QLogger.h"), std::string::npos);
}

TEST_F(QLoggerTest, DisabledLevelsLogNothing)
{
    // Raises the threshold after SetUp has attached the recorder. DEBUG and INFO lie below WARN,
    // so only the third statement produces an event.
    m_logger.setLogLevel(log4cplus::WARN_LOG_LEVEL);
    QLOG_DEBUG(m_logger) << "collected but not emitted";
    QLOG_INFO(m_logger) << "neither";
    QLOG_WARN(m_logger) << "kept";
    EXPECT_EQ(m_recorder->messages(), std::vector<std::string>{"kept "});
}

TEST_F(QLoggerTest, NonAsciiTextReachesTheLogAsUtf8)
{
    // The same kind of text goes in once as UTF-8 bytes, which stay unquoted, and once as a
    // QString, which gets quotes. The temporary byte array lives until the end of the statement,
    // so the pointer from constData() stays valid while it is streamed.
    QLOG_INFO(m_logger) << QString::fromUtf8("Grüße").toUtf8().constData() << QString::fromUtf8("Ä");
    EXPECT_EQ(m_recorder->messages(), std::vector<std::string>{"Grüße \"Ä\" "});
}
