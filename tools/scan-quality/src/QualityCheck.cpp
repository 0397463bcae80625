#include "scanquality/QualityCheck.h"

#include "scanquality/EngineScan.h"
#include "scanquality/WholePageSweep.h"

#include <recordsession/SimulatedScanner.h>
#include <scannersim/PagePicture.h>
#include <scannersim/ScannerSimulator.h>

#include <opencv2/imgcodecs.hpp>

#include <atomic>
#include <cmath>
#include <iomanip>
#include <memory>
#include <ostream>

namespace scanquality {

namespace fs = std::filesystem;

namespace {

// Where the centre of the window the scanner delivered lay on the page, in
// camera pixels (the simulator draws one page pixel per camera pixel).
FramePose windowPose(const scannersim::SentFrame& sent, const scannersim::Region& region,
    const scannersim::SimulatorConfig& config, std::uint32_t firstNumber)
{
    double ox = 0.0;
    double oy = 0.0;
    if (region.width > 0) {
        ox = region.x + region.width / 2.0 - config.frameWidth / 2.0;
        oy = region.y + region.height / 2.0 - config.frameHeight / 2.0;
    }
    const double c = std::cos(sent.pose.phi);
    const double s = std::sin(sent.pose.phi);
    return FramePose{static_cast<int>(sent.number - firstNumber), sent.pose.x + c * ox - s * oy,
        sent.pose.y + s * ox + c * oy, sent.pose.phi};
}

QualityFigures measure(const EngineScan& scan, const cv::Mat& picture, int pageDpi, const FramePoses& truth,
    int framesSent)
{
    QualityFigures figures;
    figures.page = comparePage(scan.page, scan.dpi, picture, pageDpi);
    figures.poses = comparePoses(scan.poses, truth);
    figures.bakedWidth = scan.page.cols;
    figures.bakedHeight = scan.page.rows;
    figures.bakedDpi = scan.dpi;
    figures.framesSent = framesSent;
    figures.framesRegistered = scan.registeredFrames;
    figures.framesPlaced = static_cast<int>(scan.poses.size());
    figures.loopsClosed = scan.loopsClosed;
    figures.scanSeconds = scan.scanSeconds;
    figures.stopSeconds = scan.stopSeconds;
    figures.throughput = scan.activeSeconds > 0.0 ? scan.registeredFrames / scan.activeSeconds : 0.0;
    figures.stopReason = scan.stopReason;
    return figures;
}

// Frames of a recording folder: its numbered bitmaps.
int recordedFrames(const fs::path& folder)
{
    int count = 0;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder, error))
        if (entry.is_regular_file(error) && entry.path().extension() == ".bmp")
            ++count;
    return count;
}

} // namespace

