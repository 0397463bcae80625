// synthesize: a recording folder of a sweep over a page picture, made by the
// HAL synthesizer, with the true pose of every frame.
//
//     synthesize --output sweep1                      # the built-in test page
//     synthesize --output sweep2 --content page.png --resolution 300 --frames 400
//     synthesize --output sweep3 --path motions.txt --initial 0.02,0.03,0
//     synthesize --output sweep4 --sweep whole --frames 0 --no-mouse-noise
//
// The frames are the simulated wireless scanner's, 640 x 320 as it delivers
// them (the transpose of the camera's view), and the motions its camera's,
// so a recording replays like one of the scanner simulator's, the page as it
// is.
// The frames follow a serpentine sweep over the page unless --path gives the
// relative motions ("cov_poses" file, metres and radians, one per frame, in
// the synthesizer's terms). Noise, smoothing and the noise seed are the
// "Synthesizer" settings of the current configuration profile (--profile
// chooses another one); --no-mouse-noise turns the noise off.

#include "synthesize/SweepPlan.h"
#include "synthesize/SweepRecording.h"

#include <config/ConfigManager.h>
#include <device/record/RecordingFolder.h>
#include <scannersim/PagePicture.h>
#include <scannersim/PageTruth.h>

#include <boost/program_options.hpp>
#include <opencv2/imgcodecs.hpp>

#include <iostream>
#include <sstream>

namespace po = boost::program_options;

namespace {

bool parseTriple(const std::string& text, double (&values)[3])
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    char comma1 = 0, comma2 = 0;
    return in >> values[0] >> comma1 >> values[1] >> comma2 >> values[2] && comma1 == ',' && comma2 == ','
        && (in >> std::ws).eof();
}

} // namespace

int main(int argc, char** argv)
{
    std::string output, content, path, initial = "0,0,0", profile, sweepKind = "serpentine";
    // The scanner simulator's page resolution: its frame pixel is the simulated camera's.
    // The frame is the simulated wireless scanner's window.
    int resolution = scannersim::kPageDotsPerInch, frames = 150, width = 640, height = 320;
    unsigned pageSeed = 1;
    double pixelSize = 0.0, speed = 0.1, frameRate = 30.0, wobble = 0.03;

    po::options_description options("synthesize: a synthetic sweep as a recording folder");
    options.add_options()("help,h", "this text")(
        "output,o", po::value(&output)->required(), "recording folder to write (new or empty)")(
        "content", po::value(&content), "page picture; the built-in test page when not given")("resolution",
        po::value(&resolution)->default_value(resolution),
        "the page picture's dots per inch")("frames", po::value(&frames)->default_value(frames),
        "frames of the sweep; 0 sweeps the whole page once")("width", po::value(&width)->default_value(width),
        "frame width in pixels, as the scanner delivers it")("height",
        po::value(&height)->default_value(height),
        "frame height in pixels (the view is the frame's transpose)")("no-mouse-noise",
        "report every frame's true motion, without the synthesizer's mouse noise")("pixel-size",
        po::value(&pixelSize), "metres per frame pixel; the page's own pixel size when not given")(
        "speed", po::value(&speed)->default_value(speed), "sweep speed in metres per second")(
        "frame-rate", po::value(&frameRate)->default_value(frameRate), "frames per second of the sweep")(
        "wobble", po::value(&wobble)->default_value(wobble), "the hand's wobble in radians")("sweep",
        po::value(&sweepKind)->default_value(sweepKind),
        "serpentine, or whole: the scanner simulator's sweep over the whole page, down and back up")("path",
        po::value(&path), "relative motions to follow instead of the sweep (\"cov_poses\" file)")("initial",
        po::value(&initial)->default_value(initial), "initial pose x,y,phi (metres, radians) with --path")(
        "page-seed", po::value(&pageSeed)->default_value(pageSeed), "seed of the built-in test page")(
        "profile", po::value(&profile), "configuration profile whose settings to use");

    po::variables_map arguments;
    try {
        po::store(po::parse_command_line(argc, argv, options), arguments);
        if (arguments.count("help")) {
            std::cout << options << '\n';
            return 0;
        }
        po::notify(arguments);
    } catch (const po::error& e) {
        std::cerr << "synthesize: " << e.what() << "\n" << options << '\n';
        return 2;
    }

    try {
        if (resolution <= 0 || width <= 0 || height <= 0 || frames < 0)
            throw std::invalid_argument("resolution, frame size and frame count must be positive");
        if (!profile.empty()
            && !GenericSingleton<Utilities::ConfigManager>::instance()->setProfile(
                QString::fromStdString(profile)))
            throw std::invalid_argument("no configuration profile " + profile);

        synthesize::RecordingSettings settings;
        settings.folder = output;
        settings.resolution = resolution;
        settings.frameSize = cv::Size(width, height);
        settings.mouseNoise = arguments.count("no-mouse-noise") == 0;
        settings.pixelSize = arguments.count("pixel-size") ? pixelSize : 0.0254 / resolution;
        if (!(settings.pixelSize > 0))
            throw std::invalid_argument("the pixel size must be positive");
        settings.content = content.empty() ? scannersim::drawPagePicture(resolution, pageSeed)
                                           : cv::imread(content, cv::IMREAD_COLOR);
        if (settings.content.empty())
            throw std::runtime_error("Cannot read the page picture " + content);

        synthesize::SweepSettings sweep;
        sweep.pageSize = settings.content.size();
        sweep.resolution = resolution;
        sweep.frameSize = settings.frameSize;
        sweep.pixelSize = settings.pixelSize;
        sweep.speed = speed;
        sweep.frameRate = frameRate;
        sweep.wobble = wobble;
        sweep.frames = frames;
        if (path.empty()) {
            if (sweepKind == "whole")
                settings.plan = synthesize::planWholePageSweep(sweep);
            else if (sweepKind == "serpentine")
                settings.plan = synthesize::planSerpentineSweep(sweep);
            else
                throw std::invalid_argument("--sweep takes serpentine or whole");
        } else {
            double pose[3];
            if (!parseTriple(initial, pose))
                throw std::invalid_argument("--initial takes x,y,phi");
            Hal::CovPoseList motions;
            Hal::readCovPoseFile(path, motions);
            if (frames > 0 && motions.size() > static_cast<std::size_t>(frames))
                motions.resize(frames);
            // The sensor reports the camera's motion along the path, not the
            // synthesizer's own, which turns its frame about another point.
            settings.plan = synthesize::planFromMotions(pose[0], pose[1], pose[2], motions, sweep);
        }

        const std::size_t written = synthesize::writeSweepRecording(settings);
        std::cout << "Wrote " << written << " frames to " << output << '\n';
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "synthesize: " << e.what() << '\n';
        return 1;
    }
}
