/*
 * Takes a drawn page and a known camera motion, has the engine scan it, and measures how far the
 * result is from the truth. runCorpusCase gets its frames in one of two ways: live from a
 * simulated scanner, or from a recording it writes and has runEngineScan replay. Both ways fill
 * the same lists of views, true poses and engine poses, numbered alike, so that one block at the
 * end can measure either. corpusCases builds the cases to run, and printCorpusFigures writes one
 * result as text. The peak memory figure belongs to the whole process, so cases run side by side
 * would disturb each other's.
 */
#include "scanquality/CorpusCheck.h"

#include "scanquality/EngineScan.h"

#include <config/ConfigManager.h>
#include <config/ConfigSynthesizer.h>
#include <recordsession/SimulatedScanner.h>
#include <scannersim/FrameRenderer.h>
#include <scannersim/PageTruth.h>
#include <scannersim/ScannerSimulator.h>
#include <synthesize/SweepPlan.h>
#include <synthesize/SweepRecording.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <ostream>
#include <sstream>

namespace scanquality {

namespace fs = std::filesystem;

namespace {

constexpr double kFrameRate = 30.0; // the simulated scanner's
const cv::Size kFrame(640, 320); // its window, as it delivers it

// The process's largest resident memory since the last reset, bytes.
long long peakResident()
{
    // Linux gives the peak in kB after a six-character label; atoll skips the blanks and stops at
    // the unit. "VmHWM: 2048 kB" becomes 2048 * 1024 = 2097152 bytes.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atoll(line.c_str() + 6) * 1024;
    // Without /proc the stream does not open, the loop never runs and the figure is 0.
    return 0;
}

void resetPeakResident()
{
    // Writing 5 sets the peak back to what is resident now, not to zero, so memory held before the
    // reset still counts.
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A path that holds at its start until it is cued, and runs from there:
// the simulator streams from the moment the engine connects, and the scan
// starts a while later, which is when the hand is to start moving.
class PathOnCue : public scannersim::SweepPath {
public:
    explicit PathOnCue(std::shared_ptr<const scannersim::SweepPath> path)
        : m_path(std::move(path))
    {
    }
    scannersim::PagePose poseAt(double seconds) const override
    {
        // Before the cue each call moves m_start up to the time asked for, so the motion begins at
        // 0 without a jump: asked at 1.0 and 2.5, then cued, a call at 2.6 gives the pose at 0.1
        // seconds.
        if (!m_cued.load()) {
            // The latest time asked for: the clock's value when the cue comes.
            double latest = m_start.load();
            // A failed exchange loads the stored value into latest, so the loop ends either when
            // this time is stored or when another thread has stored a later one. m_start never
            // goes back.
            while (seconds > latest && !m_start.compare_exchange_weak(latest, seconds)) { }
            return m_path->poseAt(0.0);
        }
        return m_path->poseAt(seconds - m_start.load());
    }
    // The path's end depends on when the cue comes; runCorpusCase takes the number of frames from
    // the wrapped motion's duration instead.
    double duration() const override { return 0.0; }
    void cue() { m_cued = true; }

private:
    std::shared_ptr<const scannersim::SweepPath> m_path;
    // Mutable because the const poseAt moves it while the path waits for its cue.
    mutable std::atomic<double> m_start{0.0};
    std::atomic<bool> m_cued{false};
};

// The engine numbers its frames from its own start, and its count goes on
// from one scan to the next in a process: the numbers from the scan's
// first frame on.
int firstId(const FramePoses& poses)
{
    if (poses.empty())
        return 0;
    // The smallest number, not simply the front one, so the result does not depend on the order of
    // the list.
    int first = poses.front().id;
    for (const FramePose& pose : poses)
        first = std::min(first, pose.id);
    return first;
}

FramePoses fromFrame(const FramePoses& poses, int first)
{
    // Gaps survive the shift: 412, 413, 415 with first 412 become 0, 1, 3, so a frame the engine
    // left out does not move the ones after it.
    FramePoses out = poses;
    for (FramePose& pose : out)
        pose.id -= first;
    return out;
}

// A replayed frame keeps the timestamp it was recorded with: its number.
FramePoses byTimestamp(const FramePoses& poses)
{
    FramePoses out = poses;
    for (FramePose& pose : out)
        pose.id = static_cast<int>(pose.timestamp);
    return out;
}

std::string folderName(const CorpusCase& c)
{
    // Gives for instance a name ending in "-whole-noisy-synthesizer". Page size, seed, resolution
    // and seconds are not part of it: cases that differ only in these share a folder, and the
    // later one replaces the earlier one's files.
    std::string name
        = pageKindName(c.page) + "-" + motionKindName(c.motion) + "-" + frameSourceName(c.source);
    for (char& ch : name)
        if (ch == ' ')
            ch = '-';
    return name;
}

// "id x y phi" lines (camera pixels, radians), to see which frames carry
// the errors.
void writePoses(const fs::path& file, const FramePoses& poses)
{
    std::ofstream out(file);
    // The default of six digits would cut 12345.678 to 12345.7, too coarse for errors of a
    // fraction of a pixel.
    out << std::setprecision(10);
    for (const FramePose& pose : poses)
        out << pose.id << ' ' << pose.x << ' ' << pose.y << ' ' << pose.phi << '\n';
}

} // namespace

const std::vector<FrameSource>& allFrameSources()
{
    static const std::vector<FrameSource> sources
        = {FrameSource::Simulator, FrameSource::Synthesizer, FrameSource::NoisySynthesizer};
    return sources;
}

std::string frameSourceName(FrameSource source)
{
    switch (source) {
    case FrameSource::Simulator:
        return "simulator";
    case FrameSource::Synthesizer:
        return "synthesizer";
    case FrameSource::NoisySynthesizer:
        return "noisy synthesizer";
    }
    // Reached only by a value that is none of the enumerators.
    return "source";
}

std::string CorpusCase::name() const
{
    return pageKindName(page) + ", " + motionKindName(motion) + ", " + frameSourceName(source);
}

std::vector<CorpusCase> corpusCases(const std::vector<PageKind>& pages,
    const std::vector<MotionKind>& motions, const std::vector<FrameSource>& sources, const CorpusCase& like)
{
    // The cross product, with the source changing fastest: 2 pages, 4 motions and 3 sources make
    // 24 cases. An empty list for any of the three makes none.
    std::vector<CorpusCase> cases;
    for (PageKind page : pages)
        for (MotionKind motion : motions)
            for (FrameSource source : sources) {
                // Page size, seed and the other settings come from like; only the three kinds are
                // replaced.
                CorpusCase c = like;
                c.page = page;
                c.motion = motion;
                c.source = source;
                cases.push_back(c);
            }
    return cases;
}

cv::Mat sweptArea(
    const std::vector<scannersim::PagePose>& views, cv::Size view, const int clip[4], cv::Size page)
{
    cv::Mat swept(page, CV_8U, cv::Scalar(0));
    // View pixel (u, v) is frame pixel (column v, row u): the frame's left
    // and right clips cut the view's top and bottom rows, its top and bottom
    // clips the view's left and right columns.
    // The blender fades every frame out towards its edges; its outermost
    // pixels are all but transparent and do not count.
    constexpr double fade = 3.0;
    // The offsets are in the order left, top, right, bottom of the frame. In a view 320 wide, with
    // clip[1] = 10 and clip[3] = 20, the columns from 13 to 297 count.
    const double left = clip[1] + fade, right = view.width - clip[3] - fade, top = clip[0] + fade,
                 bottom = view.height - clip[2] - fade;
    for (const scannersim::PagePose& pose : views) {
        const cv::Matx23d toPage = scannersim::viewToPage(pose, view);
        std::vector<cv::Point> corners;
        // The corners go round the rectangle in order, as fillConvexPoly needs them; the affine
        // map keeps the shape convex.
        for (const cv::Point2d& corner : {cv::Point2d(left, top), cv::Point2d(right, top),
                 cv::Point2d(right, bottom), cv::Point2d(left, bottom)}) {
            const cv::Vec2d onPage = toPage * cv::Vec3d(corner.x, corner.y, 1.0);
            corners.emplace_back(cvRound(onPage[0]), cvRound(onPage[1]));
        }
        // Parts beyond the page are cut off by the fill, and overlapping views just set the same
        // pixels again.
        cv::fillConvexPoly(swept, corners, cv::Scalar(255));
    }
    return swept;
}

CorpusFigures runCorpusCase(const CorpusCase& c, const fs::path& work)
{
    const fs::path folder = work / folderName(c);
    std::error_code error;
    // Clears what an earlier run of the case left, so that its engine logs and pictures do not mix
    // with the new ones.
    fs::remove_all(folder, error);
    fs::create_directories(folder, error);
    const cv::Mat page = drawCorpusPage(c.page, c.pageSize, c.seed);
    cv::imwrite((folder / "page.png").string(), page);
    const std::shared_ptr<scannersim::SweepPath> motion
        = scannersim::handMotion(c.motion, page.size(), c.seconds);
    const double dpi = scannersim::kPageDotsPerInch;

    CorpusFigures out;
    out.inkShare = inkShare(page);
    std::vector<scannersim::PagePose> views;
    FramePoses truth;
    FramePoses enginePoses;
    FramePoses trackedPoses;
    FramePoses sensorPoses;
    EngineScan scan;
    // Reset after the page is drawn, but before the simulator is built or the recording written,
    // so the peak takes in either of those as well as the scan.
    resetPeakResident();
    if (c.source == FrameSource::Simulator) {
        recordsession::SimulatedScanner scanner([&](scannersim::SimulatorConfig& config) {
            config.page = page;
            config.pageDotsPerInch = scannersim::kPageDotsPerInch;
        });
        scannersim::ScannerSimulator& simulator = scanner.simulator();
        auto onCue = std::make_unique<PathOnCue>(motion);
        // The simulator takes over the path on the next line; this plain pointer is kept to give
        // the cue, and is used only while the scanner lives.
        PathOnCue* cue = onCue.get();
        simulator.setPath(std::move(onCue));
        // Rounded up so that the end of the motion is included: 2.01 seconds at 30 frames a second
        // are 60.3, so 61 frames.
        const auto pathFrames = static_cast<std::uint32_t>(std::ceil(motion->duration() * kFrameRate));
        std::uint32_t first = 0;
        // Atomic because runEngineScan may ask enough from the poller's thread.
        std::atomic<std::uint32_t> last{0};
        EngineScanOptions live;
        live.address = scanner.address();
        live.resolution = c.resolution;
        live.engineFolder = folder / "engine";
        live.onReady = [&] {
            // The count is read before the cue. The other way round, frames already moving could
            // be sent before the reading and be missing from the truth.
            first = simulator.framesSent();
            cue->cue();
        };
        live.enough = [&](int) {
            const std::uint32_t sent = simulator.framesSent();
            // With first = 45 and 61 path frames, the scan goes on until 106 frames have been
            // sent.
            if (sent < first + pathFrames)
                return false;
            last = sent;
            return true;
        };
        scan = runEngineScan(live);
        // Still 0 when enough never said yes, for instance because the engine ended the scan
        // itself; then the frames sent so far make up the truth.
        if (last == 0)
            last = simulator.framesSent();
        // A number without a known pose is skipped in both lists. The others keep their distance
        // from first, so the numbering of the truth does not close up over the gap.
        for (std::uint32_t number = first; number < last; ++number)
            if (const auto pose = simulator.truePose(number)) {
                views.push_back(*pose);
                truth.push_back({static_cast<int>(number - first), pose->x, pose->y, pose->phi});
            }
        // The lowest number among the main poses is the origin for all three lists, which keeps
        // the tracked and sensor poses in step with them.
        const int firstFrame = firstId(scan.poses);
        enginePoses = fromFrame(scan.poses, firstFrame);
        trackedPoses = fromFrame(scan.trackedPoses, firstFrame);
        sensorPoses = fromFrame(scan.sensorPoses, firstFrame);
        out.blurSigma = scannersim::AffineWarpRenderer::kBlurSigma;
    } else {
        synthesize::SweepSettings sweep;
        sweep.pageSize = page.size();
        sweep.resolution = scannersim::kPageDotsPerInch;
        sweep.frameSize = kFrame;
        sweep.pixelSize = scannersim::kMetresPerCameraPixel;
        sweep.frameRate = kFrameRate;
        sweep.frames = 0;
        synthesize::RecordingSettings recording;
        recording.folder = (folder / "recording").string();
        recording.content = page;
        recording.resolution = sweep.resolution;
        recording.frameSize = sweep.frameSize;
        recording.pixelSize = sweep.pixelSize;
        // The frames and the truth below come from this one plan, so view k is the true pose of
        // recorded frame k.
        recording.plan = synthesize::planAlong(*motion, sweep);
        // The only setting in which the two synthesizer sources differ.
        recording.mouseNoise = c.source == FrameSource::NoisySynthesizer;
        synthesize::writeSweepRecording(recording);
        EngineScanOptions replay;
        replay.replayFolder = recording.folder;
        replay.resolution = c.resolution;
        replay.engineFolder = folder / "engine";
        try {
            scan = runEngineScan(replay);
        } catch (...) {
            // The recording goes even when the scan fails, unless it is to be kept; the failure is
            // then passed on unchanged.
            if (!c.keepRecording)
                fs::remove_all(recording.folder, error);
            throw;
        }
        if (!c.keepRecording)
            fs::remove_all(recording.folder, error);
        // The plan is still in memory, so this works after the recording's folder is gone.
        views = recording.plan.views;
        for (std::size_t k = 0; k < views.size(); ++k)
            truth.push_back({static_cast<int>(k), views[k].x, views[k].y, views[k].phi});
        // The truth is numbered by position in the plan, and so are the timestamps; the engine's
        // running numbers would not match it in a second scan of the process.
        enginePoses = byTimestamp(scan.poses);
        trackedPoses = byTimestamp(scan.trackedPoses);
        sensorPoses = byTimestamp(scan.sensorPoses);
        // With smoothing switched off the sigma is 0, which selects the unblurred page below.
        const auto config = Utilities::ConfigManager::instance()->getConfigSynthesizer();
        out.blurSigma = config->imageSmoothingEnabled() ? config->smoothingSigma() : 0.0;
    }
    // Read before the blurring and comparing below, so that their memory does not count as the
    // engine's.
    out.peakResidentBytes = peakResident();
    out.stopSeconds = scan.stopSeconds;
    out.frames = static_cast<int>(views.size());

    PageComparisonSettings settings;
    // The empty size lets OpenCV work out the kernel from sigma, which has to be positive for
    // that; hence the other branch for 0.
    if (out.blurSigma > 0.0)
        cv::GaussianBlur(page, settings.seenPage, cv::Size(), out.blurSigma);
    else
        settings.seenPage = page;
    settings.sweptArea = sweptArea(views, scannersim::viewSizeOfFrame(kFrame), scan.clipOffsets, page.size());
    out.quality = measureScan(scan, enginePoses, page, dpi, truth, out.frames, settings);
    // The two partial paths are held against the same truth, which shows whether the fast track or
    // the sensors bring in an error.
    out.tracked = comparePoses(trackedPoses, truth);
    out.sensors = comparePoses(sensorPoses, truth);
    cv::imwrite((folder / "baked.png").string(), scan.page);
    cv::imwrite((folder / "swept.png").string(), settings.sweptArea);
    writePoses(folder / "truth-poses.txt", truth);
    writePoses(folder / "engine-poses.txt", enginePoses);
    writePoses(folder / "tracked-poses.txt", trackedPoses);
    writePoses(folder / "sensor-poses.txt", sensorPoses);
    std::ofstream errors(folder / "frame-errors.txt");
    for (const FrameError& frame : out.quality.poses.frames)
        errors << frame.id << ' ' << frame.distance << '\n';
    return out;
}

void printCorpusFigures(std::ostream& out, const CorpusCase& c, const CorpusFigures& f)
{
    // std::fixed would otherwise stay set on the caller's stream; the flags are put back at the
    // end.
    const auto flags = out.flags();
    const PageFigures& page = f.quality.page;
    const PoseFigures& poses = f.quality.poses;
    out << std::fixed << std::setprecision(3);
    out << "== " << c.name() << ": " << c.pageSize.width << " x " << c.pageSize.height << " page, "
        << f.inkShare * 100 << " % ink, " << f.frames << " frames\n";
    // The scale error is the distance from 1 in percent: a ratio of 0.998 prints as 0.200 %.
    out << "  orientation " << (page.found ? page.orientation() : std::string("not found"))
        << ", scale error " << std::abs(page.scaleRatio - 1.0) * 100 << " %, tile RMS " << page.tileShiftRms
        << " px (max " << page.tileShiftMax << ", " << page.tiles << " tiles)\n";
    out << "  pose RMS " << poses.rms << " px, max " << poses.max << " px over " << poses.compared
        << " frames"
        << "; angle RMS " << poses.angleRmsDegrees << " degrees\n";
    // Left out unless both paths have frames in common with the truth.
    if (f.tracked.compared > 0 && f.sensors.compared > 0)
        out << "  motions chained alone: fast track pose RMS " << f.tracked.rms << " px, max "
            << f.tracked.max << " px, angle RMS " << f.tracked.angleRmsDegrees
            << " degrees; sensors pose RMS " << f.sensors.rms << " px, max " << f.sensors.max
            << " px, angle RMS " << f.sensors.angleRmsDegrees << " degrees\n";
    out << "  shown twice " << page.patchesShownTwice << " patches (misplaced " << page.misplacedPatches
        << ", by up to " << page.largestMisplacement << " px); repeated lines " << page.repeatedLines
        << " tiles (" << page.repeatDistance << " px apart); swept area covered " << page.sweptCoverage
        << "\n";
    out << "  SSIM " << page.ssim << " sharp, " << page.ssimSeen << " as seen (blur " << f.blurSigma
        << " px); frames registered " << f.quality.framesRegistered << ", loops closed "
        << f.quality.loopsClosed << (f.quality.finalAlignments > 0 ? ", rows aligned once more" : "")
        << "; peak resident " << f.peakResidentBytes / (1024.0 * 1024.0) << " MiB; baked " << f.stopSeconds
        << " s after the stop\n";
    out.flags(flags);
}

} // namespace scanquality
