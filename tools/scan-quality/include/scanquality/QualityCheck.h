#pragma once

#include "scanquality/PageComparison.h"
#include "scanquality/PoseComparison.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace scanquality {

// Every figure of one scan (live or replayed) against the truth.
struct QualityFigures {
    PageFigures page;
    PoseFigures poses;
    int bakedWidth = 0;
    int bakedHeight = 0;
    int bakedDpi = 0;
    // The true angle of the first frame the engine placed, degrees the way
    // PageFigures turns (the engine lays the page out in that frame's axes).
    double firstFrameDegrees = 0.0;
    int framesSent = 0; // by the scanner during the scan, or in the recording
    // Frames out of the engine's device layer, and of them those its frame
    // bouncer passed on to tracking (it drops, on purpose, frames that moved
    // too little since the last one); from the scan's recording, -1 without.
    int framesDelivered = -1;
    int framesPassed = -1;
    int framesRegistered = 0; // the engine's count
    int framesPlaced = 0; // frames in the blender with a pose
    int loopsClosed = 0; // as the engine's log reports them
    int finalAlignments = 0; // the same: rows aligned once more at the scan's end
    double scanSeconds = 0.0;
    double stopSeconds = 0.0; // stop to finished page
    // Frames registered per second of scanning.
    double throughput = 0.0;
    std::string stopReason;
};

struct QualityCheckOptions {
    // 1 to 4: 400, 300, 200 or 100 dpi.
    int resolution = 3;
    // Where the engine folders, the baked pages and the recording go.
    std::filesystem::path workFolder;
    // Also replay the live scan's recording and measure that.
    bool replay = true;
    // The hand's speed along the rows, page pixels per second; 0 keeps the
    // simulator's whole-page sweep as it is.
    double speed = 0.0;
    // Writes the page picture (page.png), the baked pages (live.png,
    // replay.png) and the poses
    // (truth-, live- and replay-poses.txt) into the work folder.
    bool keepPages = true;
    // Instead of scanning, replays the recording an earlier check left in
    // the work folder, against the truth and live poses it wrote there; each
    // such replay gets a fresh engine folder (replay-1, replay-2, ...).
    bool replayAgain = false;
    // Told when a replay is about to start, and then asked with the frames
    // registered so far while it runs (true ends it early); a benchmark's
    // probes. Unset, the replay runs to its end.
    std::function<void()> onReplayReady;
    std::function<bool(int registeredFrames)> replayProgress;
    // How often replayProgress is asked (see EngineScanOptions).
    std::chrono::milliseconds replayProgressInterval{33};
};

struct QualityCheckResult {
    QualityFigures live;
    std::optional<QualityFigures> replay;
    std::string replayFailure; // why there is no replay figure
    double scannerFrameRate = 0.0; // frames per second the scanner sends
    int pageDpi = 0;
    int sweepRows = 0;
    double sweepSeconds = 0.0;
    std::filesystem::path recording;
    // The page picture as written into the work folder (page.png), when kept.
    std::filesystem::path pagePicture;
};

// Scans a whole page from the in-process scanner simulator through the
// engine's facade, then replays the scan's recording, and measures both
// against the simulator's page picture and true poses. Throws ScanFailure
// when the live scan gives nothing to measure.
QualityCheckResult runQualityCheck(const QualityCheckOptions& options);

struct EngineScan;

// Measures one scan: its baked page against the page picture (drawn at
// pageDpi) and the frames' poses against the true ones (both in camera
// pixels); framesSent is reported as is.
QualityFigures measureScan(const EngineScan& scan, const FramePoses& poses, const cv::Mat& picture,
    double pageDpi, const FramePoses& truth, int framesSent, const PageComparisonSettings& settings = {});

// worstFrames: also list that many frames with the largest pose errors.
void printFigures(
    std::ostream& out, const std::string& title, const QualityFigures& figures, int worstFrames = 0);
void printResult(std::ostream& out, const QualityCheckResult& result, int worstFrames = 0);

} // namespace scanquality
