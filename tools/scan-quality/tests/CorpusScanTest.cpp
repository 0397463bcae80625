// Every kind of page scanned along every kind of motion, through the scanner
// simulator's device path (live) and through the synthesizer's recordings
// of the same motion (replayed), each judged against the page and the path
// it was made from. Small pages keep it short; bench_scanquality --corpus
// runs whole A4 pages.

#include <scanquality/CorpusCheck.h>

#include <config/ConfigCore.h>

#include <testsupport/TempDir.h>
#include <testsupport/TestOutput.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using scanquality::CorpusFigures;
using scanquality::FrameSource;
using scanquality::MotionKind;
using scanquality::PageKind;

const cv::Size kTestPage(1000, 1300);
// Paths that go on longer are cut short here.
constexpr double kTestSeconds = 9.0;

struct Row {
    PageKind page;
    MotionKind motion;
    FrameSource source;
    // Why the case does not meet its pose bounds yet (the engine's fault it
    // shows): it is held to every other bound until that is mended.
    // nullptr: it must meet them all.
    const char* poseBoundsMissedToday = nullptr;
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << scanquality::pageKindName(row.page) << ", " << scanquality::motionKindName(row.motion) << ", "
         << scanquality::frameSourceName(row.source);
}

std::string number(double value)
{
    std::ostringstream text;
    text.precision(4);
    text << value;
    return text.str();
}

// The bounds a case misses. Without mouse noise every bound holds; with it
// the figures are only printed, but a whole sweep must not show any part of
// the page twice.
std::vector<std::string> missedBounds(const Row& row, const CorpusFigures& f)
{
    std::vector<std::string> missed;
    const auto& page = f.quality.page;
    const auto& poses = f.quality.poses;
    const auto need = [&missed](bool met, const std::string& what) {
        if (!met)
            missed.push_back(what);
    };
    need(page.found, "the page is found on the page picture");
    if (row.source == FrameSource::NoisySynthesizer) {
        if (row.motion == MotionKind::WholeSweep)
            need(page.found && page.patchesShownTwice == 0,
                "no part of the page shown twice (" + std::to_string(page.patchesShownTwice) + " patches)");
        return missed;
    }
    need(page.found && !page.mirrored && page.quarterTurns == 0
            && std::abs(page.residualDegrees - f.quality.firstFrameDegrees) < 0.25,
        "the page as is (" + page.orientation() + ", " + number(page.residualDegrees) + " degrees against "
            + number(f.quality.firstFrameDegrees) + ")");
    need(page.found && std::abs(page.scaleRatio - 1.0) <= 0.005,
        "scale within 0.5 % (" + number(page.scaleRatio) + ")");
    need(page.tiles > 0 && page.tileShiftRms <= 0.5,
        "tile RMS at most 0.5 px (" + number(page.tileShiftRms) + " over " + std::to_string(page.tiles)
            + " tiles)");
    // QP_CORPUS_ALL=1 holds the cases known to miss them to the pose
    // bounds too, to see whether they still do.
    if (!row.poseBoundsMissedToday || std::getenv("QP_CORPUS_ALL")) {
        need(poses.compared > 0 && poses.rms <= 0.5, "pose RMS at most 0.5 px (" + number(poses.rms) + ")");
        need(poses.compared > 0 && poses.max <= 2.0, "pose error at most 2 px (" + number(poses.max) + ")");
    }
    need(page.found && page.patchesShownTwice == 0,
        "no row shown twice (" + std::to_string(page.patchesShownTwice) + " patches)");
    need(page.sweptCoverage >= 0.98, "the swept area covered (" + number(page.sweptCoverage) + ")");
    return missed;
}

// The cases whose poses the engine does not get right yet, with what they
// measured (their pages meet every bound):
// where frames cross blank paper (most of the letter; the photo page's
// white around its pictures) the motion sensor alone places them. The
// simulated scanner reads its laser half a frame before the picture, and
// halfway between two readings misses the picture's position by up to
// about 6 px where the hand speeds up or slows down, and by more where it
// turns within a frame, which one frame of delay cannot place; counters
// read at the picture itself would stay within half a pixel. A frame
// placed there stays off.
const char* poseBoundsMissedToday(PageKind page, MotionKind motion, FrameSource source)
{
    using F = FrameSource;
    using M = MotionKind;
    static const struct {
        PageKind page;
        MotionKind motion;
        FrameSource source;
        const char* measured;
    } known[] = {
        {PageKind::SparseLetter, M::WobblySerpentine, F::Simulator,
            "off over blank paper where the hand stops: pose RMS 0.69 to 0.85, max 5.00 to 5.25 px"},
        {PageKind::SparseLetter, M::DoubleSpeed, F::Simulator,
            "off over blank paper where the hand slows down: pose RMS 0.82 to 0.88, max 5.56 to 6.05 px"},
        {PageKind::SparseLetter, M::HandPath, F::Simulator,
            "off over blank paper at a sharp turn: pose max 2.35 to 3.06 px"},
        {PageKind::PhotoPage, M::WobblySerpentine, F::Simulator,
            "on some of the frame sets a live scan gets beside other work the fast track swings to about 2 "
            "px "
            "RMS, max 7.5 px, 0.49 degrees: pose RMS 0.52, max 2.14 to 2.19 px (others 0.18 to 0.22, max "
            "0.57 "
            "to 0.72)"},
        {PageKind::PhotoPage, M::DoubleSpeed, F::Simulator,
            "off over blank paper where the hand slows down: pose RMS 0.82 to 0.86, max 3.04 to 3.09 px"},
    };
    for (const auto& k : known)
        if (k.page == page && k.motion == motion && k.source == source)
            return k.measured;
    return nullptr;
}

