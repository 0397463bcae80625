#include "foundation/logging/BaseLogger.h"
#include "logging/LogFiles.h"
#include "logviewer/RecordingClient.h"

#include "testsupport/RecordingLog.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>

using logviewer::RecordingClient;

namespace {

const char* const kStart = "Start logging log messages cached before Logger initialization";
const char* const kFinished = "Finished logging log messages cached before Logger initialization";

// A logger of its own per test, attached to a recording client.
class BaseLoggerTest : public ::testing::Test {
protected:
    explicit BaseLoggerTest(std::size_t cacheCapacity = BaseLogger::kDefaultCacheCapacity)
        : journal(std::make_shared<RecordingClient::Journal>())
        , logger(RecordingClient::factory(journal), cacheCapacity)
    {
        logger.logLine.connect([this](std::string text) {
            std::lock_guard<std::mutex> lock(slotLock);
            slotTexts.push_back(std::move(text));
        });
    }

    BaseLogger::LogSettings settingsFor(const testsupport::TempDir& dir, std::uint32_t maxAge = 86400)
    {
        return {dir.path().string(), maxAge};
    }

    // The client's lines from the start marker on.
    std::vector<RecordingClient::Line> replayed() const
    {
        const std::vector<RecordingClient::Line> lines = journal->lines();
        auto start
            = std::find_if(lines.begin(), lines.end(), [](const auto& line) { return line.text == kStart; });
        return {start, lines.end()};
    }

    std::shared_ptr<RecordingClient::Journal> journal;
    BaseLogger logger;
    std::mutex slotLock;
    std::vector<std::string> slotTexts;
    testsupport::TempDir dir;
};

} // namespace

TEST_F(BaseLoggerTest, CachedMessagesAreReplayedInOrderWithTheirLevelsAndTags)
{
    logger.logError("./desk/core/Core", "error %d", 0);
    logger.logWarning("./core/base/configuration", "warning %s", "one");
    logger.logInfo("./core/image/image_cast", "info");
    logger.logDebug("./oal/logfile/fileio", "debug %.1f", 3.5);
    logger.logVerbose("./core/base/thread_node", "verbose");
    EXPECT_TRUE(journal->lines().empty());

    logger.init(settingsFor(dir));
    EXPECT_TRUE(logger.isInitialized());

    const std::vector<RecordingClient::Line> lines = replayed();
    ASSERT_EQ(lines.size(), 7u);
    const std::vector<std::tuple<int, std::string, std::string>> expected = {
        {2, "BaseLogger", kStart},
        {0, "./desk/core/Core", "error 0"},
        {1, "./core/base/configuration", "warning one"},
        {2, "./core/image/image_cast", "info"},
        {3, "./oal/logfile/fileio", "debug 3.5"},
        {4, "./core/base/thread_node", "verbose"},
        {2, "BaseLogger", kFinished},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(lines[i].level, std::get<0>(expected[i])) << i;
        EXPECT_EQ(lines[i].tag, std::get<1>(expected[i])) << i;
        EXPECT_EQ(lines[i].text, std::get<2>(expected[i])) << i;
    }

    // Slots connected before init see every cached text twice, the markers once.
    const std::vector<std::string> seen = slotTexts;
    EXPECT_EQ(seen.size(), 12u);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "warning one"), 2);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), kStart), 1);

    logger.logWarning("tag", "after init");
    EXPECT_EQ(journal->lines().back().text, "after init");
    EXPECT_EQ(journal->options(),
        unsigned(logviewer::EClientOption_CaptureStdout | logviewer::EClientOption_CaptureStderr));
}

TEST_F(BaseLoggerTest, SecondInitChangesNothingAndLogsNothing)
{
    logger.init(settingsFor(dir, 100));
    const std::string path = logger.logFilePath();
    const std::size_t lineCount = journal->lines().size();

    testsupport::TempDir other;
    logger.init(settingsFor(other, 5));

    EXPECT_EQ(logger.logFilePath(), path);
    EXPECT_EQ(logger.settings()->logDirectory, dir.path().string());
    EXPECT_EQ(logger.settings()->maxAgeSeconds, 100u);
    EXPECT_EQ(journal->lines().size(), lineCount);
    EXPECT_EQ(journal->clientsCreated(), 1);
    EXPECT_EQ(journal->bufferFile(), path);
}

TEST_F(BaseLoggerTest, LogFileIsNamedInTheLogFolder)
{
    EXPECT_EQ(logger.logFilePath(), "");
    EXPECT_FALSE(logger.settings());
    logger.init(settingsFor(dir));

    const std::filesystem::path path = logger.logFilePath();
    EXPECT_EQ(path.parent_path(), dir.path());
    EXPECT_TRUE(logfiles::isLogFileName(path.filename().string())) << path;
    EXPECT_EQ(path.extension(), ".logbuf");
}

TEST_F(BaseLoggerTest, TextsAreNeverFormattedTwice)
{
    logger.logInfo("tag", "%s", "cached 100%d %s");
    logger.init(settingsFor(dir));
    logger.logInfo("tag", "%s", "direct 50%s");

    const std::vector<std::string> texts = journal->texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "cached 100%d %s"), texts.end());
    EXPECT_EQ(texts.back(), "direct 50%s");
}

