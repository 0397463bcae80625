// Peak resident memory of a whole-page replay:
//   bench_replaymemory [--work FOLDER] [--recording FOLDER] [--resolution 1..4] [--out PAGE.png]
//                      [--deterministic] [--hidden everywhere|row-ends|both] [--rounds N]
//                      [--final-alignment on|off]
// Without --recording, the synthesizer's whole sweep of the built-in test
// page (what `synthesize --frames 0 --sweep whole` writes) is made in the work
// folder first. The recording is replayed through the engine's facade with
// every frame registered; printed are the frames registered, the resident
// memory before the replay, the replay's peak and what it held per
// registered frame. Goal: a peak of at most 2 GiB at every resolution, and
// at 300 dpi (--resolution 2) at most half of the 1105 MiB of the frames
// kept whole (29 December 2026). The malloc arenas are capped as in the program.
// --out writes the baked page; with --deterministic the quality track
// registers in its deterministic mode, so two runs bake the same page.
// --final-alignment turns the last alignment of the rows before the bake on
// or off (without it, as the engine's settings say).
// --hidden tells which of a frame's pixels that later frames cover the bake
// leaves out: everywhere (today's), row-ends (as it was before 30 December
// 2026), or both, one replay of each in turn for --rounds rounds, each
// replay's time from the stop to the baked page printed beside the machine's
// load, and then how the two pages differ (with --deterministic they differ
// only by the bake); the pages are kept for that packed, a few megabytes
// each, so that they weigh little on the memory figures of the replays
// after the first. Goal: at most 1 s from the stop to the baked page
// of the whole page at 300 dpi on this machine's processor.
#include "ThreadTimes.h"
#include "WorkFolder.h"

#include <config/ConfigCore.h>
#include <foundation/util/MallocArenas.h>
#include <scannersim/PagePicture.h>
#include <scannersim/PageTruth.h>
#include <scanquality/EngineScan.h>
#include <synthesize/SweepPlan.h>
#include <synthesize/SweepRecording.h>

#include <QString>

#include <boost/program_options.hpp>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Arguments {
    fs::path work;
    fs::path recording;
    fs::path out;
    int resolution = 1;
    bool deterministic = false;
    std::string hidden = "everywhere";
    int rounds = 1;
    std::string finalAlignment;
};

// The ways of leaving hidden pixels out that --hidden asks for, as the baker
// reads them from QP_BAKE_HIDDEN.
std::vector<std::string> hiddenCuts(const std::string& hidden)
{
    if (hidden == "both")
        return {"row-ends", "everywhere"};
    return {hidden};
}

bool parse(int argc, char** argv, Arguments& arguments)
{
    namespace po = boost::program_options;
    po::options_description options("bench_replaymemory options");
    options.add_options()("work", po::value<fs::path>(&arguments.work),
        "work folder (a temporary one when not given)")("recording",
        po::value<fs::path>(&arguments.recording),
        "recording folder to replay instead of a new one")("resolution",
        po::value<int>(&arguments.resolution)->default_value(1), "1 to 4: 400, 300, 200 or 100 dpi")("out",
        po::value<fs::path>(&arguments.out), "write the baked page to this picture file")("deterministic",
        po::bool_switch(&arguments.deterministic), "register in the deterministic mode")("hidden",
        po::value<std::string>(&arguments.hidden)->default_value("everywhere"),
        "hidden pixels left out: everywhere, row-ends or both")("rounds",
        po::value<int>(&arguments.rounds)->default_value(1), "replays of each way with --hidden both")(
        "final-alignment", po::value<std::string>(&arguments.finalAlignment),
        "the last alignment before the bake on or off (without it, as the engine's settings say)");
    try {
        po::variables_map values;
        po::store(po::parse_command_line(argc, argv, options), values);
        po::notify(values);
    } catch (const po::error& error) {
        std::fprintf(stderr, "bench_replaymemory: %s\n", error.what());
        return false;
    }
    return arguments.resolution >= 1 && arguments.resolution <= 4 && arguments.rounds >= 1
        && (arguments.hidden == "everywhere" || arguments.hidden == "row-ends" || arguments.hidden == "both")
        && (arguments.finalAlignment.empty() || arguments.finalAlignment == "on"
            || arguments.finalAlignment == "off");
}

void synthesizeWholeSweep(const fs::path& folder)
{
    synthesize::RecordingSettings settings;
    settings.folder = folder.string();
    settings.resolution = scannersim::kPageDotsPerInch;
    settings.pixelSize = 0.0254 / settings.resolution;
    settings.content = scannersim::drawPagePicture(settings.resolution, 1);
    synthesize::SweepSettings sweep;
    sweep.pageSize = settings.content.size();
    sweep.resolution = settings.resolution;
    sweep.frameSize = settings.frameSize;
    sweep.pixelSize = settings.pixelSize;
    sweep.frames = 0;
    settings.plan = synthesize::planWholePageSweep(sweep);
    const std::size_t written = synthesize::writeSweepRecording(settings);
    std::printf("recording: %zu frames of the whole sweep written to %s\n", written, folder.c_str());
}

