/*
 * Checks how engine log files are named, recognised and cleaned up. The name tests are pure string
 * checks; the others fill a temporary folder with files of chosen ages, run the deletion directly
 * or through the logger's init(), and then look at what is left on disk and what was logged. Only
 * regular age and name rules decide in the direct calls, while init() can also be given a limit on
 * the number of files.
 */
#include "logging/LogFiles.h"

#include "foundation/logging/BaseLogger.h"
#include "logviewer/RecordingClient.h"

#include "testsupport/RecordingLog.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace fs = std::filesystem;

TEST(LogFiles, FileNameCarriesTheTimeAndFiveRandomCharacters)
{
    std::tm time{};
    // std::tm counts years from 1900 and months from 0, so 114 and 0 stand for January 2014.
    time.tm_year = 2014 - 1900;
    time.tm_mon = 0;
    time.tm_mday = 2;
    time.tm_hour = 3;
    time.tm_min = 4;
    time.tm_sec = 5;
    // The fixed seed makes the run repeatable. Both names draw from the same generator, which
    // moves on between calls, so they differ although the time is the same.
    std::mt19937 random(7);
    const std::string first = logfiles::makeLogFileName(time, random);
    const std::string second = logfiles::makeLogFileName(time, random);

    const std::string prefix = "logfile_2014-01-02_03.04.05_";
    // Stops the test on a wrong length, since the substr() calls below rely on it: 28 characters
    // of prefix, 5 random ones and 7 of extension make 40.
    ASSERT_EQ(first.size(), prefix.size() + 5 + std::string(".logbuf").size()) << first;
    EXPECT_EQ(first.substr(0, prefix.size()), prefix);
    EXPECT_EQ(first.substr(prefix.size() + 5), ".logbuf");
    for (char c : first.substr(prefix.size(), 5))
        EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) << first;
    EXPECT_TRUE(logfiles::isLogFileName(first));
    EXPECT_NE(first, second);
}

TEST(LogFiles, PathJoinAddsOneSeparator)
{
    EXPECT_EQ(logfiles::joinPath("/tmp/logs", "a.logbuf"), "/tmp/logs/a.logbuf");
    EXPECT_EQ(logfiles::joinPath("/tmp/logs/", "a.logbuf"), "/tmp/logs/a.logbuf");
}

TEST(LogFiles, PatternTakesOnlyWholeEngineLogNames)
{
    // The near misses each break one part of the pattern: text after or before the name, four
    // random characters instead of five, another character where a dot belongs, an unknown
    // extension.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"logfile_2014-01-02_03.04.05_abcde.txt", true},
        {"logfile_2014-01-02_03.04.05_a1b2c.logbuf", true},
        {"logfile_2014-01-02_03.04.05_abcde.txt.bak", false},
        {"old_logfile_2014-01-02_03.04.05_abcde.txt", false},
        {"logfile_2014-01-02_03.04.05_abcd.txt", false},
        {"logfile_2014-01-02_03x04x05_abcde.txt", false},
        {"logfile_2014-01-02_03.04.05_abcde.log", false},
        {"notes.txt", false},
    };
    for (const auto& [name, matches] : cases)
        EXPECT_EQ(logfiles::isLogFileName(name), matches) << name;
}

namespace {

// Gives each test a logger whose client writes to a journal in memory, an empty folder and one
// fixed time from which file ages are counted.
class OldLogFilesTest : public ::testing::Test {
protected:
    OldLogFilesTest()
        : logger(logviewer::RecordingClient::factory(journal))
    {
    }

    void makeFile(const std::string& name, std::chrono::seconds age)
    {
        // The temporary stream is closed at the end of this statement, before the time is set. A
        // later flush would overwrite the back-dated time.
        std::ofstream(dir / name) << "x";
        fs::last_write_time(dir / name, now - age);
    }

    // Must stay declared before logger: members are initialised in declaration order, and the
    // logger's client factory is built from the journal.
    std::shared_ptr<logviewer::RecordingClient::Journal> journal
        = std::make_shared<logviewer::RecordingClient::Journal>();
    BaseLogger logger;
    testsupport::TempDir dir;
    // Passing this same value to deleteOldLogFiles() makes ages exact, so a file of exactly maxAge
    // can be tested. init() is given no time, hence the ages far from the limit in its tests.
    const fs::file_time_type now = fs::file_time_type::clock::now();
};

} // namespace

