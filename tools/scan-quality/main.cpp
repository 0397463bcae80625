// scan-quality: scans a whole simulated page through the engine, replays the
// scan's recording, and prints how both compare with the page the simulator
// drew and the poses it moved along.
//
//     scan-quality --work /tmp/quality
//     scan-quality --work /tmp/quality --resolution 4 --no-replay
//     scan-quality --work /tmp/quality --replay-again --worst 10
//     scan-quality --work /tmp/quality --replay-again --replays 3
//
// The baked pages (live.png, replay.png), the engine's logs and the
// recording stay in the work folder.
//
// With --page a page of the corpus (letter, manual, photo, small-print or
// all) is drawn and scanned along --motion (whole, serpentine, fast, hand or
// all) from --source (simulator, synthesizer, noisy-synthesizer or all):
//
//     scan-quality --work /tmp/quality --page letter --motion hand --source all
//     scan-quality --work /tmp/quality --page all --motion all --page-size 1100x1400
//
// --final-alignment both scans every case without and with the last
// alignment before the bake, one after the other, and ends with a table of
// both:
//
//     scan-quality --work /tmp/quality --page all --motion all --source all --final-alignment both

#include "scanquality/CorpusCheck.h"
#include "scanquality/EngineScan.h"
#include "scanquality/QualityCheck.h"

#include <config/ConfigCore.h>
#include <foundation/util/MallocArenas.h>

#include <boost/program_options.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <utility>
#include <vector>

