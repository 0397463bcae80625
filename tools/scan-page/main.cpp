// scan-page: scans a page with a wireless scanner (or the in-process
// simulator) through the engine and writes the finished image.
//
//     scan-page --address 00:11:22:33:44:55 --frames 300 --out ~/page.png
//     scan-page --simulate --seconds 5 --out /tmp/page.jpg
//     scan-page --simulate --fault from=60 --fault hang-up --frames 300 --out /tmp/page.png
//     scan-page --simulate --page letter.png --page-dpi 300 --seconds 8 --out /tmp/letter-scan.png
//     scan-page --simulate --motion serpentine --out /tmp/serpentine.png
//     scan-page --simulate --page letter.png --motion hand --out /tmp/letter-hand.png
//     scan-page --replay ~/session --out /tmp/page.png
//
// The engine's log and device folders go under --engine-folder, by default
// ~/Quillpad/engine.

#include "scanpage/ScanPage.h"

#include <recordsession/SimulatedScanner.h>
#include <scannersim/FaultPlan.h>
#include <scannersim/HandMotions.h>
#include <scannersim/PageFile.h>
#include <scannersim/ScannerSimulator.h>

#include <foundation/util/MallocArenas.h>
#include <veneer/DamagedSettings.h>

#include <boost/program_options.hpp>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

std::atomic<bool> g_interrupted{false};

// The first request ends the tool in order; a second ends it at once,
// whatever the first is still waiting on.
void onSignal(int signal)
{
    if (g_interrupted.exchange(true))
        _exit(128 + signal);
}

std::filesystem::path defaultEngineFolder()
{
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / "Quillpad" / "engine";
}

} // namespace

