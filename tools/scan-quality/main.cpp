// scan-quality: scans a whole simulated page through the engine, replays the
// scan's recording, and prints how both compare with the page the simulator
// drew and the poses it moved along.
//
//     scan-quality --work /tmp/quality
//     scan-quality --work /tmp/quality --resolution 4 --no-replay
//     scan-quality --work /tmp/quality --replay-again --worst 10
//
// The baked pages (live.png, replay.png), the engine's logs and the
// recording stay in the work folder.

#include "scanquality/EngineScan.h"
#include "scanquality/QualityCheck.h"

#include <foundation/util/MallocArenas.h>

#include <boost/program_options.hpp>

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv)
{
    pb_utilities::limitMallocArenas();
    namespace po = boost::program_options;
    scanquality::QualityCheckOptions options;
    std::string work;
    int worstFrames = 0;
    po::options_description description("scan-quality options");
    description.add_options()("help,h", "this text")("work,w", po::value(&work),
        "the work folder for the engine's logs, the recording and the baked pages")("resolution,r",
        po::value(&options.resolution)->default_value(3), "1 to 4: 400, 300, 200 or 100 dpi")(
        "speed", po::value(&options.speed)->default_value(0.0),
        "the hand's speed along the rows, page pixels per second (0: the simulator's)")(
        "no-replay", "measure the live scan only")("replay-again",
        "scan nothing: replay once more the recording an earlier check left in the work folder")("worst",
        po::value(&worstFrames)->default_value(0), "also list this many frames with the largest pose errors");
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
    options.workFolder = work;
    options.replay = values.count("no-replay") == 0;
    options.replayAgain = values.count("replay-again") > 0;
    if (worstFrames < 0 || worstFrames > 100000) {
        std::cerr << "scan-quality: --worst is 0 to 100000\n" << description;
        return 2;
    }
    try {
        const scanquality::QualityCheckResult result = scanquality::runQualityCheck(options);
        scanquality::printResult(std::cout, result, worstFrames);
    } catch (const std::exception& error) {
        std::cerr << "scan-quality: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
