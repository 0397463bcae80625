/*
 * Checks the usage log by writing records through the logging macros and reading the files back.
 * The log is configured once per process in a temporary home, and the tests share that folder, so
 * TearDown() has to close the log and reset its switches after each test. Lines are split into
 * logger name and text, which lets the tests compare banners, categories, suppressed repeats and
 * rolled files.
 */
#include "services/usage/UtilizationLogger.h"

#include "testsupport/TempDir.h"

#include <gtest/gtest.h>
#include <log4cplus/initializer.h>
#include <log4cplus/logger.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <sys/stat.h>
#include <vector>

namespace {

struct Line {
    QString logger; // as printed, padding included
    QString text;
};

// One log folder per process, configured the way the program configures it.
const QString& logFolder()
{
    // The order matters: log4cplus must be initialized before it is configured, and statics are
    // destroyed in reverse, so it also outlives the temporary home. The lambda runs on the first
    // call only, and later calls return the same folder.
    static log4cplus::Initializer initializer;
    static testsupport::TempHome home;
    static const QString folder = [] {
        const QString logs = QString::fromStdString((home.home() / "logs").string());
        Logging::Secret::configureProperties(logs, QStringLiteral(":/deployment.properties.default"));
        return logs;
    }();
    return folder;
}

std::vector<Line> readLines(const QString& path)
{
    QFile file(path);
    std::vector<Line> lines;
    // A missing file reads like an empty one; tests that care about the difference ask
    // QFile::exists().
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    // The logger name is matched lazily up to the first " - ", which keeps its padding, and the
    // rest of the line is the text.
    static const QRegularExpression format(R"(^\d\d\.\d\d\.\d{4}, [^,]+\.\d{3}, (.+?) - (.*)$)");
    for (const QString& raw : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = format.match(raw);
        // A line in another format fails the test but is still added with empty fields, so the
        // number of lines stays right.
        EXPECT_TRUE(match.hasMatch()) << raw.toStdString();
        lines.push_back({match.captured(1), match.captured(2).trimmed()});
    }
    return lines;
}

QStringList texts(const std::vector<Line>& lines)
{
    QStringList result;
    for (const Line& line : lines)
        result << line.text;
    return result;
}

class UtilizationLog : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(logFolder().isEmpty()); }
    // shutdown() deletes the usage files but leaves measurement switched on, hence the separate
    // call. Clearing the last record keeps a repeat in the next test from being suppressed.
    void TearDown() override
    {
        Logging::Secret::shutdown();
        Logging::Secret::setMeasurementEnabled(false);
        Logging::Secret::lastMeasurement.clear();
    }

    QString file(const QString& name = QStringLiteral("Utilization.log")) const
    {
        return logFolder() + "/" + name;
    }
    std::vector<Line> lines(const QString& name = QStringLiteral("Utilization.log")) const
    {
        return readLines(file(name));
    }
};

} // namespace

TEST_F(UtilizationLog, OffRecordsNothingAndBuildsNoText)
{
    // Counts how often the text is built. While measurement is off, the macros must not evaluate
    // their arguments.
    int built = 0;
    auto expensive = [&built] {
        ++built;
        return QStringLiteral("text");
    };
    for (int i = 0; i < 3; ++i) {
        LOG_MEASUREMENT("Application", "Open file", expensive());
        LOG_MEASUREMENT_CHANGED("EditMode", expensive());
    }
    EXPECT_EQ(built, 0);
    EXPECT_FALSE(QFile::exists(file()));
    // exists() only looks a logger up, whereas getInstance() would create it.
    EXPECT_FALSE(log4cplus::Logger::exists("Utilization"));
    EXPECT_FALSE(log4cplus::Logger::exists("Utilization.Application"));
}

TEST_F(UtilizationLog, FirstRecordWritesTheBannerThenEveryRecordOnItsCategoryLogger)
{
    Logging::Secret::setMeasurementEnabled(true);
    LOG_MEASUREMENT("Application", "Open file", QStringLiteral("/tmp/a b.pdf"));
    LOG_MEASUREMENT("Setting", "AlwaysOnTop:", "true");
    LOG_MEASUREMENT("", "Start up");
    LOG_MEASUREMENT("VeryLongCategoryNameHere", "Long");

    const std::vector<Line> written = lines();
    // Four records give five lines, because the first one brings the banner with it.
    ASSERT_EQ(written.size(), 5u);
    // Names are padded to 25 characters and longer ones are printed in full. An empty category
    // writes to the parent logger, which also carries the banner.
    const std::vector<std::pair<QString, QString>> expected = {
        {"Utilization              ", "<<< NEW SESSION >>>"},
        {"Utilization.Application  ", "Open file \"/tmp/a b.pdf\""},
        {"Utilization.Setting      ", "AlwaysOnTop: true"},
        {"Utilization              ", "Start up"},
        {"Utilization.VeryLongCategoryNameHere", "Long"},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(written[i].logger, expected[i].first) << i;
        EXPECT_EQ(written[i].text, expected[i].second) << i;
    }
}