int main(int argc, char** argv)
{
    pb_utilities::limitMallocArenas();
    namespace po = boost::program_options;
    scanpage::ScanOptions options;
    std::string out;
    std::string engineFolder;
    std::string replay;
    std::vector<std::string> faultTexts;
    std::string pageFile;
    std::string motionName;
    int pageDotsPerInch = 0;
    double timeout = 60.0;
    po::options_description description("scan-page options");
    description.add_options()("help,h", "this text")("address,a", po::value(&options.address),
        "the scanner's hardware address")("simulate", "scan from a scanner simulator in this process")(
        "replay", po::value(&replay), "scan a recording folder again (record-session, synthesize)")(
        "frames,n", po::value(&options.frames)->default_value(0), "frames to register into the page")(
        "seconds,s", po::value(&options.seconds)->default_value(0.0),
        "seconds to scan (when no frames are given)")(
        "resolution,r", po::value(&options.resolution)->default_value(2), "1 to 4: 400, 300, 200 or 100 dpi")(
        "out,o", po::value(&out), "the image file, .png, .jpg or .jpeg")("engine-folder",
        po::value(&engineFolder), "base folder of the engine's logs (default ~/Quillpad/engine)")("timeout",
        po::value(&timeout)->default_value(60.0),
        "seconds to wait for each of connecting, scanning the frames and the finished page")("fault",
        po::value(&faultTexts)->composing(),
        (std::string("misbehaviour of the simulator (with --simulate; repeatable): ")
            + scannersim::kFaultNames)
            .c_str())("page", po::value(&pageFile),
        "picture file of the page the simulator scans (with --simulate; default: its drawn test page)")(
        "page-dpi", po::value(&pageDotsPerInch)->default_value(scannersim::kPageDotsPerInch),
        "resolution the --page picture was made at")("motion", po::value(&motionName),
        "how the simulator's hand moves over the page (with --simulate): whole, serpentine, fast or hand; "
        "without --frames or --seconds the scan lasts the whole movement");
    po::variables_map values;
    try {
        po::store(po::parse_command_line(argc, argv, description), values);
        po::notify(values);
    } catch (const po::error& error) {
        std::cerr << "scan-page: " << error.what() << "\n" << description;
        return 2;
    }
    if (values.count("help")) {
        std::cout << description;
        return 0;
    }
    const bool simulate = values.count("simulate") > 0;
    const int sources = (simulate ? 1 : 0) + (options.address.empty() ? 0 : 1) + (replay.empty() ? 0 : 1);
    if (sources != 1) {
        std::cerr << "scan-page: give one of --address, --simulate and --replay\n" << description;
        return 2;
    }
    if (out.empty()) {
        std::cerr << "scan-page: give the image file with --out\n" << description;
        return 2;
    }
    std::optional<scannersim::MotionKind> motion;
    if (!motionName.empty()) {
        if (!simulate) {
            std::cerr << "scan-page: --motion is for the simulator: give --simulate\n" << description;
            return 2;
        }
        motion = scannersim::motionKindNamed(motionName);
        if (!motion) {
            std::cerr << "scan-page: --motion is whole, serpentine, fast or hand\n" << description;
            return 2;
        }
    }
    if (replay.empty() && !motion && options.frames <= 0 && options.seconds <= 0.0) {
        std::cerr << "scan-page: give a positive --frames or --seconds\n" << description;
        return 2;
    }
    if (options.resolution < 1 || options.resolution > 4) {
        std::cerr << "scan-page: --resolution is 1, 2, 3 or 4\n" << description;
        return 2;
    }
    scannersim::FaultPlan faults;
    if (!faultTexts.empty() && !simulate) {
        std::cerr << "scan-page: --fault is for the simulator: give --simulate\n" << description;
        return 2;
    }
    cv::Mat page;
    if (!pageFile.empty()) {
        if (!simulate) {
            std::cerr << "scan-page: --page is for the simulator: give --simulate\n" << description;
            return 2;
        }
        if (!scannersim::isPageResolution(pageDotsPerInch)) {
            std::cerr << "scan-page: --page-dpi " << pageDotsPerInch << " is no page resolution\n";
            return 2;
        }
        std::string why;
        page = scannersim::readPagePicture(pageFile, &why);
        if (page.empty()) {
            std::cerr << "scan-page: --page: " << why << "\n";
            return 2;
        }
    }
    for (const std::string& text : faultTexts) {
        if (!scannersim::addFault(text, faults)) {
            std::cerr << "scan-page: unknown fault " << text << "\n" << description;
            return 2;
        }
    }
    if (!(timeout > 0.0)) {
        std::cerr << "scan-page: --timeout must be positive\n" << description;
        return 2;
    }
    const auto bound = std::chrono::milliseconds(static_cast<long long>(timeout * 1000.0));
    options.connectTimeout = options.framesTimeout = options.readyTimeout = bound;
    options.out = out;
    options.replay = replay;
    options.engineFolder = engineFolder.empty() ? defaultEngineFolder() : std::filesystem::path(engineFolder);
    options.interrupt = &g_interrupted;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    // A settings store that does not parse (the engine's device profile
    // among them) would stop every scan: it is kept aside, the user told as
    // the program tells, and the scan goes on with the defaults.
    const QStringList damagedSettings = pb_utilities::setAsideDamagedSettings();
    if (!damagedSettings.isEmpty())
        std::cerr << "scan-page: " << pb_utilities::damagedSettingsNotice(damagedSettings).toStdString()
                  << "\n";

    try {
        scanpage::checkImagePath(options.out);
        std::unique_ptr<recordsession::SimulatedScanner> simulator;
        if (simulate) {
            simulator
                = std::make_unique<recordsession::SimulatedScanner>([&](scannersim::SimulatorConfig& config) {
                      if (page.empty())
                          return;
                      config.page = page;
                      config.pageDotsPerInch = pageDotsPerInch;
                  });
            simulator->simulator().setFaults(faults);
            if (motion) {
                scannersim::ScannerSimulator& device = simulator->simulator();
                const int dotsPerInch = page.empty() ? scannersim::kPageDotsPerInch : pageDotsPerInch;
                auto path = scannersim::handMotion(
                    *motion, device.pageSize(), 0.0, scannersim::pagePixelsPerCameraPixel(dotsPerInch));
                // The movement starts with the video; the scan ends with it.
                if (options.frames <= 0 && options.seconds <= 0.0)
                    options.seconds = path->duration();
                device.setPath(std::move(path));
            }
            options.address = simulator->address();
        }
        const scanpage::ScanSummary summary = scanpage::scanPage(options);
        std::cout << "scan-page: " << summary.width << " x " << summary.height << " pixels at " << summary.dpi
                  << " dpi from " << summary.registeredFrames << " frames in " << std::fixed
                  << std::setprecision(1) << summary.seconds << " s";
        if (!summary.stopReason.empty())
            std::cout << " (the scan stopped early: " << summary.stopReason << ")";
        std::cout << ", written to " << options.out.string() << "\n";
    } catch (const std::exception& error) {
        std::cerr << "scan-page: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
