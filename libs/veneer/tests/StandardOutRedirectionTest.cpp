/*
 * Diverts the standard streams into a logger and checks which events come out. Standard output is
 * collected until a flush and logged at INFO, while standard error is logged at ERROR after each
 * insertion. The redirection changes streams shared by the whole process, so every test sets it up
 * and takes it down again.
 */
#include "veneer/Logger.h"

#include "testsupport/RecordingAppender.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

class StandardOutRedirectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_logger = Logging::Secret::getLogger("Main.Streams");
        m_recorder = testsupport::RecordingAppender::attachTo(m_logger);
        // Must be read before the redirection, which replaces this buffer; the teardown test
        // compares against it.
        m_original = std::cout.rdbuf();
        Logging::setupStandardOutRedirection(m_logger);
    }
    void TearDown() override
    {
        // Gives the streams back before the recorder is detached, so nothing is still diverted to
        // a logger that has lost its appender.
        Logging::teardownStandardOutRedirection();
        m_logger.removeAllAppenders();
    }

    std::vector<std::pair<log4cplus::LogLevel, std::string>> events() const
    {
        std::vector<std::pair<log4cplus::LogLevel, std::string>> result;
        for (const auto& e : m_recorder->events)
            result.emplace_back(e.level, e.message);
        return result;
    }

    log4cplus::Logger m_logger;
    testsupport::RecordingAppender* m_recorder = nullptr;
    std::streambuf* m_original = nullptr;
};

using log4cplus::ERROR_LOG_LEVEL;
using log4cplus::INFO_LOG_LEVEL;

} // namespace

TEST_F(StandardOutRedirectionTest, EachFlushOfStandardOutputIsOneInfoEvent)
{
    // One newline at the end of a flushed text is dropped, but inner ones stay: "first\nsecond\n"
    // becomes "first\nsecond". A flush with nothing to write, or with only a newline, logs no
    // event.
    std::cout << "one line" << std::endl;
    std::cout << "first\nsecond\n" << std::flush;
    std::cout << std::flush;
    std::cout << "\n" << std::flush;
    std::cout << "pending";
    // Only the first two texts have been logged so far; "pending" waits for the flush that follows
    // " text" and joins it in one event.
    EXPECT_EQ(m_recorder->events.size(), 2u);
    std::cout << " text" << std::endl;
    std::wcout << L"wide " << 42 << std::endl;

    const std::vector<std::pair<log4cplus::LogLevel, std::string>> expected = {
        {INFO_LOG_LEVEL, "one line"},
        {INFO_LOG_LEVEL, "first\nsecond"},
        {INFO_LOG_LEVEL, "pending text"},
        {INFO_LOG_LEVEL, "wide 42"},
    };
    EXPECT_EQ(events(), expected);
}

TEST_F(StandardOutRedirectionTest, StandardErrorLogsEveryInsertionAtError)
{
    // The standard error streams flush after each insertion, so the text and the number become two
    // events. The newline from std::endl adds none.
    std::cerr << "failed with" << 7;
    std::wcerr << L"wide error" << std::endl;
    const std::vector<std::pair<log4cplus::LogLevel, std::string>> expected = {
        {ERROR_LOG_LEVEL, "failed with"},
        {ERROR_LOG_LEVEL, "7"},
        {ERROR_LOG_LEVEL, "wide error"},
    };
    EXPECT_EQ(events(), expected);
}

TEST_F(StandardOutRedirectionTest, TeardownGivesTheStreamsBackAndASecondSetUpKeepsTheOriginals)
{
    // SetUp has already diverted the streams. If this second call saved the current buffers as the
    // originals, the teardown would put the diverted ones back and the comparison below would
    // fail.
    Logging::setupStandardOutRedirection(m_logger);
    std::cout << "still diverted" << std::endl;
    // TearDown calls this again after the test, so a repeated teardown has to be harmless.
    Logging::teardownStandardOutRedirection();
    EXPECT_EQ(std::cout.rdbuf(), m_original);
    std::cout << "back on standard output" << std::endl;
    EXPECT_EQ(m_recorder->messages(), std::vector<std::string>{"still diverted"});
}
