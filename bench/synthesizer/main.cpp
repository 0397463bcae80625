// Frames without a scanner: the HAL synthesizer rendering a sweep over the
// built-in test page at the wireless scanner's frame size (640 x 320, with
// and without smoothing), and recorded frames replayed through the image
// bouncer and a recorder that keeps poses only. Prints the time and the heap
// allocations per frame in steady state.
//
//     bench_synthesizer [frames]

#include "AllocationCounter.h"

#include <config/ConfigManager.h>
#include <config/ConfigSynthesizer.h>
#include <device/hal/HalDummy.h>
#include <device/hal/HalImageBouncer.h>
#include <device/hwdata/UserData.h>
#include <device/record/HalRecorder.h>
#include <device/record/HalReplayer.h>
#include <device/record/HalSynthesizer.h>
#include <scannersim/PagePicture.h>
#include <settings/TypedSettings.h>
#include <testsupport/TempDir.h>

#include <opencv2/imgcodecs.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

// Both figures are means over the counted requests, warm-up left out.
struct Figures {
    double microsecondsPerFrame;
    double allocationsPerFrame;
};

// Runs `frames` requests after `warmUp` uncounted ones.
template <class Request> Figures measure(int warmUp, int frames, Request request)
{
    // These calls let first-use work, such as buffers made once and kept, happen before anything
    // is counted.
    for (int i = 0; i < warmUp; ++i)
        request();
    // Counting opens before the first clock reading and closes after the last, so the counter's
    // own start and stop stay out of the measured time.
    allocations::start();
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        request();
    const auto elapsed = std::chrono::steady_clock::now() - started;
    const std::uint64_t counted = allocations::stop();
    // Both totals are doubles before the division, so fractions survive: 450 allocations over 300
    // frames give 1.5, not 1.
    return {std::chrono::duration<double, std::micro>(elapsed).count() / frames, double(counted) / frames};
}

} // namespace

int main(int argc, char** argv)
{
    // std::atoi gives 0 for text that is no number, and std::max lifts that and negative counts to
    // 1.
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    const int warmUp = 20;

    // The built-in settings, whatever the user's store holds.
    testsupport::TempHome home;
    // Both scopes are redirected before the first use of ConfigManager below, because a QSettings
    // object keeps the file it was opened with.
    platform::settings::setScopeFolder(QSettings::UserScope, QString());
    platform::settings::setScopeFolder(
        QSettings::SystemScope, QString::fromStdString((home.home() / "xdg-system").string()));
    testsupport::TempDir content;
    cv::imwrite((content / "content.png").string(), scannersim::drawPagePicture(350));
    std::ofstream(content / "content_info.json") << R"({"resolution": 350})";

    Utilities::UserData record;
    record.roiParams().setRoi(0, 0, 640, 320);
    // Metres per pixel at 350 dpi, about 7.26e-5, so a frame 640 pixels wide covers about 46 mm.
    // The 350 must agree with the picture and content_info.json above.
    record.undistortionParams().setPixelSize(0.0254 / 350);
    boost::property_tree::ptree motion;
    motion.put("initialPose.x", 0.03);
    motion.put("initialPose.y", 0.03);
    motion.put("initialPose.phi", 0.0);
    Utilities::Types::Basic::CovPose step;
    step.pose = {0.0002, 0.003, 0.002};
    // One equal step for each request, warm-up included: 20 + 300 = 320 by default. Both smoothing
    // runs get this same path.
    const Hal::CovPoseList path(std::size_t(warmUp + frames), step);
    const auto config = GenericSingleton<Utilities::ConfigManager>::instance()->getConfigSynthesizer();

    std::printf("HAL synthesizer, 640 x 320 frames from a 350 dpi page, %d frames\n", frames);
    for (bool smoothing : {true, false}) {
        // The false writes to the base store, which is read ahead of a profile's own store. It is
        // set before the synthesizer is built, so the constructor already sees it.
        config->set(Utilities::ConfigSynthesizer::keys().imageSmoothingEnabled, smoothing, false);
        Hal::HalSynthesizer::TruePoseList truePoses;
        Hal::HalSynthesizer synthesizer(std::make_shared<Hal::HalDummy>(640, 320), record,
            QString::fromStdString(content.path().string()), path, motion, truePoses);
        synthesizer.setSpeed(100);
        Hal::ImageSlot slot;
        const Figures f = measure(warmUp, frames, [&] {
            // Emptying the slot inside the request puts the release of the previous image into the
            // measured time.
            slot = boost::none;
            synthesizer.getFrontImage(slot, false, true);
        });
        std::printf("  smoothing %-3s  %8.1f us per frame  %6.2f heap allocations per frame\n",
            smoothing ? "on" : "off", f.microsecondsPerFrame, f.allocationsPerFrame);
    }
    // Takes the loop's last value, false, out of the base store again, so that it does not carry
    // over into the replay.
    config->resetProperty(Utilities::ConfigSynthesizer::keys().imageSmoothingEnabled);

    // Recorded frames replayed through the bouncer into a recorder of poses.
    Hal::PoseImageList recorded;
    for (int i = 0; i < warmUp + frames; ++i) {
        const auto image = Utilities::Types::Basic::SharedIplImage::create(640, 320, IPL_DEPTH_8U, 4);
        Utilities::Types::Basic::CovPose pose;
        // Frames 0, 3, 6 and so on get 0.002, above the 0.0015 handed to the bouncer below; the
        // others get 0.0004, below it. Change these numbers together.
        pose.pose = {i % 3 == 0 ? 0.002 : 0.0004, 0.0, 0.0};
        recorded.push_back(std::make_shared<Utilities::PoseImage>(image, pose, i, i, 0, 0, true, nullptr));
    }
    auto replayer = std::make_shared<Hal::HalReplayer>(std::make_shared<Hal::HalDummy>(640, 320), recorded);
    replayer->setSpeed(100);
    auto bouncer = std::make_shared<Hal::HalImageBouncer>(15, replayer, 0.0015, 0.01);
    Hal::HalRecorder recorder(bouncer, Hal::HalRecorder::ERecordMode_ImageBouncer, false);
    Hal::ImageSlot slot;
    int passed = 0;
    // Half the counts, 10 + 150 = 160 requests by default against 320 recorded frames, leaves
    // frames over for the bouncer to drop.
    const Figures f = measure(warmUp / 2, frames / 2, [&] {
        if (recorder.getFrontImage(slot, false, true) == 0 && slot)
            ++passed;
        recorder.skipImage();
    });
    std::printf("replay, bouncer and recorder of poses: %8.2f us per passing frame  %6.2f heap allocations "
                "per passing frame (the recorded copy and its header)\n",
        f.microsecondsPerFrame, f.allocationsPerFrame);
    // Warm-up requests count in `passed` too; the exit code is 1 only when no request at all
    // delivered an image.
    return passed > 0 ? 0 : 1;
}
