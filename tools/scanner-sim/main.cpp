// scanner-sim: a scanner on a local socket for the program to connect to.
//
//     scanner-sim --address 02-51-50-00-00-01 --fps 30 --fault zero-prefix=50
//     scanner-sim --fault from=90 --fault hang-up --public-key /tmp/sim.pem
//     scanner-sim --page letter.png --page-dpi 300
//
// The program reaches it when asked to connect to the same address: the
// Bluetooth layer maps simulator addresses to sockets in its socket folder
// ($XDG_RUNTIME_DIR/quillpad unless --socket-dir says otherwise; give the
// program the same folder). Its memory holds a wireless scanner's
// calibration, signed with a key made for the run; --public-key writes that
// key for a host that is to check the signature.

#include "bluetooth/TransportSettings.h"
#include "scannersim/ScannerSimulator.h"
#include "scannersim/SimulatedCalibration.h"

#include <boost/program_options.hpp>

extern "C" {
#include <libavutil/log.h>
}

#include "scannersim/PageFile.h"
#include "scannersim/PagePicture.h"

#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <thread>

namespace {

std::atomic<bool> g_quit{false};
// Button presses asked for by SIGUSR1 and not yet made.
std::atomic<int> g_buttonPresses{0};
// The socket to remove should the program crash, so that no stale socket
// stays behind for the host to find.
char g_socketPath[sizeof(sockaddr_un::sun_path)] = {};

void onSignal(int)
{
    g_quit = true;
}

// SIGUSR1 presses the scanner's button once (down, and up again a moment
// later), as a hand on the device would: kill -USR1 $(pidof scanner-sim)
void onButtonSignal(int)
{
    g_buttonPresses.fetch_add(1);
}

void onCrash(int signal)
{
    if (g_socketPath[0] != '\0')
        ::unlink(g_socketPath);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

int main(int argc, char** argv)
{
    namespace po = boost::program_options;
    std::string address;
    std::string socketFolder;
    std::string size;
    std::string publicKey;
    std::string pageFile;
    std::vector<std::string> faultTexts;
    double duration = 0;
    scannersim::SimulatorConfig config;
    po::options_description options("scanner-sim options (SIGUSR1 presses the scanner's button)");
    options.add_options()("help,h", "this text")("address,a",
        po::value(&address)->default_value("02-51-50-00-00-01"), "simulator address the program connects to")(
        "socket-dir", po::value(&socketFolder), "folder of the simulator sockets")("fps",
        po::value(&config.frameRate)->default_value(30), "frames per second (0: as fast as the host reads)")(
        "size", po::value(&size)->default_value("640x480"), "sensor frame size")(
        "bitrate", po::value(&config.bitRate)->default_value(700), "kbit/s")("piece",
        po::value(&config.pieceSize)->default_value(2048), "H.264 bytes per video packet")("firmware",
        po::value(&config.device.firmwareVersion)->default_value(config.device.upgradedFirmwareVersion),
        "firmware version (the program upgrades older ones)")("public-key", po::value(&publicKey),
        "file to write the public key of the calibration's signature to")(
        "stamp", po::bool_switch(&config.stampFrameNumbers), "write frame numbers into the pictures")("page",
        po::value(&pageFile), "picture file of the page to scan (default: the drawn test page)")("page-dpi",
        po::value(&config.pageDotsPerInch)->default_value(scannersim::kPageDotsPerInch),
        "resolution of the page: the drawn one's, or the one the --page picture was made at")("rest",
        po::value(&config.restSeconds)->default_value(0.0),
        "seconds the scanner stays still once the video runs, before it sweeps")(
        "fault", po::value(&faultTexts)->composing(), scannersim::kFaultNames)("duration",
        po::value(&duration)->default_value(0),
        "seconds to run (0: until interrupted)")("verbose,v", "tell what the simulator does")(
        "sweep-seconds", "print how many seconds the sweep over the whole page takes, and end");
    po::variables_map values;
    try {
        po::store(po::parse_command_line(argc, argv, options), values);
        po::notify(values);
    } catch (const po::error& error) {
        std::cerr << "scanner-sim: " << error.what() << "\n" << options;
        return 2;
    }
    if (values.count("help")) {
        std::cout << options;
        return 0;
    }
    if (!scannersim::isPageResolution(config.pageDotsPerInch)) {
        std::cerr << "scanner-sim: --page-dpi " << config.pageDotsPerInch << " is no page resolution\n";
        return 2;
    }
    if (!pageFile.empty()) {
        std::string why;
        config.page = scannersim::readPagePicture(pageFile, &why);
        if (config.page.empty()) {
            std::cerr << "scanner-sim: --page: " << why << "\n";
            return 2;
        }
    }
    if (values.count("sweep-seconds")) {
        const int dpi = config.pageDotsPerInch;
        const cv::Size page = config.page.empty() ? scannersim::pagePictureSize(dpi) : config.page.size();
        scannersim::WholePageSweep::Parameters parameters = scannersim::WholePageSweep::forPage(
            page.width, page.height, scannersim::pagePixelsPerCameraPixel(dpi));
        parameters.restSeconds = config.restSeconds;
        const scannersim::WholePageSweep sweep(parameters);
        std::cout << std::ceil(sweep.duration()) << std::endl;
        return 0;
    }
    if (std::sscanf(size.c_str(), "%dx%d", &config.frameWidth, &config.frameHeight) != 2) {
        std::cerr << "scanner-sim: size must read WIDTHxHEIGHT\n";
        return 2;
    }
    scannersim::FaultPlan faults;
    for (const std::string& text : faultTexts) {
        if (!scannersim::addFault(text, faults)) {
            std::cerr << "scanner-sim: unknown fault " << text << "\n";
            return 2;
        }
    }
    if (values.count("verbose"))
        config.log = [](const std::string& text) { std::cerr << "scanner-sim: " << text << "\n"; };
    else
        av_log_set_level(AV_LOG_ERROR); // the encoder's statistics only with --verbose

    // Before the socket exists, so that a host that is in can press at once.
    std::signal(SIGUSR1, onButtonSignal);

    bluetooth::TransportSettings settings = bluetooth::transportSettings();
    if (!socketFolder.empty())
        settings.socketFolder = socketFolder;
    bluetooth::setTransportSettings(settings);

    scannersim::ScannerSimulator simulator(config);
    simulator.setFaults(faults);
    try {
        // The private key is needed only for signing: it goes right after.
        const scannersim::RunSigningKey key;
        scannersim::holdSimulatedCalibration(simulator, key.settings());
        if (!publicKey.empty())
            std::filesystem::copy_file(
                key.publicKey(), publicKey, std::filesystem::copy_options::overwrite_existing);
    } catch (const std::exception& error) {
        std::cerr << "scanner-sim: no calibration for the simulated scanner: " << error.what() << "\n";
        return 1;
    }
    if (!simulator.listen(address)) {
        std::cerr << "scanner-sim: cannot listen for " << address
                  << " (a simulator address starts 02-51-50; is there a socket folder?)\n";
        return 1;
    }
    std::cout << "scanner-sim: " << address << " on " << simulator.socketPath().string() << std::endl;
    std::strncpy(g_socketPath, simulator.socketPath().c_str(), sizeof g_socketPath - 1);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    for (int crash : {SIGSEGV, SIGFPE, SIGBUS, SIGILL, SIGABRT})
        std::signal(crash, onCrash);
    constexpr int kScanButton = 1;
    bool buttonHeld = false;
    const auto start = std::chrono::steady_clock::now();
    while (!g_quit
        && (duration <= 0
            || std::chrono::steady_clock::now() - start < std::chrono::duration<double>(duration))) {
        // The button is held for one round of this loop, so that the side
        // data of the frames sent meanwhile show it down too.
        if (buttonHeld) {
            simulator.releaseButton(kScanButton);
            buttonHeld = false;
        } else if (g_buttonPresses.load() > 0) {
            g_buttonPresses.fetch_sub(1);
            simulator.pressButton(kScanButton);
            buttonHeld = true;
            std::cout << "scanner-sim: button " << kScanButton << " pressed" << std::endl;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (buttonHeld)
        simulator.releaseButton(kScanButton);
    simulator.stop();
    std::cout << "scanner-sim: " << simulator.framesSent() << " frames sent" << std::endl;
    return 0;
}