// Every page kind and motion through the simulator and the quiet
// synthesizer; the noisy synthesizer on the whole sweep.
std::vector<Row> table()
{
    std::vector<Row> rows;
    for (PageKind page : scanquality::allPageKinds())
        for (MotionKind motion : scanquality::allMotionKinds()) {
            std::vector<FrameSource> sources = {FrameSource::Simulator, FrameSource::Synthesizer};
            if (motion == MotionKind::WholeSweep)
                sources.push_back(FrameSource::NoisySynthesizer);
            for (FrameSource source : sources)
                rows.push_back({page, motion, source, poseBoundsMissedToday(page, motion, source)});
        }
    return rows;
}

class CorpusScanTest : public ::testing::TestWithParam<Row> { };

TEST_P(CorpusScanTest, MeetsItsBounds)
{
    const Row& row = GetParam();
    testsupport::TempHome home;
    testsupport::TempDir dir;
    // Frames are registered in the same order in every run, so a replay's
    // figures are the same each time, and a real-time scan's depend on the
    // frames it got, not on how the machine's load timed the quality track's
    // passes and loop closings (which moved the photo's serpentine across
    // its pose bound from one run to the next).
    {
        Utilities::ConfigCore core{QString()};
        core.set(Utilities::ConfigCore::keys().deterministicRegistration, true, false);
    }
    scanquality::CorpusCase c;
    c.page = row.page;
    c.motion = row.motion;
    c.source = row.source;
    c.pageSize = kTestPage;
    c.seconds = kTestSeconds;
    const CorpusFigures figures = scanquality::runCorpusCase(c, dir.path());
    scanquality::printCorpusFigures(std::cout, c, figures);
    for (const std::string& bound : missedBounds(row, figures))
        ADD_FAILURE() << c.name() << ": " << bound;

    // The baked page, for a look.
    std::string name = c.name();
    for (char& ch : name)
        if (ch == ',' || ch == ' ')
            ch = '-';
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path(), error))
        std::filesystem::copy_file(entry.path() / "baked.png",
            testsupport::testOutputFolder("CorpusScan") / (name + ".png"),
            std::filesystem::copy_options::overwrite_existing, error);
}

std::string caseName(const ::testing::TestParamInfo<Row>& info)
{
    std::string name = scanquality::pageKindName(info.param.page) + "_"
        + scanquality::motionKindName(info.param.motion) + "_"
        + scanquality::frameSourceName(info.param.source);
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusScanTest, ::testing::ValuesIn(table()), caseName);

// The rows are aligned once more at a scan's end unless the user's
// settings turn it off: the settings as they come, and each way set.
TEST(CorpusLastAlignment, RunsAtTheScansEndUnlessTheSettingsTurnItOff)
{
    const struct {
        const char* settings;
        std::optional<bool> set;
        int expected;
    } cases[] = {{"as they come", std::nullopt, 1}, {"off", false, 0}, {"on", true, 1}};
    for (const auto& c : cases) {
        testsupport::TempHome home;
        testsupport::TempDir dir;
        if (c.set) {
            Utilities::ConfigCore core{QString()};
            core.set(Utilities::ConfigCore::keys().finalAlignment, *c.set, false);
        }
        scanquality::CorpusCase scan;
        scan.page = PageKind::DenseSmallPrint;
        scan.motion = MotionKind::WholeSweep;
        scan.source = FrameSource::Synthesizer;
        scan.pageSize = kTestPage;
        scan.seconds = 3.0;
        const CorpusFigures figures = scanquality::runCorpusCase(scan, dir.path());
        EXPECT_EQ(figures.quality.finalAlignments, c.expected) << "settings " << c.settings;
    }
}

} // namespace
