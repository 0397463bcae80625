// Figures of a whole simulated page scanned through the engine, live and
// replayed from the scan's recording, beside OpenCV's Stitcher in SCANS mode
// on the same recorded frames:
//   bench_scanquality [--work FOLDER] [--resolution 1..4] [--first K] [--every N] [--stitch-seconds S]
//                     [--no-stitcher]
//   bench_scanquality --corpus [--work FOLDER] [--page-size WxH] [--resolution 1..4]
// The Stitcher matches every pair of its frames: it gets every Nth of the
// first K recorded frames (the top rows of the page), not the whole sweep.
// Prints every quality figure and, as ratios, the speed goals: the replay's
// throughput over the scanner's frame rate (goal: at least 4) with every
// frame registered, and the frames the live scan lost (goal: none).
// With --corpus: every page kind of the corpus along every motion, through
// the simulator's device path and through the synthesizer's recordings with
// and without mouse noise, on whole A4 pages: every figure of each case, the
// peak resident memory of each (a synthesized whole-page sweep is a
// whole-page replay), and a table of them all.
#include "WorkFolder.h"

#include <scanquality/CorpusCheck.h>
#include <scanquality/EngineScan.h>
#include <scanquality/PageComparison.h>
#include <scanquality/QualityCheck.h>

#include <QProcess>
#include <QString>
#include <QStringList>

#include <opencv2/imgcodecs.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Arguments {
    fs::path work;
    int resolution = 3;
    int first = 90;
    int every = 3;
    int stitchSeconds = 600;
    bool stitcher = true;
    bool corpus = false;
    cv::Size pageSize{2729, 3857};
};

bool parse(int argc, char** argv, Arguments& arguments)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--work" && hasValue)
            arguments.work = argv[++i];
        else if (argument == "--resolution" && hasValue)
            arguments.resolution = std::atoi(argv[++i]);
        else if (argument == "--first" && hasValue)
            arguments.first = std::atoi(argv[++i]);
        else if (argument == "--every" && hasValue)
            arguments.every = std::atoi(argv[++i]);
        else if (argument == "--stitch-seconds" && hasValue)
            arguments.stitchSeconds = std::atoi(argv[++i]);
        else if (argument == "--no-stitcher")
            arguments.stitcher = false;
        else if (argument == "--corpus")
            arguments.corpus = true;
        else if (argument == "--page-size" && hasValue) {
            if (std::sscanf(argv[++i], "%dx%d", &arguments.pageSize.width, &arguments.pageSize.height) != 2)
                return false;
        } else
            return false;
    }
    return arguments.resolution >= 1 && arguments.resolution <= 4 && arguments.every >= 1
        && arguments.first >= 2 && arguments.stitchSeconds >= 1;
}

// The system's Python, where the distribution's OpenCV is installed.
QString python()
{
    return access("/usr/bin/python3", X_OK) == 0 ? QStringLiteral("/usr/bin/python3")
                                                 : QStringLiteral("python3");
}

// Runs the stitching script; its "key: value" lines, or an "error" entry.
std::map<std::string, std::string> stitch(
    const fs::path& recording, const fs::path& page, const fs::path& out, int first, int every, int seconds)
{
    std::map<std::string, std::string> values;
    QProcess process;
    process.start(python(),
        QStringList{QStringLiteral(QP_STITCH_SCRIPT), QString::fromStdString(recording.string()),
            QString::fromStdString(page.string()), QStringLiteral("--first"), QString::number(first),
            QStringLiteral("--every"), QString::number(every), QStringLiteral("--out"),
            QString::fromStdString(out.string())});
    if (!process.waitForStarted(10000)) {
        values["error"] = "python3 did not start";
        return values;
    }
    if (!process.waitForFinished(seconds * 1000)) {
        process.kill();
        process.waitForFinished(5000);
        values["error"] = "the stitcher took longer than " + std::to_string(seconds) + " s";
        return values;
    }
    const QStringList lines
        = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const int colon = line.indexOf(QStringLiteral(": "));
        if (colon > 0)
            values[line.left(colon).toStdString()] = line.mid(colon + 2).toStdString();
    }
    if (process.exitCode() != 0 && values.count("error") == 0)
        values["error"] = "the script failed: "
            + QString::fromUtf8(process.readAllStandardError()).trimmed().toStdString();
    return values;
}

std::string value(const std::map<std::string, std::string>& values, const char* key)
{
    const auto found = values.find(key);
    return found == values.end() ? std::string("-") : found->second;
}