double mib(long long bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

// How two bakes of one page differ, where a colour shows in either.
void printDifference(const cv::Mat& a, const cv::Mat& b)
{
    if (a.size() != b.size() || a.type() != CV_8UC4 || b.type() != CV_8UC4) {
        std::printf("the pages differ in size: %d x %d and %d x %d\n", a.cols, a.rows, b.cols, b.rows);
        return;
    }
    long long shown = 0;
    long long levelOff = 0;
    long long moreOff = 0;
    long long alphaOff = 0;
    for (int y = 0; y < a.rows; ++y)
        for (int x = 0; x < a.cols; ++x) {
            const cv::Vec4b& p = a.at<cv::Vec4b>(y, x);
            const cv::Vec4b& q = b.at<cv::Vec4b>(y, x);
            if (p[3] == 0 && q[3] == 0)
                continue;
            ++shown;
            int off = 0;
            for (int c = 0; c < 4; ++c)
                off = std::max(off, std::abs(int(p[c]) - int(q[c])));
            levelOff += off == 1;
            moreOff += off > 1;
            alphaOff += p[3] != q[3];
        }
    std::printf(
        "pages of the two ways: of %lld pixels shown, %lld (%.3f %%) a level off, %lld more (%lld of them "
        "in alpha)\n",
        shown, levelOff, shown > 0 ? 100.0 * double(levelOff) / double(shown) : 0.0, moreOff, alphaOff);
}

// A baked page kept for the comparison, packed without loss: held as it is,
// two pages of 300 dpi would add some 70 MiB to the later replays' peaks.
std::vector<uchar> packPage(const cv::Mat& page)
{
    std::vector<uchar> bytes;
    if (!page.empty() && !cv::imencode(".png", page, bytes, {cv::IMWRITE_PNG_COMPRESSION, 1}))
        throw std::runtime_error("cannot keep a baked page");
    return bytes;
}

cv::Mat unpackPage(const std::vector<uchar>& bytes)
{
    return bytes.empty() ? cv::Mat() : cv::imdecode(bytes, cv::IMREAD_UNCHANGED);
}

} // namespace

int main(int argc, char** argv)
{
    // As the program's own main() does: what the engine's threads free then
    // serves the others, and the peak is the program's.
    pb_utilities::limitMallocArenas();
    Arguments arguments;
    if (!parse(argc, argv, arguments)) {
        std::fprintf(stderr,
            "usage: bench_replaymemory [--work FOLDER] [--recording FOLDER] [--resolution 1..4] "
            "[--out PAGE.png] [--deterministic] [--hidden everywhere|row-ends|both] [--rounds N] "
            "[--final-alignment on|off]\n");
        return 2;
    }
    try {
        const benchsupport::WorkFolder folder(arguments.work, "bench-replaymemory");
        arguments.work = folder.path();
        if (arguments.deterministic || !arguments.finalAlignment.empty()) {
            // The settings go into a settings store of the work folder's own.
            const fs::path home = arguments.work / "home";
            fs::create_directories(home);
            setenv("HOME", home.c_str(), 1);
            setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
            setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
            Utilities::ConfigCore core{QString()};
            if (arguments.deterministic)
                core.set(Utilities::ConfigCore::keys().deterministicRegistration, true, false);
            if (!arguments.finalAlignment.empty())
                core.set(
                    Utilities::ConfigCore::keys().finalAlignment, arguments.finalAlignment == "on", false);
        }
        fs::path recording = arguments.recording;
        if (recording.empty()) {
            recording = arguments.work / "recording";
            fs::remove_all(recording);
            synthesizeWholeSweep(recording);
        }
        // What the synthesis freed goes back, so the replay starts from what
        // the process needs without it.
        const std::vector<std::string> cuts = hiddenCuts(arguments.hidden);
        const int rounds = cuts.size() > 1 ? arguments.rounds : 1;
        std::map<std::string, std::vector<uchar>> pages;
        for (int round = 0; round < rounds; ++round) {
            for (const std::string& cut : cuts) {
                // The baker reads it when the engine makes it for the replay.
                setenv("QP_BAKE_HIDDEN", cut.c_str(), 1);
                malloc_trim(0);
                scanquality::EngineScanOptions replay;
                replay.replayFolder = recording;
                replay.resolution = arguments.resolution;
                replay.engineFolder = arguments.work / "engine";
                fs::remove_all(replay.engineFolder);
                replay.scanTimeout = std::chrono::minutes(10);

                // Just after the reset the peak is what is resident now.
                const bool peakReset = roadbench::resetPeakResident();
                const long long before = roadbench::peakResident();
                const scanquality::EngineScan scan = scanquality::runEngineScan(replay);
                const long long peak = roadbench::peakResident();
                std::printf(
                    "replay at %d dpi, hidden pixels left out %s: %d frames registered, page %d x %d\n",
                    scan.dpi, cut == "everywhere" ? "everywhere" : "at the rows' ends", scan.registeredFrames,
                    scan.page.cols, scan.page.rows);
                std::printf("from the stop to the baked page: %.2f s (scan loop %.2f s; load %.1f)\n",
                    scan.stopSeconds, scan.scanSeconds, roadbench::loadAverage());
                std::printf("resident before the replay: %.0f MiB\n", mib(before));
                if (peakReset && peak > 0) {
                    std::printf(
                        "peak resident memory of the replay: %.0f MiB (goal at most 2048; at 300 dpi at "
                        "most 552, half of the frames kept whole)\n",
                        mib(peak));
                    if (scan.registeredFrames > 0)
                        std::printf(
                            "held per registered frame: %.3f MiB (peak less the resident before, over "
                            "the frames)\n",
                            mib(peak - before) / scan.registeredFrames);
                } else {
                    std::printf("peak resident memory of the replay: not measurable here\n");
                }
                pages[cut] = packPage(scan.page);
            }
        }
        if (cuts.size() > 1)
            printDifference(unpackPage(pages.at(cuts[0])), unpackPage(pages.at(cuts[1])));
        if (!arguments.out.empty() && !cv::imwrite(arguments.out.string(), unpackPage(pages.at(cuts.back()))))
            throw std::runtime_error("cannot write " + arguments.out.string());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_replaymemory: %s\n", error.what());
        return 1;
    }
    return 0;
}