namespace {

template <class Kind>
bool choose(const std::string& name, const std::vector<Kind>& all, std::string (*nameOf)(Kind),
    std::vector<Kind>& out)
{
    for (Kind kind : all) {
        std::string own = nameOf(kind);
        for (char& c : own)
            if (c == ' ')
                c = '-';
        if (name == "all" || name == own)
            out.push_back(kind);
    }
    return !out.empty();
}

// One line of the closing table: the figures the goals are judged by.
void printRow(
    const scanquality::CorpusCase& c, const char* setting, const std::optional<scanquality::CorpusFigures>& f)
{
    if (!f) {
        std::printf("%-36s %-4s no figures\n", c.name().c_str(), setting);
        return;
    }
    const auto& page = f->quality.page;
    const auto& poses = f->quality.poses;
    std::printf("%-36s %-4s %7.3f %7.3f %7.3f %7.3f %6d %7.3f %6.3f\n", c.name().c_str(), setting,
        page.tileShiftRms, poses.rms, poses.max, std::abs(page.scaleRatio - 1.0) * 100, page.repeatedLines,
        page.ssim, f->stopSeconds);
}

int runCorpus(const std::string& work, const std::string& page, const std::string& motion,
    const std::string& source, const std::string& size, double seconds, int resolution,
    const std::string& finalAlignment)
{
    // Without a choice, the engine's own setting.
    std::vector<std::pair<const char*, std::optional<bool>>> settings;
    if (finalAlignment.empty())
        settings.emplace_back("", std::nullopt);
    if (finalAlignment == "off" || finalAlignment == "both")
        settings.emplace_back("off", false);
    if (finalAlignment == "on" || finalAlignment == "both")
        settings.emplace_back("on", true);
    if (settings.empty()) {
        std::cerr << "scan-quality: --final-alignment is on, off or both\n";
        return 2;
    }
    std::vector<scanquality::PageKind> pages;
    std::vector<scanquality::MotionKind> motions;
    std::vector<scanquality::FrameSource> sources;
    cv::Size pageSize;
    if (!choose(page, scanquality::allPageKinds(), scanquality::pageKindName, pages)
        || !choose(motion, scanquality::allMotionKinds(), scanquality::motionKindName, motions)
        || !choose(source, scanquality::allFrameSources(), scanquality::frameSourceName, sources)
        || std::sscanf(size.c_str(), "%dx%d", &pageSize.width, &pageSize.height) != 2 || !(seconds >= 0.0)) {
        std::cerr << "scan-quality: no such page, motion, source or size\n";
        return 2;
    }
    scanquality::CorpusCase like;
    like.pageSize = pageSize;
    like.seconds = seconds;
    like.resolution = resolution;
    int failures = 0;
    struct Done {
        scanquality::CorpusCase c;
        const char* setting;
        std::optional<scanquality::CorpusFigures> figures;
    };
    std::vector<Done> done;
    Utilities::ConfigCore core{QString()};
    // The runs switch the last alignment in the user's own settings store;
    // what the user had there comes back at the end.
    struct SettingKept {
        Utilities::ConfigCore& core;
        const QVariant before = core.get(Utilities::ConfigCore::keys().finalAlignment, false);
        ~SettingKept()
        {
            try {
                if (before.isValid())
                    core.set(Utilities::ConfigCore::keys().finalAlignment, before, false);
                else
                    core.resetProperty(Utilities::ConfigCore::keys().finalAlignment);
            } catch (const std::exception& error) {
                std::cerr << "scan-quality: the last alignment's setting was not put back: " << error.what()
                          << "\n";
            }
        }
    } kept{core};
    for (const scanquality::CorpusCase& c : scanquality::corpusCases(pages, motions, sources, like)) {
        for (const auto& [setting, on] : settings) {
            if (on)
                core.set(Utilities::ConfigCore::keys().finalAlignment, *on, false);
            Done d{c, setting, std::nullopt};
            try {
                d.figures = scanquality::runCorpusCase(c, settings.size() > 1 ? work + "/" + setting : work);
                if (settings.size() > 1)
                    std::cout << "-- final alignment " << setting << "\n";
                scanquality::printCorpusFigures(std::cout, c, *d.figures);
            } catch (const std::exception& error) {
                std::cout << "== " << c.name() << ": no figures: " << error.what() << "\n";
                ++failures;
            }
            std::cout.flush();
            done.push_back(std::move(d));
        }
    }
    if (settings.size() > 1) {
        std::printf("\n%-36s %-4s %7s %7s %7s %7s %6s %7s %6s\n", "case", "last", "tileRMS", "poseRMS",
            "poseMax", "scale%", "lines", "SSIM", "stop s");
        for (const Done& d : done)
            printRow(d.c, d.setting, d.figures);
        std::fflush(stdout);
    }
    return failures == 0 ? 0 : 1;
}

// How far apart the replays of one recording came out: what is left to
// the machine's timing rather than to the recording.
void printSpread(const std::vector<scanquality::QualityFigures>& replays)
{
    if (replays.empty())
        return;
    std::printf("\n%-8s %8s %8s %8s\n", "replay", "tileRMS", "poseRMS", "loops");
    double tileLow = replays.front().page.tileShiftRms, tileHigh = tileLow;
    double poseLow = replays.front().poses.rms, poseHigh = poseLow;
    for (std::size_t i = 0; i < replays.size(); ++i) {
        const scanquality::QualityFigures& f = replays[i];
        std::printf("%-8zu %8.3f %8.3f %8d\n", i + 1, f.page.tileShiftRms, f.poses.rms, f.loopsClosed);
        tileLow = std::min(tileLow, f.page.tileShiftRms);
        tileHigh = std::max(tileHigh, f.page.tileShiftRms);
        poseLow = std::min(poseLow, f.poses.rms);
        poseHigh = std::max(poseHigh, f.poses.rms);
    }
    std::printf("%-8s %8.3f %8.3f\n", "spread", tileHigh - tileLow, poseHigh - poseLow);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    pb_utilities::limitMallocArenas();
    namespace po = boost::program_options;
    scanquality::QualityCheckOptions options;
    std::string work;
    int worstFrames = 0;
    int replays = 1;
    std::string corpusPage, corpusMotion = "whole", corpusSource = "simulator", pageSize = "2729x3857",
                            finalAlignment;
    double seconds = 0.0;
    po::options_description description("scan-quality options");
    description.add_options()("help,h", "this text")("work,w", po::value(&work),
        "the work folder for the engine's logs, the recording and the baked pages")("resolution,r",
        po::value(&options.resolution)->default_value(3),
        "1 to 4: 400, 300, 200 or 100 dpi")("speed", po::value(&options.speed)->default_value(0.0),
        "the hand's speed along the rows, page pixels per second (0: the simulator's)")(
        "no-replay", "measure the live scan only")("replay-again",
        "scan nothing: replay once more the recording an earlier check left in the work folder")("replays",
        po::value(&replays)->default_value(1),
        "with --replay-again: replay it this many times in this process, and print how far apart their "
        "figures lie")("worst", po::value(&worstFrames)->default_value(0),
        "also list this many frames with the largest pose errors")("page", po::value(&corpusPage),
        "scan a corpus page instead: letter, manual, photo, small-print or all")("motion",
        po::value(&corpusMotion)->default_value(corpusMotion),
        "with --page: whole, serpentine, fast, hand or all")("source",
        po::value(&corpusSource)->default_value(corpusSource),
        "with --page: simulator, synthesizer, noisy-synthesizer or all")("page-size",
        po::value(&pageSize)->default_value(pageSize),
        "with --page: its size in pixels at 330 dpi")("seconds", po::value(&seconds)->default_value(0.0),
        "with --page: cut the motion short")("final-alignment", po::value(&finalAlignment),
        "with --page: the last alignment before the bake on, off or both (each case twice); without it, "
        "as the engine's settings say");
    po::variables_map values;
    try {
        po::store(po::parse_command_line(argc, argv, description), values);
        po::notify(values);
    } catch (const po::error& error) {
        std::cerr << "scan-quality: " << error.what() << "\n" << description;
        return 2;
    }
    if (values.count("help")) {
        std::cout << description;
        return 0;
    }
    if (work.empty()) {
        std::cerr << "scan-quality: give the work folder with --work\n" << description;
        return 2;
    }
    if (options.resolution < 1 || options.resolution > 4) {
        std::cerr << "scan-quality: --resolution is 1, 2, 3 or 4\n" << description;
        return 2;
    }
    if (!(options.speed >= 0.0) || options.speed > 5000.0) {
        std::cerr << "scan-quality: --speed is 0 to 5000\n" << description;
        return 2;
    }
    if (!corpusPage.empty())
        return runCorpus(work, corpusPage, corpusMotion, corpusSource, pageSize, seconds, options.resolution,
            finalAlignment);
    options.workFolder = work;
    options.replay = values.count("no-replay") == 0;
    options.replayAgain = values.count("replay-again") > 0;
    if (worstFrames < 0 || worstFrames > 100000) {
        std::cerr << "scan-quality: --worst is 0 to 100000\n" << description;
        return 2;
    }
    if (replays < 1 || replays > 100 || (replays > 1 && !options.replayAgain)) {
        std::cerr << "scan-quality: --replays is 1 to 100, with --replay-again\n" << description;
        return 2;
    }
    try {
        std::vector<scanquality::QualityFigures> replayed;
        for (int n = 0; n < replays; ++n) {
            const scanquality::QualityCheckResult result = scanquality::runQualityCheck(options);
            scanquality::printResult(std::cout, result, worstFrames);
            if (result.replay)
                replayed.push_back(*result.replay);
        }
        if (replays > 1)
            printSpread(replayed);
    } catch (const std::exception& error) {
        std::cerr << "scan-quality: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
