// The same recording replayed twice in the engine's deterministic mode gives
// the same page, pixel for pixel: the page is judged as files read back.
#include <scanpage/ScanPage.h>

#include <config/ConfigCore.h>
#include <recordsession/RecordSession.h>
#include <recordsession/SimulatedScanner.h>
#include <testsupport/TempDir.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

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

TEST(ScanPageReplayTest, DeterministicRegistrationReplaysARecordingToTheSamePageTwice)
{
    // The setting goes into a settings store of this test's own.
    testsupport::TempHome home;
    testsupport::TempDir dir;

    recordsession::SessionSummary recorded;
    {
        recordsession::SimulatedScanner scanner;
        recordsession::SessionOptions session;
        session.address = scanner.address();
        session.frames = 150;
        session.out = dir / "session";
        recorded = recordsession::recordSession(session);
    }
    ASSERT_EQ(recorded.framesRecorded, 150U);

    Utilities::ConfigCore core{QString()};
    core.set(Utilities::ConfigCore::keys().deterministicRegistration, true, false);

    const scanpage::ScanSummary first = replay(recorded.folder, dir / "first");
    const scanpage::ScanSummary second = replay(recorded.folder, dir / "second");
    ASSERT_GT(first.registeredFrames, 100);
    EXPECT_EQ(second.registeredFrames, first.registeredFrames);

    const QImage a(QString::fromStdString((dir / "first/page.png").string()));
    const QImage b(QString::fromStdString((dir / "second/page.png").string()));
    ASSERT_FALSE(a.isNull());
    ASSERT_FALSE(b.isNull());
    ASSERT_EQ(a.size(), b.size());
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0) << "of " << a.width() << " x " << a.height() << " pixels";
}

} // namespace
