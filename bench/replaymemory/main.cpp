// Peak resident memory of a whole-page replay:
//   bench_replaymemory [--work FOLDER] [--recording FOLDER] [--resolution 1..4] [--out PAGE.png]
//                      [--deterministic]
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

#include <opencv2/imgcodecs.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Arguments {
    fs::path work;
    fs::path recording;
    fs::path out;
    int resolution = 1;
    bool deterministic = false;
};

bool parse(int argc, char** argv, Arguments& arguments)
{
    namespace po = boost::program_options;
    po::options_description options("bench_replaymemory options");
    options.add_options()("work", po::value<fs::path>(&arguments.work),
        "work folder (a temporary one when not given)")("recording",
        po::value<fs::path>(&arguments.recording),
        "recording folder to replay instead of a new one")("resolution",
        po::value<int>(&arguments.resolution)->default_value(1), "1 to 4: 400, 300, 200 or 100 dpi")(
        "out", po::value<fs::path>(&arguments.out), "write the baked page to this picture file")(
        "deterministic", po::bool_switch(&arguments.deterministic), "register in the deterministic mode");
    try {
        po::variables_map values;
        po::store(po::parse_command_line(argc, argv, options), values);
        po::notify(values);
    } catch (const po::error& error) {
        std::fprintf(stderr, "bench_replaymemory: %s\n", error.what());
        return false;
    }
    return arguments.resolution >= 1 && arguments.resolution <= 4;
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
            "[--out PAGE.png] [--deterministic]\n");
        return 2;
    }
    try {
        const benchsupport::WorkFolder folder(arguments.work, "bench-replaymemory");
        arguments.work = folder.path();
        if (arguments.deterministic) {
            // The setting goes into a settings store of the work folder's own.
            const fs::path home = arguments.work / "home";
            fs::create_directories(home);
            setenv("HOME", home.c_str(), 1);
            setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
            setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
            Utilities::ConfigCore core{QString()};
            core.set(Utilities::ConfigCore::keys().deterministicRegistration, true, false);
        }
        fs::path recording = arguments.recording;
        if (recording.empty()) {
            recording = arguments.work / "recording";
            fs::remove_all(recording);
            synthesizeWholeSweep(recording);
        }
        // What the synthesis freed goes back, so the replay starts from what
        // the process needs without it.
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
        std::printf("replay at %d dpi: %d frames registered, page %d x %d\n", scan.dpi, scan.registeredFrames,
            scan.page.cols, scan.page.rows);
        std::printf("from the stop to the baked page: %.2f s (scan loop %.2f s)\n", scan.stopSeconds,
            scan.scanSeconds);
        std::printf("resident before the replay: %.0f MiB\n", mib(before));
        if (peakReset && peak > 0) {
            std::printf("peak resident memory of the replay: %.0f MiB (goal at most 2048; at 300 dpi at most "
                        "552, half of the frames kept whole)\n",
                mib(peak));
            if (scan.registeredFrames > 0)
                std::printf("held per registered frame: %.3f MiB (peak less the resident before, over the "
                            "frames)\n",
                    mib(peak - before) / scan.registeredFrames);
        } else {
            std::printf("peak resident memory of the replay: not measurable here\n");
        }
        if (!arguments.out.empty() && !cv::imwrite(arguments.out.string(), scan.page))
            throw std::runtime_error("cannot write " + arguments.out.string());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_replaymemory: %s\n", error.what());
        return 1;
    }
    return 0;
}
