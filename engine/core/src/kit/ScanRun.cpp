#include "core/kit/StateMachine.h"

#include "core/kit/Image.h"
#include "core/kit/QuillpadData.h"

#include "foundation/frame/ImagePool.h"
#include "foundation/logging/BaseLogger.h"
#include "foundation/util/MallocArenas.h"

#include <opencv2/core.hpp>

#include <exception>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

namespace velmor {

namespace {

BaseLogger& logger()
{
    return LoggerSingleton::instance();
}

struct ScanResolution {
    int dotsPerInch;
    float liveSubsampling;
};

// The resolution index of the scan settings: the baker's resolution, and the
// live preview's subsampling that keeps its frames of similar size. An index
// out of the table leaves the subsampling to the core, which refuses the
// resolution.
ScanResolution scanResolutionOf(int index)
{
    switch (index) {
    case 1:
        return {400, 1.0F};
    case 2:
        return {300, 1.5625F};
    case 3:
        return {200, 2.36F};
    case 4:
        return {100, 4.0F};
    default:
        return {-1, 0.0F};
    }
}

// Whether the bake is an image the listener can take: contiguous 4-channel
// 8-bit pixels. Anything else is logged and treated as no image.
bool isHandable(const std::shared_ptr<const cv::Mat>& baked)
{
    if (!baked || baked->empty())
        return false;
    if (baked->type() != CV_8UC4 || !baked->isContinuous()) {
        logger().logError(kMachineLogTag, "The baked image is not a contiguous 4-channel image");
        return false;
    }
    return true;
}

// Bakes the page while what the scan recorded is written on a thread of its
// own: a whole page's recorded frames take one to three seconds to write, as
// long as the page to paint or longer. Returns once both are done; what the
// writing throws is thrown here, once the page is baked.
std::shared_ptr<const cv::Mat> bakeWhileSaving(CoreAccess& core, const std::string& logFolder)
{
    int saved = 0;
    std::exception_ptr failure;
    std::thread saver;
    try {
        saver = std::thread([&] {
            try {
                saved = core.saveToDisk(logFolder, false);
            } catch (...) {
                failure = std::current_exception();
            }
        });
    } catch (const std::system_error&) {
        // No thread to spare: the recording is written first.
        saved = core.saveToDisk(logFolder, false);
    }
    std::shared_ptr<const cv::Mat> baked;
    try {
        baked = core.bake();
    } catch (...) {
        if (saver.joinable())
            saver.join();
        throw;
    }
    if (saver.joinable())
        saver.join();
    if (failure)
        std::rethrow_exception(failure);
    if (saved != 0)
        logger().logError(kMachineLogTag, "Failed to save recorded data.");
    return baked;
}

} // namespace

// A scan's start: the core is set to the resolution the scan asks for and its
// scan loop started. A failed start posts a stop carrying the engine-failure
// error, processed once ScanPaused has been entered.
void EngineRunning::startRun()
{
    CallbackListenerQuillpad* listener = context<Initialized>().listener();
    if (listener == nullptr) {
        logMissingListener();
        return;
    }
    const auto* start = dynamic_cast<const EvStartScan*>(triggering_event());
    if (start == nullptr) {
        logger().logError(
            kMachineLogTag, "EngineRunning not triggered by EvStartScan. This should not happen");
        return;
    }
    m_settings = start->settings;
    m_flag = start->flag;

    Quillpad::Data& data = outermost_context().data();
    CoreAccess& core = *data.core;
    // The view may have changed how it paints since the device was set up.
    core.setPainterType(data.painterType);
    data.firstImageReported = false;
    data.stopReported = false;
    const ScanResolution resolution = scanResolutionOf(m_settings.resolution);
    core.setLiveSubsamplingFactor(resolution.liveSubsampling, resolution.dotsPerInch);
    core.setResolution(resolution.dotsPerInch);
    if (core.start(false) != 0) {
        post_event(EvStopScan::forFailure(EError_EngineFailure));
        logger().logError(kMachineLogTag, "Could not start the engine");
        return;
    }
    if (context<Initialized>().config().replay)
        core.play();
    data.scanning = true;
    listener->coreStateChanged(ECoreState_EngineRunning);
}

// A scan's completion, whatever leaves the state: the core is stopped, what
// was recorded saved, and the baked image handed over. Each step goes on
// after a failure of the one before, so that the application always hears
// how the scan ended.
void EngineRunning::completeRun()
{
    CallbackListenerQuillpad* listener = context<Initialized>().listener();
    if (listener == nullptr) {
        logMissingListener();
        return;
    }
    Quillpad::Data& data = outermost_context().data();
    CoreAccess& core = *data.core;
    data.scanning = false;
    // Whatever ended the scan, a stop reason the loop gives as it ends is
    // not told on top of it.
    data.stopReported = true;
    if (core.stop() != 0)
        logger().logError(kMachineLogTag, "Could not stop engine.");
    // The page is baked from the trajectory the quality track ends with:
    // every frame it was handed, the last loops and one last optimisation,
    // not from wherever it had got to when the scan loop stopped.
    if (core.finalize() != 0)
        logger().logError(kMachineLogTag, "Could not finalize the registration.");

    std::string logFolder;
    data.configuration->get("qp_path_dir_log", logFolder);
    std::shared_ptr<const cv::Mat> baked;
    if (core.hasRecording()) {
        // The page is painted while the recording is written, and handed
        // over once it is, so that the application finds the recording
        // whole; the reset, which lets the recorded frames go, waits for both.
        baked = bakeWhileSaving(core, logFolder);
        core.reset(false);
    } else {
        if (core.saveToDisk(logFolder, false) != 0)
            logger().logError(kMachineLogTag, "Failed to save recorded data.");
        core.reset(false);
        // The registration let go of its frames: they, and the heap the
        // scan's queues left, go back to the system before the page is
        // painted, not on top of it. The trim costs about a tenth of a
        // second; it keeps some fifty megabytes off the scan's peak.
        Utilities::ImagePool::instance().releaseIdleImages();
        pb_utilities::releaseFreedMemory();
        baked = core.bake();
    }
    if (isHandable(baked)) {
        const Rect selection = core.bakedRect();
        core.reset(true);
        // The listener copies what it keeps: this image goes when the call returns.
        listener->scanReady(Image(baked->ptr<std::uint8_t>(0), baked->cols, baked->rows, core.getResolution(),
            selection, core.rotationAngle()));
    } else {
        core.reset(true);
        listener->eventNotification(ENotif_StopEmptyScan);
    }
    // The reset gave the scan's frame images back to the pool, hundreds of
    // them the registration held; until the next scan takes the few it needs
    // in flight they are memory nobody uses.
    Utilities::ImagePool::instance().releaseIdleImages();
    pb_utilities::releaseFreedMemory();
    listener->coreStateChanged(ECoreState_EngineIdle);
}

} // namespace velmor