TEST_F(BaseLoggerTest, LongTagsAndTextsAreCut)
{
    const std::string tag(200, 't');
    logger.logError(tag.c_str(), "%s", std::string(5000, 'x').c_str());
    logger.init(settingsFor(dir));

    const std::vector<RecordingClient::Line> lines = replayed();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1].tag, std::string(127, 't'));
    EXPECT_EQ(lines[1].text.size(), 2047u);
    EXPECT_EQ(lines[1].text.substr(2044), "...");
}

TEST_F(BaseLoggerTest, MissingLogFolderIsReportedAndStillUsed)
{
    const std::filesystem::path missing = dir / "no/such/folder";
    logger.init({missing.string(), 10});

    EXPECT_EQ(std::filesystem::path(logger.logFilePath()).parent_path(), missing);
    const std::vector<RecordingClient::Line> lines = replayed();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1].level, 2);
    EXPECT_EQ(lines[1].tag, "BaseLogger");
    EXPECT_EQ(lines[1].text.rfind("Could not delete old logs: ", 0), 0u) << lines[1].text;
}

TEST_F(BaseLoggerTest, TakeCachedMessagesEmptiesTheCache)
{
    logger.logWarning("./a", "first");
    logger.logDebug("./b", "second");
    std::vector<BaseLogger::CachedMessage> messages(3);
    logger.takeCachedMessages(messages);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_STREQ(messages[0].text, "first");
    EXPECT_EQ(messages[1].level, 3);
    EXPECT_STREQ(messages[1].tag, "./b");

    logger.takeCachedMessages(messages);
    EXPECT_TRUE(messages.empty());
    logger.init(settingsFor(dir));
    const std::vector<RecordingClient::Line> lines = replayed();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].text, kFinished);
}

TEST_F(BaseLoggerTest, DestructionFlushesTheClient)
{
    {
        BaseLogger local(RecordingClient::factory(journal));
        local.init(settingsFor(dir));
        EXPECT_TRUE(journal->clientAlive());
        EXPECT_EQ(journal->flushes(), 0);
    }
    EXPECT_EQ(journal->flushes(), 1);
    EXPECT_FALSE(journal->clientAlive());
}

TEST_F(BaseLoggerTest, MessagesLoggedDuringInitAreNeitherLostNorDoubled)
{
    constexpr int kThreads = 4;
    constexpr int kPerThread = 200;
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            while (!go)
                std::this_thread::yield();
            for (int i = 0; i < kPerThread; ++i)
                logger.logWarning("./race", "%d/%d", t, i);
        });
    go = true;
    logger.init(settingsFor(dir));
    for (std::thread& thread : threads)
        thread.join();

    std::vector<std::string> texts = journal->texts();
    texts.erase(std::remove_if(texts.begin(), texts.end(),
                    [](const std::string& text) { return text.find('/') == std::string::npos; }),
        texts.end());
    EXPECT_EQ(texts.size(), std::size_t(kThreads * kPerThread));
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(std::unique(texts.begin(), texts.end()), texts.end());
}

namespace {
class SmallCacheTest : public BaseLoggerTest {
protected:
    SmallCacheTest()
        : BaseLoggerTest(4)
    {
    }
};
} // namespace

TEST_F(SmallCacheTest, FullCacheKeepsTheNewestMessagesAndCountsTheRest)
{
    for (int i = 0; i < 10; ++i)
        logger.logError("./busy", "message %d", i);
    EXPECT_EQ(logger.droppedCachedMessages(), 6u);

    logger.init(settingsFor(dir));
    EXPECT_EQ(logger.droppedCachedMessages(), 0u);
    std::vector<std::string> texts;
    for (const RecordingClient::Line& line : replayed())
        texts.push_back(line.text);
    const std::vector<std::string> expected
        = {kStart, "6 older log messages cached before Logger initialization were dropped", "message 6",
            "message 7", "message 8", "message 9", kFinished};
    EXPECT_EQ(texts, expected);
}

TEST(BaseLoggerFile, RealClientWritesAPrivateLogFileWithCapturedOutput)
{
    testsupport::TempDir dir;
    std::string path;
    {
        BaseLogger logger;
        logger.logWarning("./desk/core/Core", "cached %s", "early");
        logger.init({dir.path().string(), 86400});
        path = logger.logFilePath();
        logger.logError("./core/base/thread_node", "direct %d%%", 100);
        std::printf("written on stdout\n");
    }
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("WARN    [./desk/core/Core] cached early\n"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("ERROR   [./core/base/thread_node] direct 100%\n"), std::string::npos);
    EXPECT_NE(text.str().find("[stdout] written on stdout\n"), std::string::npos);

    struct stat info { };
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(RecordingLog, SeesLevelsTagsAndTextsOfTheUninitialisedLogger)
{
    BaseLogger logger;
    logger.logInfo("./before", "not recorded");
    testsupport::RecordingLog log(logger);
    logger.logError("./core/image/image_cast", "This case is not supported");
    logger.logInfo("./core/base/thread_node", "Machine: Already started, ignoring");

    EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, "./core/image/image_cast", "not supported"));
    EXPECT_FALSE(log.has(BaseLogger::ELevel_Warning, "./core/image/image_cast", "not supported"));
    EXPECT_TRUE(log.contains("Already started"));
    EXPECT_FALSE(log.contains("not recorded"));
    EXPECT_EQ(log.messages().size(), 2u);
    EXPECT_EQ(log.lines().size(), 2u);
}
