// The same recording replayed twice in the engine's deterministic mode gives
// the same page, pixel for pixel and byte for byte, and whatever the process
// scanned before, the same page as a process of its own: the pages are
// judged as files read back.
#include <scanpage/ScanPage.h>

#include <config/ConfigCore.h>
#include <recordsession/RecordSession.h>
#include <recordsession/SimulatedScanner.h>
#include <testsupport/TempDir.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

scanpage::ScanSummary replay(const fs::path& recording, const fs::path& folder)
{
    scanpage::ScanOptions options;
    options.replay = recording;
    options.resolution = 4;
    options.engineFolder = folder / "engine";
    options.out = folder / "page.png";
    options.connectTimeout = options.framesTimeout = options.readyTimeout = 120s;
    return scanpage::scanPage(options);
}

recordsession::SessionSummary record(int frames, const fs::path& out)
{
    recordsession::SimulatedScanner scanner;
    recordsession::SessionOptions session;
    session.address = scanner.address();
    session.frames = frames;
    session.out = out;
    return recordsession::recordSession(session);
}

std::string fileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// How many pixels of the two page files differ; -1 when one is missing or
// their sizes differ.
long differingPixels(const fs::path& first, const fs::path& second)
{
    const QImage a(QString::fromStdString(first.string()));
    const QImage b(QString::fromStdString(second.string()));
    if (a.isNull() || b.isNull() || a.size() != b.size())
        return -1;
    long differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return differing;
}

TEST(ScanPageReplayTest, DeterministicRegistrationReplaysARecordingToTheSamePageTwice)
{
    // The setting goes into a settings store of this test's own.
    testsupport::TempHome home;
    testsupport::TempDir dir;

    const recordsession::SessionSummary recorded = record(150, dir / "session");
    ASSERT_EQ(recorded.framesRecorded, 150U);

    Utilities::ConfigCore core{QString()};
    core.set(Utilities::ConfigCore::keys().deterministicRegistration, true, false);

    const scanpage::ScanSummary first = replay(recorded.folder, dir / "first");
    const scanpage::ScanSummary second = replay(recorded.folder, dir / "second");
    ASSERT_GT(first.registeredFrames, 100);
    EXPECT_EQ(second.registeredFrames, first.registeredFrames);

    EXPECT_EQ(differingPixels(dir / "first/page.png", dir / "second/page.png"), 0);
    // Byte for byte: the page file holds nothing of the run it came from.
    const std::string bytes = fileBytes(dir / "first/page.png");
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(fileBytes(dir / "second/page.png") == bytes);
}

TEST(ScanPageReplayTest, DeterministicReplayAfterOtherScansGivesThePageOfAProcessOfItsOwn)
{
    testsupport::TempDir dir;
    recordsession::SessionSummary other;
    recordsession::SessionSummary recorded;
    {
        // Before: another home, whose settings leave the registration
        // as it is in a live scan.
        testsupport::TempHome before;
        other = record(90, dir / "other");
        recorded = record(150, dir / "session");
        ASSERT_EQ(recorded.framesRecorded, 150U);
        ASSERT_GT(replay(other.folder, dir / "before").registeredFrames, 0);
    }

    testsupport::TempHome home;
    Utilities::ConfigCore core{QString()};
    core.set(Utilities::ConfigCore::keys().deterministicRegistration, true, false);
    const scanpage::ScanSummary here = replay(recorded.folder, dir / "here");
    ASSERT_GT(here.registeredFrames, 100);

    // The same replay in a process that scanned nothing before, under the
    // same settings (it takes this process's home).
    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(QP_SCAN_PAGE_PROGRAM),
        QStringList{QStringLiteral("--replay"), QString::fromStdString(recorded.folder.string()),
            QStringLiteral("--resolution"), QStringLiteral("4"), QStringLiteral("--timeout"),
            QStringLiteral("120"), QStringLiteral("--engine-folder"),
            QString::fromStdString((dir / "alone/engine").string()), QStringLiteral("--out"),
            QString::fromStdString((dir / "alone/page.png").string())});
    ASSERT_TRUE(program.waitForFinished(400000)) << program.readAll().toStdString();
    ASSERT_EQ(program.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(program.exitCode(), 0) << program.readAll().toStdString();

    EXPECT_EQ(differingPixels(dir / "here/page.png", dir / "alone/page.png"), 0)
        << "the page replayed after other scans against the page of a process of its own";
}

} // namespace
