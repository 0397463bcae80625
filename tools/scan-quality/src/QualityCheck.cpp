/*
 * Scans a simulated page with the engine, then compares the baked page with the page's own picture
 * and the frame poses with the path the simulator took, and prints the figures. A full check runs
 * the live scan, collects the true poses in camera pixels and may then replay the scan's recording
 * against the same truth. A replay numbers its frames differently, so capture times tie its poses
 * back to the live ones before they are compared. A check that only replays reads the truth and
 * the live poses from text files in the work folder, so an earlier run must have both recorded and
 * kept its pages.
 */
#include "scanquality/QualityCheck.h"

#include "scanquality/EngineScan.h"

#include <recordsession/SimulatedScanner.h>
#include <scannersim/PageTruth.h>
#include <scannersim/ScannerSimulator.h>

#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <memory>
#include <ostream>
#include <unordered_map>

namespace scanquality {

namespace fs = std::filesystem;

// The poses come apart from the scan so that a replay can be compared under its live frame
// numbers. framesPlaced still counts scan.poses, so a replayed frame that matched no live frame is
// in that count but not in the pose comparison.
QualityFigures measureScan(const EngineScan& scan, const FramePoses& poses, const cv::Mat& picture,
    double pageDpi, const FramePoses& truth, int framesSent, const PageComparisonSettings& settings)
{
    QualityFigures figures;
    figures.page = comparePage(scan.page, scan.dpi, picture, pageDpi, settings);
    figures.poses = comparePoses(poses, truth);
    if (figures.poses.compared > 0 && !poses.empty()) {
        // The lowest engine number plus the offset the comparison found is that frame's number in
        // the truth: a lowest id of 1 with an offset of -1 gives truth frame 0. The check for
        // empty poses above keeps this from reading through end().
        const int first = std::min_element(poses.begin(), poses.end(),
                              [](const FramePose& a, const FramePose& b) { return a.id < b.id; })
                              ->id
            + figures.poses.idOffset;
        // The truth can have gaps in its numbers, so the frame is looked up by id and not by
        // position. Without a match firstFrameDegrees keeps its default.
        for (const FramePose& pose : truth)
            if (pose.id == first)
                figures.firstFrameDegrees = pose.phi * 180.0 / M_PI;
    }
    figures.bakedWidth = scan.page.cols;
    figures.bakedHeight = scan.page.rows;
    figures.bakedDpi = scan.dpi;
    figures.framesSent = framesSent;
    figures.framesRegistered = scan.registeredFrames;
    figures.framesPlaced = static_cast<int>(scan.poses.size());
    figures.loopsClosed = scan.loopsClosed;
    figures.finalAlignments = scan.finalAlignments;
    figures.scanSeconds = scan.scanSeconds;
    figures.stopSeconds = scan.stopSeconds;
    // Registered frames over the active time, so 240 frames in 12 s give 20; a scan with no active
    // time gets 0 instead of a division by zero.
    figures.throughput = scan.activeSeconds > 0.0 ? scan.registeredFrames / scan.activeSeconds : 0.0;
    figures.stopReason = scan.stopReason;
    return figures;
}

namespace {

QualityFigures measure(const EngineScan& scan, const FramePoses& poses, const cv::Mat& picture,
    double pageDpi, const FramePoses& truth, int framesSent)
{
    return measureScan(scan, poses, picture, pageDpi, truth, framesSent);
}

// "id x y phi timestamp" lines, for a look at where the figures come from.
void writePoses(const fs::path& file, const FramePoses& poses)
{
    // Ten significant digits keep 1234.5678912 as 1234.567891, where the stream's default of six
    // would leave 1234.57. The angle stays in radians, as the comparison takes it.
    std::ofstream out(file);
    out << std::setprecision(10);
    for (const FramePose& pose : poses)
        out << pose.id << ' ' << pose.x << ' ' << pose.y << ' ' << pose.phi << ' ' << pose.timestamp << '\n';
}

// A list that cannot be opened ends the check with a ScanFailure, but one that opens and holds
// nothing gives an empty list.
FramePoses readPoses(const fs::path& file)
{
    std::ifstream in(file);
    if (!in)
        throw ScanFailure("no pose list " + file.string() + ": run the check once without replaying again");
    FramePoses poses;
    FramePose pose;
    // The fields must be read in the order writePoses writes them. Reading ends at the first entry
    // that does not parse, and the poses before it are kept.
    while (in >> pose.id >> pose.x >> pose.y >> pose.phi >> pose.timestamp)
        poses.push_back(pose);
    return poses;
}

// A replay numbers its frames afresh; each keeps the capture time it was
// recorded with, which names the live frame it was and so its number.
FramePoses withLiveNumbers(const FramePoses& replayed, const FramePoses& live)
{
    // Maps capture time to live frame number. A time of 0 counts as no time and is left out, and
    // where two live frames share a time emplace keeps the first.
    std::unordered_map<std::uint64_t, int> numberAt;
    for (const FramePose& pose : live)
        if (pose.timestamp != 0)
            numberAt.emplace(pose.timestamp, pose.id);
    FramePoses out;
    out.reserve(replayed.size());
    for (FramePose pose : replayed) {
        // If live frame 7 was captured at time 5000, the replayed frame with time 5000 becomes
        // frame 7 whatever the replay called it. A frame whose time no live pose has is dropped,
        // as there is no true pose to hold it against.
        const auto found = numberAt.find(pose.timestamp);
        if (found == numberAt.end())
            continue;
        pose.id = found->second;
        out.push_back(pose);
    }
    return out;
}

// The frame count a recording's pose list states on its second line
// ("cov_poses", then the count); -1 when the list is missing or odd.
int listedFrames(const fs::path& list)
{
    // A missing file needs no check of its own, because getline fails on a stream that did not
    // open. The first line is only passed over, and the upper limit on the count keeps the cast to
    // int in range.
    std::ifstream in(list);
    std::string kind;
    long long count = -1;
    if (!std::getline(in, kind) || !(in >> count) || count < 0 || count > 100000000)
        return -1;
    return static_cast<int>(count);
}

// Replays result.recording with its engine folders in `engineFolder` and
// measures the replay into result.
void replayRecording(const QualityCheckOptions& options, const fs::path& engineFolder, const cv::Mat& picture,
    double pageDpi, const FramePoses& truth, const FramePoses& livePoses, QualityCheckResult& result)
{
    // Without a recording there is nothing to run; the reason is kept as text, result.replay stays
    // unset and printResult shows the reason in place of figures.
    if (result.recording.empty()) {
        result.replayFailure = "the live scan wrote no recording";
        return;
    }
    EngineScanOptions replay;
    replay.replayFolder = result.recording;
    replay.resolution = options.resolution;
    replay.engineFolder = engineFolder;
    replay.onReady = options.onReplayReady;
    replay.enough = options.replayProgress;
    replay.progressInterval = options.replayProgressInterval;
    // A replay that fails must not cost the live figures already in the result, so a ScanFailure
    // becomes text here. Other exceptions go on to the caller.
    try {
        const EngineScan replayScan = runEngineScan(replay);
        const int recorded = listedFrames(result.recording / "poseEstimation_imageBouncer.txt");
        // For a replay the frames sent are those the recording lists, and the truth is the live
        // scan's, which is why the poses are renumbered first.
        result.replay = measure(
            replayScan, withLiveNumbers(replayScan.poses, livePoses), picture, pageDpi, truth, recorded);
        // The recording holds what passed the bouncer; all of it is replayed.
        result.replay->framesDelivered = result.replay->framesPassed = recorded;
        // The engine folder's name keeps the files of several replays apart: replay-2 gives
        // replay-2.png and replay-2-poses.txt. The poses are written under the replay's own
        // numbers, not the live ones.
        if (options.keepPages) {
            const std::string name = engineFolder.filename().string();
            cv::imwrite((options.workFolder / (name + ".png")).string(), replayScan.page);
            writePoses(options.workFolder / (name + "-poses.txt"), replayScan.poses);
        }
    } catch (const ScanFailure& failure) {
        result.replayFailure = failure.what();
    }
}

// Replays the recording an earlier check left in the work folder.
QualityCheckResult replayAgain(const QualityCheckOptions& options)
{
    // No live scan runs here, so the result's live figures and sweep data are left at their
    // defaults. The scanner is made only for its page picture and resolution.
    QualityCheckResult result;
    recordsession::SimulatedScanner scanner; // the same page as the live scan's
    scannersim::ScannerSimulator& simulator = scanner.simulator();
    const cv::Mat picture = simulator.pagePicture();
    const double pageDpi = simulator.pageDotsPerInch();
    result.pageDpi = static_cast<int>(pageDpi);
    result.scannerFrameRate = scannersim::SimulatorConfig().frameRate;
    // The live scan's engine folder is "live" in the work folder, so its recordings are looked for
    // in the logs below that.
    result.recording = newestRecording(options.workFolder / "live" / "logs");
    if (result.recording.empty())
        throw ScanFailure("no recording under " + (options.workFolder / "live" / "logs").string());
    const FramePoses truth = readPoses(options.workFolder / "truth-poses.txt");
    const FramePoses livePoses = readPoses(options.workFolder / "live-poses.txt");
    // Takes the first free number, so that earlier replays stay: with replay-1 there and replay-2
    // not, n ends at 2. An error while looking makes exists return false, which ends the loop
    // instead of throwing.
    int n = 1;
    std::error_code error;
    while (fs::exists(options.workFolder / ("replay-" + std::to_string(n)), error))
        ++n;
    replayRecording(options, options.workFolder / ("replay-" + std::to_string(n)), picture, pageDpi, truth,
        livePoses, result);
    return result;
}

} // namespace

// The path must be set before the scan starts, and the truth can be collected only after it, once
// the first and last frame numbers are known.
QualityCheckResult runQualityCheck(const QualityCheckOptions& options)
{
    if (options.replayAgain)
        return replayAgain(options);
    QualityCheckResult result;
    std::error_code error;
    fs::create_directories(options.workFolder, error);

    recordsession::SimulatedScanner scanner;
    scannersim::ScannerSimulator& simulator = scanner.simulator();
    const scannersim::SimulatorConfig config; // the simulated scanner's frame rate
    const cv::Mat picture = simulator.pagePicture();
    const double pageDpi = simulator.pageDotsPerInch();
    const double pagePixelsPerCameraPixel = scannersim::pagePixelsPerCameraPixel(pageDpi);
    auto sweepParameters
        = scannersim::WholePageSweep::forPage(picture.cols, picture.rows, pagePixelsPerCameraPixel);
    // A speed of zero or less keeps the one forPage chose.
    if (options.speed > 0.0)
        sweepParameters.speed = options.speed;
    auto sweep = std::make_unique<scannersim::WholePageSweep>(sweepParameters);
    result.pageDpi = static_cast<int>(pageDpi);
    result.scannerFrameRate = config.frameRate;
    // The rows and the duration must be read before the sweep is moved into the simulator, since
    // the pointer is empty after that.
    result.sweepRows = static_cast<int>(sweep->rowHeights().size());
    result.sweepSeconds = sweep->duration();
    simulator.setPath(std::move(sweep));
    // The sweep's clock runs with the frames sent: it has ended once this
    // many have gone out.
    const auto sweepFrames = static_cast<std::uint32_t>(std::ceil(result.sweepSeconds * config.frameRate));

    // The scan's frames are those from firstNumber up to, but not including, lastNumber. A
    // lastNumber of 0 means that the sweep's end was not seen yet.
    std::uint32_t firstNumber = 0;
    std::atomic<std::uint32_t> lastNumber{0};
    EngineScanOptions live;
    live.address = scanner.address();
    live.record = options.replay;
    live.resolution = options.resolution;
    live.engineFolder = options.workFolder / "live";
    // Frames sent before the engine was ready do not belong to the scan. With 12 sent by then, the
    // simulator's frame 15 becomes frame 3 of the truth.
    live.onReady = [&] { firstNumber = simulator.framesSent(); };
    // A sweep of 10.02 s at 50 frames/s is over once 501 frames are out. The count at that moment
    // is kept, so that frames sent while the engine finishes stay out of the truth.
    live.enough = [&](int) {
        const std::uint32_t sent = simulator.framesSent();
        if (sent < sweepFrames)
            return false;
        lastNumber = sent;
        return true;
    };
    const EngineScan liveScan = runEngineScan(live);
    // The scan can also end before the sweep does, when the engine stops early; then the frames
    // sent up to now bound the truth.
    if (lastNumber == 0)
        lastNumber = simulator.framesSent();

    // Where each frame's view centre was, in camera pixels, numbered from
    // the scan's start.
    FramePoses truth;
    // Dividing turns page pixels into camera pixels: x 300 at 2 page pixels per camera pixel is
    // 150. A frame without a true pose is left out and its number is not given to the next one.
    for (std::uint32_t number = firstNumber; number < lastNumber; ++number)
        if (const auto pose = simulator.truePose(number))
            truth.push_back({static_cast<int>(number - firstNumber), pose->x / pagePixelsPerCameraPixel,
                pose->y / pagePixelsPerCameraPixel, pose->phi});
    result.live = measure(
        liveScan, liveScan.poses, picture, pageDpi, truth, static_cast<int>(lastNumber - firstNumber));
    // The live scan is asked to record only when a replay is wanted; without a recording these two
    // counts keep their defaults.
    if (!liveScan.recording.empty()) {
        result.live.framesDelivered = listedFrames(liveScan.recording / "poseEstimation_driver.txt");
        result.live.framesPassed = listedFrames(liveScan.recording / "poseEstimation_imageBouncer.txt");
    }
    // The two pose lists are what a later check that only replays reads back, so their names must
    // match those in replayAgain.
    if (options.keepPages) {
        result.pagePicture = options.workFolder / "page.png";
        cv::imwrite(result.pagePicture.string(), picture);
        cv::imwrite((options.workFolder / "live.png").string(), liveScan.page);
        writePoses(options.workFolder / "truth-poses.txt", truth);
        writePoses(options.workFolder / "live-poses.txt", liveScan.poses);
    }

    // Must be set before the replay, which takes the folder to run from the result.
    result.recording = liveScan.recording;
    if (options.replay)
        replayRecording(
            options, options.workFolder / "replay", picture, pageDpi, truth, liveScan.poses, result);
    return result;
}

// The stream's format flags are saved here and put back at the end, so that fixed notation does
// not carry over into what the caller prints next.
void printFigures(std::ostream& out, const std::string& title, const QualityFigures& f, int worstFrames)
{
    const auto flags = out.flags();
    out << std::fixed << std::setprecision(3);
    out << "== " << title << "\n";
    out << "baked page:          " << f.bakedWidth << " x " << f.bakedHeight << " pixels at " << f.bakedDpi
        << " dpi\n";
    if (f.page.found) {
        out << "orientation:         " << f.page.orientation() << " (" << f.page.matches
            << " feature pairs)\n";
        out << "residual angle:      " << f.page.residualDegrees << " degrees (the first frame's true angle "
            << f.firstFrameDegrees << ")\n";
        out << "scale / stated dpi:  " << f.page.scaleRatio << "\n";
        out << "SSIM (covered):      " << f.page.ssim;
        // A negative value marks a figure that was not measured and is left out; 0 is a real
        // result and is printed. The swept coverage and the delivered frames below follow the same
        // rule.
        if (f.page.ssimSeen >= 0.0)
            out << " against the sharp page, " << f.page.ssimSeen << " against the page as the frames saw it";
        out << "\n";
        out << "PSNR (covered):      " << f.page.psnr << " dB\n";
        out << "coverage:            " << f.page.coverage << " of the page";
        if (f.page.sweptCoverage >= 0.0)
            out << ", " << f.page.sweptCoverage << " of the swept area";
        out << "\n";
        out << "tile shift:          RMS " << f.page.tileShiftRms << ", max " << f.page.tileShiftMax
            << " page pixels over " << f.page.tiles << " tiles\n";
        out << "misplaced patches:   " << f.page.misplacedPatches << " (largest by "
            << f.page.largestMisplacement << " page pixels); shown twice: " << f.page.patchesShownTwice
            << "\n";
        out << "repeated lines:      " << f.page.repeatedLines << " tiles (a line shown twice "
            << f.page.repeatDistance << " page pixels apart)\n";
    } else {
        out << "page:                not found on the page picture\n";
    }
    if (f.poses.compared > 0)
        out << "pose error:          RMS " << f.poses.rms << ", max " << f.poses.max << " camera pixels over "
            << f.poses.compared << " frames (engine plane turned " << f.poses.rotationDegrees << " degrees"
            << (f.poses.mirrored ? ", mirrored" : "") << ", scaled " << f.poses.scale
            << "; frame numbers offset " << f.poses.idOffset << ")\n"
            << "angle error:         RMS " << f.poses.angleRmsDegrees << ", max " << f.poses.angleMaxDegrees
            << " degrees\n";
    else
        out << "pose error:          no frames could be paired with the truth\n";
    if (worstFrames > 0 && !f.poses.frames.empty()) {
        // Sorted in a copy, as the figures are const. The count is capped at the frames there are,
        // so asking for 5 with 3 compared prints 3, and only that many are put in order.
        std::vector<FrameError> worst = f.poses.frames;
        const auto count = std::min(worst.size(), static_cast<std::size_t>(worstFrames));
        std::partial_sort(worst.begin(), worst.begin() + static_cast<std::ptrdiff_t>(count), worst.end(),
            [](const FrameError& a, const FrameError& b) { return a.distance > b.distance; });
        out << "largest pose errors: ";
        for (std::size_t i = 0; i < count; ++i)
            out << (i ? ", " : "") << "frame " << worst[i].id << " " << worst[i].distance;
        out << "\n";
    }
    out << "frames:              " << f.framesRegistered << " registered / " << f.framesSent << " sent ("
        << f.framesPlaced << " placed in the page";
    if (f.framesDelivered >= 0)
        out << "; " << f.framesDelivered << " out of the device layer, " << f.framesPassed
            << " passed by the frame bouncer";
    out << ")\n";
    out << "loops closed:        " << f.loopsClosed << "\n";
    out << "scan time:           " << f.scanSeconds << " s, " << f.throughput << " frames/s registered; page "
        << f.stopSeconds << " s after the stop\n";
    if (!f.stopReason.empty())
        out << "stopped early:       " << f.stopReason << "\n";
    out.flags(flags);
}

// The live part is left out when no live scan filled it, as after a check that only replays. The
// replay part shows figures or the reason for having none, and nothing if no replay was asked for.
void printResult(std::ostream& out, const QualityCheckResult& result, int worstFrames)
{
    out << "page picture at " << result.pageDpi << " dpi; ";
    if (result.sweepRows > 0)
        out << "whole-page sweep of " << result.sweepRows << " rows, " << result.sweepSeconds
            << " s down and back; ";
    out << "scanner at " << result.scannerFrameRate << " frames/s\n";
    if (result.live.poses.compared > 0 || result.live.framesRegistered > 0)
        printFigures(out, "live scan", result.live, worstFrames);
    if (result.replay)
        printFigures(out, "replay of " + result.recording.string(), *result.replay, worstFrames);
    else if (!result.replayFailure.empty())
        out << "== replay\nno figures: " << result.replayFailure << "\n";
}

} // namespace scanquality