TEST_F(UtilizationLog, RepeatSuppressedFormWritesOneLinePerRunOfEqualRecords)
{
    using Step = std::pair<bool, std::pair<const char*, const char*>>; // (changed-only form, record)
    struct Case {
        const char* name;
        std::vector<Step> steps;
        QStringList expected;
    };
    // A record is dropped only if it equals the one just before it, and plain records count as
    // that one too: after "Accept" the slider is written again.
    const std::vector<Case> cases = {
        {"a drag gives one line",
            {{true, {"EditMode", "Brightness slider"}}, {true, {"EditMode", "Brightness slider"}},
                {true, {"EditMode", "Brightness slider"}}},
            {"Brightness slider"}},
        {"a plain record breaks the run",
            {{true, {"EditMode", "Brightness slider"}}, {false, {"EditMode", "Accept"}},
                {true, {"EditMode", "Brightness slider"}}},
            {"Brightness slider", "Accept", "Brightness slider"}},
        {"another changed-only record breaks the run",
            {{true, {"EditMode", "Pan scene"}}, {true, {"EditMode", "Wheel-zoom"}},
                {true, {"EditMode", "Pan scene"}}},
            {"Pan scene", "Wheel-zoom", "Pan scene"}},
        // The key runs category and text together without a separator.
        {"keys that run together are equal", {{true, {"Edit", "ModeErase"}}, {true, {"EditMode", "Erase"}}},
            {"ModeErase"}},
    };
    for (const Case& c : cases) {
        Logging::Secret::setMeasurementEnabled(true);
        for (const Step& step : c.steps) {
            // Without braces, each macro has to expand to a single statement, or the else would
            // lose its if.
            if (step.first)
                LOG_MEASUREMENT_CHANGED(step.second.first, step.second.second);
            else
                LOG_MEASUREMENT(step.second.first, step.second.second);
        }
        QStringList written = texts(lines());
        ASSERT_FALSE(written.isEmpty()) << c.name;
        written.removeFirst(); // the banner
        EXPECT_EQ(written, c.expected) << c.name;
        // Called by hand so that the next row starts with a closed log, a new banner and no last
        // record. GoogleTest calls it once more after the test, so it must bear repeating.
        TearDown();
    }
}

TEST_F(UtilizationLog, RollOverMovesTheRecordsSoFarToTheNumberedFiles)
{
    Logging::Secret::rollOverMeasurementLog(); // not open yet: nothing happens
    EXPECT_FALSE(QFile::exists(file()));

    Logging::Secret::setMeasurementEnabled(true);
    LOG_MEASUREMENT("Application", "first");
    Logging::Secret::rollOverMeasurementLog();
    LOG_MEASUREMENT("Application", "second");
    // The second roll moves .1 to .2 and the current file to .1, so the oldest records have the
    // highest number. The banner belongs to the session and isn't repeated in the new files.
    Logging::Secret::rollOverMeasurementLog();
    LOG_MEASUREMENT("Application", "third");

    EXPECT_EQ(texts(lines("Utilization.log.2")), (QStringList{"<<< NEW SESSION >>>", "first"}));
    EXPECT_EQ(texts(lines("Utilization.log.1")), QStringList{"second"});
    EXPECT_EQ(texts(lines()), QStringList{"third"});
}

TEST_F(UtilizationLog, TheUsageLogsAreForTheUserAloneWhateverTheUmask)
{
    // With this mask, a file created with mode 0666 would end up as 0644, readable by others.
    const mode_t previous = umask(022);
    Logging::Secret::setMeasurementEnabled(true);
    LOG_MEASUREMENT("Application", "first");
    Logging::Secret::rollOverMeasurementLog();
    LOG_MEASUREMENT("Application", "second");
    // Restored before the checks, since a failing ASSERT leaves the test at once.
    umask(previous);
    for (const char* name : {"Utilization.log", "Utilization.log.1"}) {
        struct stat st { };
        ASSERT_EQ(stat(QFile::encodeName(file(name)).constData(), &st), 0) << name;
        // The mask drops the file type bits that st_mode also holds.
        EXPECT_EQ(st.st_mode & 07777, 0600u) << name;
    }
}

TEST_F(UtilizationLog, ShutdownDeletesEveryUsageLogFileAndTheNextRecordStartsAgain)
{
    Logging::Secret::setMeasurementEnabled(true);
    LOG_MEASUREMENT("Application", "before");
    Logging::Secret::rollOverMeasurementLog();
    LOG_MEASUREMENT("Application", "still before");
    // Neither name comes from the single roll above, so the files must be found by the start of
    // their name.
    for (const char* name : {"Utilization.log.old", "Utilization.log.7"}) {
        QFile extra(file(name));
        ASSERT_TRUE(extra.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(logFolder()).mkdir("Utilization.log.dir"));

    Logging::Secret::shutdown();
    // The switch survives a shutdown, which is why the record further down opens a new log without
    // enabling it again.
    EXPECT_TRUE(Logging::Secret::measurementEnabled);
    const QStringList left
        = QDir(logFolder()).entryList({"Utilization*"}, QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_EQ(left, QStringList{"Utilization.log.dir"}); // files only
    EXPECT_TRUE(QFile::exists(file("Ui.log"))); // the application's own logs stay
    // The log folder is shared with the other tests, so the extra folder must not stay.
    ASSERT_TRUE(QDir(logFolder()).rmdir("Utilization.log.dir"));

    LOG_MEASUREMENT("Application", "after");
    EXPECT_EQ(texts(lines()), (QStringList{"<<< NEW SESSION >>>", "after"}));
}