// Every corpus case, its figures as they come and a table at the end.
int runCorpus(const Arguments& arguments)
{
    struct Done {
        scanquality::CorpusCase c;
        scanquality::CorpusFigures f;
        std::string failure;
    };
    std::vector<Done> done;
    scanquality::CorpusCase like;
    like.pageSize = arguments.pageSize;
    like.resolution = arguments.resolution;
    for (const scanquality::CorpusCase& c : scanquality::corpusCases(scanquality::allPageKinds(),
             scanquality::allMotionKinds(), scanquality::allFrameSources(), like)) {
        Done d;
        d.c = c;
        try {
            d.f = scanquality::runCorpusCase(d.c, arguments.work);
            scanquality::printCorpusFigures(std::cout, d.c, d.f);
        } catch (const std::exception& error) {
            d.failure = error.what();
            std::cout << "== " << d.c.name() << ": no figures: " << d.failure << "\n";
        }
        std::cout.flush();
        done.push_back(d);
    }
    std::printf("\n%-36s %6s %7s %7s %7s %7s %5s %6s %6s %6s %7s\n", "case", "as is", "scale%", "tileRMS",
        "poseRMS", "poseMax", "twice", "swept", "SSIM", "seen", "MiB");
    for (const Done& d : done) {
        if (!d.failure.empty()) {
            std::printf("%-36s no figures\n", d.c.name().c_str());
            continue;
        }
        const auto& page = d.f.quality.page;
        const auto& poses = d.f.quality.poses;
        std::printf("%-36s %6s %7.3f %7.3f %7.3f %7.3f %5d %6.3f %6.3f %6.3f %7.0f\n", d.c.name().c_str(),
            page.found && !page.mirrored && page.quarterTurns == 0 ? "yes" : "no",
            std::abs(page.scaleRatio - 1.0) * 100, page.tileShiftRms, poses.rms, poses.max,
            page.patchesShownTwice, page.sweptCoverage, page.ssim, page.ssimSeen,
            d.f.peakResidentBytes / (1024.0 * 1024.0));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Arguments arguments;
    if (!parse(argc, argv, arguments)) {
        std::fprintf(stderr,
            "usage: bench_scanquality [--work FOLDER] [--resolution 1..4] [--first K] [--every N] "
            "[--stitch-seconds S] "
            "[--no-stitcher]\n       bench_scanquality --corpus [--work FOLDER] [--page-size WxH] "
            "[--resolution 1..4]\n");
        return 2;
    }
    std::unique_ptr<benchsupport::WorkFolder> folder;
    try {
        folder = std::make_unique<benchsupport::WorkFolder>(arguments.work, "bench-scanquality");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    arguments.work = folder->path();

    if (arguments.corpus)
        return runCorpus(arguments);

    scanquality::QualityCheckOptions options;
    options.workFolder = arguments.work;
    options.resolution = arguments.resolution;
    scanquality::QualityCheckResult result;
    try {
        result = scanquality::runQualityCheck(options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_scanquality: %s\n", error.what());
        return 1;
    }
    scanquality::printResult(std::cout, result);
    std::cout.flush();

    const scanquality::QualityFigures& live = result.live;
    std::printf("== speed goals\n");
    std::printf("live: %d frames sent, %d out of the device layer: %d lost (goal 0, beyond the few in flight "
                "at the stop)\n",
        live.framesSent, live.framesDelivered,
        live.framesDelivered >= 0 ? live.framesSent - live.framesDelivered : -1);
    std::printf("live: %d of %d frames past the bouncer registered (%.3f)\n", live.framesRegistered,
        live.framesPassed, live.framesPassed > 0 ? double(live.framesRegistered) / live.framesPassed : 0.0);
    if (result.replay) {
        const scanquality::QualityFigures& replay = *result.replay;
        std::printf("replay: %.1f frames/s = %.2f x the scanner's %.0f frames/s (goal at least 4)\n",
            replay.throughput, replay.throughput / result.scannerFrameRate, result.scannerFrameRate);
        std::printf("replay: %d of %d recorded frames registered (%.3f, goal 1)\n", replay.framesRegistered,
            replay.framesSent,
            replay.framesSent > 0 ? double(replay.framesRegistered) / replay.framesSent : 0.0);
    }

    if (arguments.stitcher && !result.recording.empty() && !result.pagePicture.empty()) {
        const fs::path panorama = arguments.work / "stitched.png";
        // What is measured so far is out before the long stitching starts.
        std::cout.flush();
        std::fflush(stdout);
        const auto values = stitch(result.recording, result.pagePicture, panorama, arguments.first,
            arguments.every, arguments.stitchSeconds);
        std::printf("== OpenCV Stitcher (SCANS) on every %d. of the first %d recorded frames\n",
            arguments.every, arguments.first);
        if (values.count("error")) {
            std::printf("no figures: %s\n", values.at("error").c_str());
        } else {
            std::printf("frames %s, status %s, %s ms per frame, SSIM %s (its own fit)\n",
                value(values, "frames").c_str(), value(values, "status").c_str(),
                value(values, "ms per frame").c_str(), value(values, "ssim").c_str());
            const cv::Mat stitched = cv::imread(panorama.string(), cv::IMREAD_UNCHANGED);
            if (!stitched.empty()) {
                // The panorama is in camera pixels.
                const scanquality::PageFigures figures = scanquality::comparePage(
                    stitched, result.pageDpi, cv::imread(result.pagePicture.string()), result.pageDpi);
                const double engineMs = result.replay && result.replay->throughput > 0.0
                    ? 1000.0 / result.replay->throughput
                    : 0.0;
                std::printf("%-22s %12s %12s\n", "", "engine", "stitcher");
                std::printf(
                    "%-22s %12.2f %12s\n", "ms per frame", engineMs, value(values, "ms per frame").c_str());
                const scanquality::PageFigures& engine = result.replay ? result.replay->page : live.page;
                std::printf("%-22s %12s %12s\n", "orientation", engine.orientation().c_str(),
                    figures.found ? figures.orientation().c_str() : "not found");
                std::printf("%-22s %12.4f %12.4f\n", "scale / stated", engine.scaleRatio, figures.scaleRatio);
                std::printf("%-22s %12.4f %12.4f\n", "SSIM", engine.ssim, figures.ssim);
                std::printf("%-22s %12.2f %12.2f\n", "PSNR dB", engine.psnr, figures.psnr);
                std::printf("%-22s %12.3f %12.3f\n", "coverage", engine.coverage, figures.coverage);
                std::printf(
                    "%-22s %12.3f %12.3f\n", "tile shift RMS px", engine.tileShiftRms, figures.tileShiftRms);
                std::printf(
                    "%-22s %12.3f %12.3f\n", "tile shift max px", engine.tileShiftMax, figures.tileShiftMax);
            }
        }
    }
    return 0;
}