TEST_F(OldLogFilesTest, DeletesOnlyOldFilesOfTheEngineLogPattern)
{
    using std::chrono::seconds;
    const std::uint32_t maxAge = 86400;
    const std::vector<std::tuple<std::string, seconds, bool>> cases = {
        {"logfile_2014-01-02_03.04.05_abcde.txt", seconds(maxAge + 1), false},
        {"logfile_2014-01-02_03.04.05_vwxyz.logbuf", seconds(maxAge * 10), false},
        {"logfile_2014-01-02_03.04.05_fghij.txt", seconds(maxAge), true}, // not older than the limit
        {"logfile_2014-01-02_03.04.05_klmno.txt", seconds(10), true},
        {"logfile_2014-01-02_03.04.05_abcde.txt.1", seconds(maxAge * 10), true},
        {"logfile_2014-01-02_03.04.05_abcd.txt", seconds(maxAge * 10), true},
        {"notes.txt", seconds(maxAge * 10), true},
    };
    for (const auto& [name, age, kept] : cases)
        makeFile(name, age);
    // A folder whose name matches but which is new, with an old matching file inside: the file
    // must survive, as the clean-up does not descend into subfolders.
    fs::create_directory(dir / "logfile_2014-01-02_03.04.05_sub00.txt");
    makeFile(
        "logfile_2014-01-02_03.04.05_sub00.txt/logfile_2014-01-02_03.04.05_inner.txt", seconds(maxAge * 10));

    testsupport::RecordingLog log(logger);
    logfiles::deleteOldLogFiles(logger, dir.path().string(), maxAge, now);

    for (const auto& [name, age, kept] : cases)
        EXPECT_EQ(fs::exists(dir / name), kept) << name;
    EXPECT_TRUE(
        fs::exists(dir / "logfile_2014-01-02_03.04.05_sub00.txt/logfile_2014-01-02_03.04.05_inner.txt"));
    const std::string deleted = (dir / "logfile_2014-01-02_03.04.05_abcde.txt").string();
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Debug, "BaseLogger", "Deleting file " + deleted));
}

TEST_F(OldLogFilesTest, FileThatCannotBeDeletedIsReportedAndTheRestGoesOn)
{
    // A non-empty folder of a matching name cannot be removed like a file.
    const std::string stuck = "logfile_2014-01-02_03.04.05_stuck.txt";
    fs::create_directory(dir / stuck);
    std::ofstream(dir / stuck / "content") << "x";
    // Set last, because creating the file inside renews the folder's own write time and would make
    // it too young to be tried.
    fs::last_write_time(dir / stuck, now - std::chrono::hours(48));
    makeFile("logfile_2014-01-02_03.04.05_abcde.txt", std::chrono::hours(48));

    testsupport::RecordingLog log(logger);
    logfiles::deleteOldLogFiles(logger, dir.path().string(), 3600, now);

    EXPECT_TRUE(
        log.has(BaseLogger::ELevel_Warning, "BaseLogger", "Could not delete " + (dir / stuck).string()));
    // Directory order is unspecified, so the stuck entry may come first; the other old file must
    // go either way.
    EXPECT_FALSE(fs::exists(dir / "logfile_2014-01-02_03.04.05_abcde.txt"));
}

TEST_F(OldLogFilesTest, InitDeletesOldFilesAndReportsItAfterTheReplayMarker)
{
    makeFile("logfile_2014-01-02_03.04.05_abcde.txt", std::chrono::hours(48));
    makeFile("logfile_2014-01-02_03.04.05_fghij.txt", std::chrono::hours(1));
    logger.init({dir.path().string(), 86400});

    EXPECT_FALSE(fs::exists(dir / "logfile_2014-01-02_03.04.05_abcde.txt"));
    EXPECT_TRUE(fs::exists(dir / "logfile_2014-01-02_03.04.05_fghij.txt"));
    const std::vector<logviewer::RecordingClient::Line> lines = journal->lines();
    // Guards the index below. The deletion message is the middle one of three lines, not the
    // first.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].level, 3);
    EXPECT_EQ(lines[1].text, "Deleting file " + (dir / "logfile_2014-01-02_03.04.05_abcde.txt").string());
}

// Runs within the age limit each add a file: init() keeps the newest ones,
// room left for its own (which the recording client does not write), and
// nothing that is no engine log goes.
TEST_F(OldLogFilesTest, InitKeepsABoundedNumberOfTheNewestLogFiles)
{
    for (int i = 0; i < 25; ++i) {
        char name[64];
        // "run" and two digits fill the five random characters of the pattern, so these names
        // count as engine logs.
        std::snprintf(name, sizeof name, "logfile_2014-01-02_03.04.05_run%02d.logbuf", i);
        makeFile(name, std::chrono::minutes(25 - i)); // run24 the newest
    }
    makeFile("notes.txt", std::chrono::hours(1));
    // All 25 files are at most 25 minutes old, so the one-day age limit removes none. The limit of
    // 5 less one place for the new log leaves four, run21 to run24.
    logger.init({dir.path().string(), 86400, 5});

    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        left.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before comparing.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left,
        (std::vector<std::string>{"logfile_2014-01-02_03.04.05_run21.logbuf",
            "logfile_2014-01-02_03.04.05_run22.logbuf", "logfile_2014-01-02_03.04.05_run23.logbuf",
            "logfile_2014-01-02_03.04.05_run24.logbuf", "notes.txt"}));
}
