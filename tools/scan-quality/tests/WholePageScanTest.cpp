// A whole page scanned from the simulator through the engine, and the scan's
// recording replayed, each judged against the page and the movement the
// simulator drew. Takes a minute or two: the sweep runs in real time.

#include <scanquality/QualityCheck.h>

#include <testsupport/TempDir.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using scanquality::QualityFigures;

struct Threshold {
    const char* name;
    std::function<bool(const QualityFigures&)> met;
    std::function<std::string(const QualityFigures&)> measured;
};

std::string number(double value)
{
    std::ostringstream text;
    text.precision(4);
    text << value;
    return text.str();
}

const std::vector<Threshold>& thresholds()
{
    static const std::vector<Threshold> table = {
        {"the page is found on the page picture", [](const QualityFigures& f) { return f.page.found; },
            [](const QualityFigures& f) { return std::to_string(f.page.matches) + " feature pairs"; }},
        {"the page in its own orientation",
            [](const QualityFigures& f) {
                return f.page.found && !f.page.mirrored && f.page.quarterTurns == 0
                    && std::abs(f.page.residualDegrees - f.firstFrameDegrees) < 0.25;
            },
            [](const QualityFigures& f) {
                return f.page.orientation() + ", " + number(f.page.residualDegrees)
                    + " degrees against the first frame's " + number(f.firstFrameDegrees);
            }},
        {"the scale within 1 % of the stated dpi",
            [](const QualityFigures& f) { return f.page.found && std::abs(f.page.scaleRatio - 1.0) <= 0.01; },
            [](const QualityFigures& f) { return number(f.page.scaleRatio); }},
        {"SSIM at least 0.95 over the covered area",
            [](const QualityFigures& f) { return f.page.found && f.page.ssim >= 0.95; },
            [](const QualityFigures& f) { return number(f.page.ssim); }},
        {"the whole page covered", [](const QualityFigures& f) { return f.page.coverage >= 0.97; },
            [](const QualityFigures& f) { return number(f.page.coverage); }},
        {"tile misalignment RMS at most 0.5 page pixels",
            [](const QualityFigures& f) { return f.page.tiles >= 100 && f.page.tileShiftRms <= 0.5; },
            [](const QualityFigures& f) {
                return number(f.page.tileShiftRms) + " over " + std::to_string(f.page.tiles) + " tiles";
            }},
        // Every frame the frame bouncer passes on is registered (it drops
        // near-duplicates on purpose; their motion goes on with the next).
        // Whether the live scan keeps up with the scanner, losing none on
        // the way in, depends on the machine: bench_scanquality measures it.
        {"every frame passed to tracking registered",
            [](const QualityFigures& f) {
                return f.framesPassed > 0 && f.framesRegistered >= f.framesPassed;
            },
            [](const QualityFigures& f) {
                return std::to_string(f.framesRegistered) + " registered of "
                    + std::to_string(f.framesPassed);
            }},
        {"pose error RMS at most 0.5 camera pixels",
            [](const QualityFigures& f) { return f.poses.compared > 0 && f.poses.rms <= 0.5; },
            [](const QualityFigures& f) {
                return number(f.poses.rms) + " over " + std::to_string(f.poses.compared) + " frames";
            }},
        {"pose error at most 2 camera pixels",
            [](const QualityFigures& f) { return f.poses.compared > 0 && f.poses.max <= 2.0; },
            [](const QualityFigures& f) { return number(f.poses.max); }},
        {"loops closed on the return passes", [](const QualityFigures& f) { return f.loopsClosed > 0; },
            [](const QualityFigures& f) { return std::to_string(f.loopsClosed); }},
    };
    return table;
}

// What a live scan may show on a machine too busy to keep up with the
// scanner: the engine merges the frames it cannot take in time, and loops
// close only where the loop search gets its turn between frames (from one
// to four on the same sweep, by how the threads fell). That is the
// machine's speed, which the benchmark measures; a replay waits for the
// engine, so there every frame must register and loops must close.
bool liveOnlySpeedFigure(const std::string& name)
{
    return name == "every frame passed to tracking registered" || name == "loops closed on the return passes";
}

// Checks every threshold on one scan's figures.
void check(const std::string& scan, const QualityFigures& figures, bool live)
{
    for (const Threshold& threshold : thresholds()) {
        if (threshold.met(figures))
            continue;
        const std::string what
            = scan + ": " + threshold.name + " (measured " + threshold.measured(figures) + ")";
        if (live && liveOnlySpeedFigure(threshold.name))
            std::cout << what << ": the machine did not keep up with the scanner\n";
        else
            ADD_FAILURE() << what;
    }
}

TEST(WholePageScanTest, LiveScanAndItsReplayMatchThePage)
{
    testsupport::TempDir dir;
    scanquality::QualityCheckOptions options;
    options.workFolder = dir / "quality";
    options.resolution = 3;
    const scanquality::QualityCheckResult result = scanquality::runQualityCheck(options);
    scanquality::printResult(std::cout, result);

    check("live scan", result.live, true);
    ASSERT_TRUE(result.replay.has_value()) << "no replay: " << result.replayFailure;
    check("replay", *result.replay, false);
}

} // namespace
