// record-session: records a scanning session for diagnosis.
//
//     record-session --address 00:11:22:33:44:55 --frames 300 --out ~/session
//     record-session --simulate --seconds 5 --out /tmp/session
//
// The folder holds the frames as numbered bitmaps, the driver's pose file, the
// sensor data and the engine's information and hardware-data files, as the
// engine's recorder writes them; the engine replays it (scan-page --replay).

#include "recordsession/RecordSession.h"
#include "recordsession/SimulatedScanner.h"

#include <foundation/util/MallocArenas.h>

#include <boost/program_options.hpp>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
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

} // namespace

int main(int argc, char** argv)
{
    pb_utilities::limitMallocArenas();
    namespace po = boost::program_options;
    recordsession::SessionOptions options;
    std::string out;
    po::options_description description("record-session options");
    description.add_options()("help,h", "this text")("address,a", po::value(&options.address),
        "the scanner's hardware address")("simulate", "record from a scanner simulator in this process")(
        "frames,n", po::value(&options.frames)->default_value(0), "pose images to take")("seconds,s",
        po::value(&options.seconds)->default_value(0.0), "seconds to record (when no frames are given)")(
        "out,o", po::value(&out), "the recording folder (new or empty)");
    po::variables_map values;
    try {
        po::store(po::parse_command_line(argc, argv, description), values);
        po::notify(values);
    } catch (const po::error& error) {
        std::cerr << "record-session: " << error.what() << "\n" << description;
        return 2;
    }
    if (values.count("help")) {
        std::cout << description;
        return 0;
    }
    const bool simulate = values.count("simulate") > 0;
    if (simulate == !options.address.empty()) {
        std::cerr << "record-session: give either --address or --simulate\n" << description;
        return 2;
    }
    if (out.empty()) {
        std::cerr << "record-session: give the recording folder with --out\n" << description;
        return 2;
    }
    if (options.frames <= 0 && options.seconds <= 0.0) {
        std::cerr << "record-session: give a positive --frames or --seconds\n" << description;
        return 2;
    }
    options.out = out;
    options.interrupt = &g_interrupted;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    try {
        std::unique_ptr<recordsession::SimulatedScanner> simulator;
        if (simulate) {
            simulator = std::make_unique<recordsession::SimulatedScanner>();
            options.address = simulator->address();
        }
        const recordsession::SessionSummary summary = recordsession::recordSession(options);
        std::cout << "record-session: scanner " << (summary.serial.empty() ? "?" : summary.serial)
                  << ", product " << (summary.product.empty() ? "?" : summary.product) << ", firmware "
                  << summary.firmwareVersion << "\n";
        std::printf("record-session: %zu frames received, %zu recorded, %.1f frames/s\n",
            summary.framesReceived, summary.framesRecorded, summary.framesPerSecond);
        std::cout << "record-session: recording in " << summary.folder.string() << std::endl;
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "record-session: " << error.what() << std::endl;
        return 1;
    }
}