QualityCheckResult runQualityCheck(const QualityCheckOptions& options)
{
    QualityCheckResult result;
    std::error_code error;
    fs::create_directories(options.workFolder, error);

    recordsession::SimulatedScanner scanner;
    scannersim::ScannerSimulator& simulator = scanner.simulator();
    const scannersim::SimulatorConfig config; // the simulated scanner's page, frame size and rate
    result.pageDpi = config.pageDotsPerInch;
    result.scannerFrameRate = config.frameRate;
    const cv::Mat picture = scannersim::drawPagePicture(config.pageDotsPerInch, config.pageSeed);

    WholePageSweep::Parameters sweepParameters;
    sweepParameters.pageWidth = picture.cols;
    sweepParameters.pageHeight = picture.rows;
    sweepParameters.speed = options.speed;
    sweepParameters.startAngle = options.startDegrees * M_PI / 180.0;
    auto ownedSweep = std::make_unique<WholePageSweep>(sweepParameters);
    WholePageSweep* sweep = ownedSweep.get();
    result.sweepRows = sweep->rows();
    result.sweepSeconds = sweep->duration();
    simulator.setRenderer(std::make_unique<scannersim::AffineWarpRenderer>(picture.clone()));
    simulator.setPath(std::move(ownedSweep));

    scannersim::Region region;
    std::uint32_t firstNumber = 0;
    std::atomic<std::uint32_t> lastNumber{0};
    EngineScanOptions live;
    live.address = scanner.address();
    live.record = options.replay;
    live.resolution = options.resolution;
    live.engineFolder = options.workFolder / "live";
    live.onReady = [&] {
        simulator.inspect([&](const scannersim::CommandResponder& device) { region = device.region(); });
        double ox = 0.0;
        double oy = 0.0;
        if (region.width > 0) {
            ox = region.x + region.width / 2.0 - config.frameWidth / 2.0;
            oy = region.y + region.height / 2.0 - config.frameHeight / 2.0;
        }
        firstNumber = simulator.framesSent();
        sweep->start(ox, oy);
    };
    live.enough = [&](int) {
        if (!sweep->finished())
            return false;
        lastNumber = simulator.framesSent();
        return true;
    };
    const EngineScan liveScan = runEngineScan(live);
    if (lastNumber == 0)
        lastNumber = simulator.framesSent();

    FramePoses truth;
    for (std::uint32_t number = firstNumber; number < lastNumber; ++number)
        if (const auto sent = simulator.sentFrame(number))
            truth.push_back(windowPose(*sent, region, config, firstNumber));
    result.live = measure(liveScan, picture, config.pageDotsPerInch, truth,
        static_cast<int>(lastNumber - firstNumber));
    if (options.keepPages)
        cv::imwrite((options.workFolder / "live.png").string(), liveScan.page);

    result.recording = liveScan.recording;
    if (!options.replay)
        return result;
    if (liveScan.recording.empty()) {
        result.replayFailure = "the live scan wrote no recording";
        return result;
    }
    EngineScanOptions replay;
    replay.replayFolder = liveScan.recording;
    replay.resolution = options.resolution;
    replay.engineFolder = options.workFolder / "replay";
    try {
        const EngineScan replayScan = runEngineScan(replay);
        result.replay = measure(replayScan, picture, config.pageDotsPerInch, truth, recordedFrames(liveScan.recording));
        if (options.keepPages)
            cv::imwrite((options.workFolder / "replay.png").string(), replayScan.page);
    } catch (const ScanFailure& failure) {
        result.replayFailure = failure.what();
    }
    return result;
}

void printFigures(std::ostream& out, const std::string& title, const QualityFigures& f)
{
    const auto flags = out.flags();
    out << std::fixed << std::setprecision(3);
    out << "== " << title << "\n";
    out << "baked page:          " << f.bakedWidth << " x " << f.bakedHeight << " pixels at " << f.bakedDpi << " dpi\n";
    if (f.page.found) {
        out << "orientation:         " << f.page.orientation() << " (" << f.page.matches << " feature pairs)\n";
        out << "residual angle:      " << f.page.residualDegrees << " degrees\n";
        out << "scale / stated dpi:  " << f.page.scaleRatio << "\n";
        out << "SSIM (covered):      " << f.page.ssim << "\n";
        out << "PSNR (covered):      " << f.page.psnr << " dB\n";
        out << "coverage:            " << f.page.coverage << " of the page\n";
        out << "tile shift:          RMS " << f.page.tileShiftRms << ", max " << f.page.tileShiftMax
            << " page pixels over " << f.page.tiles << " tiles\n";
    } else {
        out << "page:                not found on the page picture\n";
    }
    if (f.poses.compared > 0)
        out << "pose error:          RMS " << f.poses.rms << ", max " << f.poses.max << " camera pixels over "
            << f.poses.compared << " frames (engine plane turned " << f.poses.rotationDegrees << " degrees"
            << (f.poses.mirrored ? ", mirrored" : "") << ", scaled " << f.poses.scale << "; frame numbers offset "
            << f.poses.idOffset << ")\n";
    else
        out << "pose error:          no frames could be paired with the truth\n";
    out << "frames:              " << f.framesRegistered << " registered / " << f.framesSent << " sent ("
        << f.framesPlaced << " placed in the page)\n";
    out << "loops closed:        " << f.loopsClosed << "\n";
    out << "scan time:           " << f.scanSeconds << " s, " << f.throughput << " frames/s registered; page "
        << f.stopSeconds << " s after the stop\n";
    if (!f.stopReason.empty())
        out << "stopped early:       " << f.stopReason << "\n";
    out.flags(flags);
}

void printResult(std::ostream& out, const QualityCheckResult& result)
{
    out << "page picture at " << result.pageDpi << " dpi; whole-page sweep of " << result.sweepRows << " rows, "
        << result.sweepSeconds << " s down and back; scanner at " << result.scannerFrameRate << " frames/s\n";
    printFigures(out, "live scan", result.live);
    if (result.replay)
        printFigures(out, "replay of " + result.recording.string(), *result.replay);
    else if (!result.replayFailure.empty())
        out << "== replay\nno figures: " << result.replayFailure << "\n";
}

} // namespace scanquality
