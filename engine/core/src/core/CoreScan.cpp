/*
 * Runs a scan from start to stop on a thread of its own. start() plans the memory and frame
 * limits, starts the HAL video and waits for the loop's signal; the loop then makes passes until a
 * stop request, an error or a full memory ends it. Other threads reach the loop through shared
 * flags such as m_stopRequested and m_raisedError, and news goes out through the scan-state
 * callback. A loop that ends by itself leaves the core in the running state, so stop() must still
 * be called to join the thread and return to standby.
 */
#include "CoreLog.h"
#include "core/core/MemoryCheck.h"
#include "core/core/OffState.h"
#include "core/core/RenderResourceConfigurator.h"
#include "core/core/ScanContext.h"
#include "core/core/ScanPass.h"
#include "core/core/ScanningState.h"
#include "core/core/TimeMachine.h"

#include <config/ConfigCore.h>
#include <config/ConfigVis.h>
#include <config/Enums.h>
#include <device/hwdata/UserData.h>
#include <foundation/exceptions/BaseException.h>
#include <foundation/replay/RecorderAbstract.h>
#include <foundation/replay/ReplayerAbstract.h>
#include <preproc/pipeline/PreprocessorAbstract.h>
#include <tracking/fasttrack/FastTrackAbstract.h>
#include <tracking/qualitytrack/QualityTrackAbstract.h>
#include <veneer/ErrorCodes.h>

#include <pthread.h>

#include <algorithm>
#include <chrono>

// Last: inside namespace Core the class Core hides the namespace for the
// headers that name Core::... types.
#include "core/core/Core.h"

namespace Core {

using detail::coreLog;
using detail::kCoreLogTag;
namespace Codes = pb_utilities::ErrorCodes;

namespace {

// The loop nudges on the first pass more than ten seconds after the last nudge, so a slow pass
// delays it.
constexpr std::int64_t kKeepAwakeIntervalMs = 10000;

constexpr float kSqrt2 = 1.4142135f;

} // namespace

// Picks the factor by resolution from one of two tables. The fixed one ignores
// subsamplingFactorOM, the other multiplies by it: at resolution 200 and a setting of 1.2 the
// scaled result is 2.4, the fixed one 2.0. Resolution 400 has a case in the scaled table alone;
// with fixedTable it takes the default.
float Core::subsamplingFactorFor(int resolution, bool fixedTable, double subsamplingFactorOM)
{
    const float om = static_cast<float>(subsamplingFactorOM);
    if (fixedTable) {
        switch (resolution) {
        case 320:
            return kSqrt2;
        case 200:
            return 2.0f;
        case 100:
            return 3.0f;
        default:
            return kSqrt2;
        }
    }
    switch (resolution) {
    case 400:
        return 1.1f * om;
    case 320:
        return kSqrt2 * om;
    case 200:
        return 2.0f * om;
    case 100:
        return 4.0f * om;
    // An unlisted resolution gets the bare square root of two, without the scaling by om that the
    // cases above apply.
    default:
        return kSqrt2;
    }
}

// Returns once the loop thread has signalled that it is set up. The result is 0 on success, a
// wrong-state code outside standby, or the HAL's own code if the video does not start; a thread
// that cannot be created raises an exception instead.
int Core::start(bool livePreviewMode)
{
    coreLog().logInfo(kCoreLogTag, "Entering start(bool livePreviewMode)");
    if (m_recorderManager) {
        m_recorderManager->setRecordingEnabled(!livePreviewMode);
    }
    // The exchange stores the new flag and yields the old one in one step. A running preview
    // called with false becomes a scan and returns 0 below, keeping its frames and limits. A
    // running scan called with true is refused, and the old flag is put back.
    const bool wasLivePreview = m_livePreviewMode.exchange(livePreviewMode);
    // A live preview turns into a scan without a restart: the scan states
    // read the flag on every pass.
    if (wasLivePreview && !livePreviewMode && m_state == EState_Running) {
        return 0;
    }
    if (m_state != EState_Standby) {
        m_livePreviewMode = wasLivePreview;
        coreLog().logError(
            kCoreLogTag, "Could not start the core. Please set the core in standby state first! Aborting.");
        return Codes::CORE_WRONG_STATE_ERROR;
    }

    m_frameCounter = 0;
    m_scanFramesKept = false;
    m_memoryCheck->reset();
    const bool fixedTable = m_userData && Utilities::Enums::hasOwnOptics(m_userData->infoParams().product());
    ObsoleteConfigurator::Input input;
    input.memoryOverride = -1;
    // Turns megabytes into a count of four-byte pixels: a setting of 400 gives 104,857,600.
    input.maxScanPixels = m_configVis->maxScanSizeInMB() * 1048576 / 4;
    input.frameWidth = getImageWidth();
    input.frameHeight = getImageHeight();
    input.clipOffsets = getClipOffsets();
    input.subsamplingFactor
        = subsamplingFactorFor(m_resolution, fixedTable, m_configCore->subsamplingFactorOM());
    input.recording = m_recorderGate != ERecorderGate_NoRecorder && m_recorderGate != ERecorderGate_OnlyData;
    ObsoleteConfigurator::Output output;
    ObsoleteConfigurator().configure(input, output, m_memoryInfo, m_memoryInfoValid);
    // An override caps the planned limit; a plan of 0 leaves the limit to
    // the free memory, which the override then replaces.
    std::int64_t limit = output.memoryLimit;
    // With a plan of 3000 MB and an override of 2000 MB the limit is 2000; with a plan of 0 it is
    // also 2000. An override of 0 or -1 leaves the plan as it is.
    if (m_memoryLimitOverride >= 1) {
        limit = limit > 0 ? std::min(limit, m_memoryLimitOverride) : m_memoryLimitOverride;
    }
    // The limit is raised to at least 0 before the cast, since a negative number would turn into a
    // huge unsigned one.
    m_memoryCheck->setMemoryLimit(static_cast<std::uint64_t>(std::max<std::int64_t>(0, limit)));
    if (m_configCore->enableLongScans()) {
        coreLog().logInfo(kCoreLogTag, "'enableLongScan' active.");
        m_memoryCheck->setMaxImages(0);
    } else {
        m_memoryCheck->setMaxImages(output.maxImages);
    }
    // A replay takes its frame cap from the recorder manager's count, which replaces the cap set
    // just above, even the 0 used for long scans.
    if ((m_mode == EMode_Replay || m_mode == EMode_Synthesizer) && m_activeReplayer) {
        m_activeReplayer->step(1);
        if (m_recorderManager) {
            m_memoryCheck->setMaxImages(m_recorderManager->frameCount());
        }
    }
    coreLog().logInfo(kCoreLogTag, "Scan limits: %d frames, %lld MB planned (0: from the free memory)",
        m_configCore->enableLongScans() ? 0 : output.maxImages, static_cast<long long>(limit >> 20));

    // The video starts before the thread because the loop's passes draw on the HAL. On failure no
    // thread exists yet and the state is still standby, so start() can be called again.
    const int rc = m_hal->startVideo();
    if (rc != 0) {
        coreLog().logError(kCoreLogTag, "Error starting Hal.");
        return rc;
    }

    {
        std::unique_lock<std::mutex> lock(m_loopMutex);
        // Assigning to a std::thread that is still joinable ends the program, so an earlier thread
        // is joined first. The report thread below needs the same care.
        if (m_scanLoopThread.joinable()) {
            m_scanLoopThread.join();
        }
        m_loopSignalled = false;
        try {
            m_scanLoopThread = std::thread(&Core::scanLoop, this);
        } catch (const std::system_error&) {
            lock.unlock();
            throw Utilities::Exceptions::BaseException(
                Codes::UNCLASSIFIED_GENERIC_ERROR, "Could not start scanLoop thread.Aborting");
        }
        // The report thread holds its own copy of the callback, never the
        // core; it is joined rather than detached so that the callback's
        // owner is still there when it runs.
        if (m_startReportThread.joinable()) {
            m_startReportThread.join();
        }
        m_startReportThread = std::thread([callback = m_scanStateCallback] {
            if (callback) {
                callback(ScanState::EScanState_Off);
            }
        });
        coreLog().logInfo(kCoreLogTag, "Wait for the ScanLoop to start..");
        // The slices cover a wake-up sent before this thread waited.
        while (!m_loopSignalled) {
            m_loopStarted.wait_for(lock, std::chrono::milliseconds(50));
        }
    }
    coreLog().logInfo(kCoreLogTag, "..ScanLoop started.");

    // The running state is set after the loop's signal, and the loop clears m_stopRequested before
    // it signals. Since stop() refuses to act before this state is set, its request cannot be
    // wiped out by the loop's own setup.
    m_rotationAngle = 0.0f;
    m_state = EState_Running;
    return logLeaving("start(bool livePreviewMode)", 0);
}

// Body of the loop thread: resets the shared flags, signals start(), runs the passes and reports
// why they ended. It leaves m_state alone, which start() and stop() set.
void Core::scanLoop()
{
    pthread_setname_np(pthread_self(), "qp-scanloop");
    coreLog().logInfo(kCoreLogTag, "Entering scanLoop()");
    // The new state is built from the old one while m_scanState still owns it; the old state is
    // released by the assignment that follows.
    m_scanState = std::make_shared<ScanningState>(m_scanState.get());
    m_stopRequested = false;
    m_loopRunning = true;
    m_lastError = 0;
    m_raisedError = 0;
    m_frameCounter = 0;
    coreLog().logInfo(kCoreLogTag, "ScanLoop started.");

    {
        // Start holds the lock only while it sets the loop up, and releases
        // it while it waits for this signal.
        std::lock_guard<std::mutex> lock(m_loopMutex);
        m_loopSignalled = true;
    }
    m_loopStarted.notify_one();

    // An exception that left the thread function would end the whole program. Both handlers turn
    // it into an error code and an error report, after which the normal ending below still runs.
    try {
        runPasses();
    } catch (const std::exception& e) {
        coreLog().logError(kCoreLogTag, "Unhandled exception occurred in scanLoop(): '%s'", e.what());
        m_lastError = Codes::CORE_GENERIC_ERROR;
        m_stopRequested = true;
        notifyScanState(ScanState::EScanState_Error);
    } catch (...) {
        coreLog().logError(kCoreLogTag, "Unhandled exception occurred in scanLoop().");
        m_lastError = Codes::CORE_GENERIC_ERROR;
        m_stopRequested = true;
        notifyScanState(ScanState::EScanState_Error);
    }

    if (m_lastError != 0) {
        coreLog().logError(kCoreLogTag, "scanLoop stopped. Error %d", m_lastError.load());
    }
    coreLog().logInfo(kCoreLogTag, "ScanLoop stopped.");
    // Cleared before the final report, so a callback that asks isLoopRunning() already gets false,
    // and a connection lost from here on no longer raises a scan error.
    m_loopRunning = false;
    // Why the scan ended, told from here rather than from a preview draw,
    // which a software-painted view never makes.
    if (const std::optional<ScanState::EScanState> code = stopReport()) {
        notifyScanState(*code);
    }
    if (m_qtFrontEnd) {
        m_qtFrontEnd->cancelPending();
    }
    m_scanState = std::make_shared<OffState>(m_scanState.get());
    coreLog().logInfo(kCoreLogTag, "Leaving scanLoop()");
}

void Core::runPasses()
{
    std::int64_t keepAwakeStart = nowMs();
    // Clears what the scan states share, then starts scanning (reported).
    m_scanState = std::make_shared<OffState>(static_cast<ScanStateHost*>(this));
    m_scanState->changeState(ScanState::EScanState_Scanning);

    // Lives outside the loop so that the closing log line can use the figures of the last pass
    // that had an image.
    ScanStatistics statistics;
    ScanPass pass;
    // The pipelined road, unless the setting keeps the loop serial or the
    // preprocessor's recorder is the one the statistics read on this thread.
    const bool pipelined = m_configCore && m_configCore->pipelinedScanLoop() && m_hal && m_preprocessor
        && m_recorderGate != ERecorderGate_Preprocessor;
    if (pipelined)
        m_road = std::make_unique<ScanRoad>(m_hal, m_preprocessor);
    // Whatever ends the loop, the road ends with it, on this thread.
    struct RoadEnd {
        std::unique_ptr<ScanRoad>& road;
        ~RoadEnd() { road.reset(); }
    } roadEnd{m_road};
    while (!m_stopRequested) {
        const std::int64_t liftOffStart = m_liftOffStartMs;
        // A start of -1 means that no lift-off is being timed. With a start of 5000 and a timeout
        // of 3000, the report comes on the first pass after 8000; the reset to -1 then keeps it
        // from repeating until a new search begins. The scan itself goes on.
        if (liftOffStart >= 0 && nowMs() - liftOffStart > m_liftOffTimeoutMs) {
            notifyScanState(ScanState::EScanState_LiftoffTimeout);
            m_liftOffStartMs = -1;
        }
        if (nowMs() - keepAwakeStart > kKeepAwakeIntervalMs) {
            m_keepAwake->nudge();
            keepAwakeStart = nowMs();
        }

        const int rc = runOnePass(*this, m_livePreviewMode, pass, m_road.get());
        // Each pass overwrites the last error, including one that raiseScanError() has just
        // stored. That is why m_raisedError is kept apart and read again after the loop.
        m_lastError = rc;
        // The first image and a lift-off at the start are news rather than failures: they are
        // reported and the loop goes on. A stop code from the HAL is harmless only when a stop was
        // requested; otherwise it falls to the last branch and ends the scan like other non-zero
        // codes.
        if (rc == Codes::HAL_FIRST_IMAGE_DELIVERED) {
            // Told when it is learnt, whatever paints the page; a preview
            // draw that took the mark first has told it already.
            m_firstValidImage = true;
            if (takeFirstValidImage()) {
                notifyScanState(ScanState::EScanState_FirstValidImage);
            }
        } else if (rc == Codes::HAL_LIFT_OFF_AT_START_ERROR) {
            notifyScanState(ScanState::EScanState_LiftOffAtStart);
        } else if (rc == Codes::HAL_STOP_REQUESTED && m_stopRequested) {
            // The stop itself released the waiting HAL: not an error.
            m_lastError = 0;
            break;
        } else if (rc != 0) {
            coreLog().logWarning(kCoreLogTag, "getFrontImage returned error %d. Stop the scanLoop.", rc);
            break;
        }

        const std::shared_ptr<Utilities::PipelineImage>& image = pass.image;
        if (image) {
            fillStatistics(*image, statistics);
            // A full memory does not break out at once: the pass finishes and the loop condition
            // then ends the scan. The code stored here is what stopReport() turns into the
            // buffer-full report.
            if (m_memoryCheck->check(statistics)) {
                coreLog().logInfo(kCoreLogTag, "MemoryCheck: Ran out of memory");
                const MemoryCheck::Figures figures = m_memoryCheck->figures();
                coreLog().logInfo(kCoreLogTag, "MemoryCheck: %llu of %llu MB, %d of %d frames",
                    static_cast<unsigned long long>(figures.usage >> 20),
                    static_cast<unsigned long long>(figures.limit >> 20), figures.images, figures.maxImages);
                m_lastError = Codes::CORE_BUFFER_FULL;
                m_stopRequested = true;
            }
        }
        // Repeated on each pass for as long as the rate is at or below the minimum; it does not
        // stop the scan.
        if (static_cast<double>(m_minFrameRate) >= m_hal->getFrameRate()) {
            notifyScanState(ScanState::EScanState_LowFrameRate);
        }
    }
    // An error raised by another thread (lost connection, slow live view)
    // is why the loop ended, whatever its last pass returned.
    if (const int raised = m_raisedError) {
        m_lastError = raised;
    }
    coreLog().logInfo(kCoreLogTag,
        "Scan: Stats@Stop:\n\tTotal Memory =%llu MB Size per Frame (Baker) = %d kB Number of Frames (Baker) "
        "= %d",
        static_cast<unsigned long long>(MemoryCheck::usageEstimate(statistics) >> 20),
        statistics.bakerFrameBytes / 1024, statistics.bakerFrameCount);
}

// Gathers the sizes and counts that the memory check weighs after a pass with an image.
void Core::fillStatistics(const Utilities::PipelineImage& image, ScanStatistics& statistics) const
{
    // Starting from fresh values keeps a figure that is skipped below, such as the gray size of an
    // image of another type, from carrying over from the previous frame.
    statistics = ScanStatistics();
    statistics.bakerFrameBytes = m_blender->bakerFrameBytes();
    statistics.liveFrameBytes = m_blender->liveFrameBytes();
    const IplImage* colour = image.image().get();
    if (const auto* feature = dynamic_cast<const CoreTypes::FeatureImage*>(&image)) {
        const IplImage* gray = feature->getGrayImage().get();
        if (colour && gray) {
            // widthStep is the length of a row in bytes, padding included, so 480 rows of 640
            // bytes count as 307,200. The gray size counts only when a colour image is there too,
            // and the colour size below only with an active recorder.
            statistics.grayImageBytes = gray->height * gray->widthStep;
        }
    }
    const RecorderManagerAbstract::RecorderPtr recorder = m_activeRecorder;
    if (recorder) {
        if (colour) {
            statistics.colourImageBytes = colour->height * colour->widthStep;
        }
        statistics.recordedFrames = static_cast<std::int32_t>(recorder->getImages().size());
    }
    statistics.bakerFrameCount = m_blender->bakerFrameCount();
    statistics.textureFrameCount = m_blender->textureFrameCount();
    statistics.registeredFrames = m_frameCounter;
    statistics.estimatedBakeBytes = m_blender->estimatedBakeBytes();
}

// Ends the loop and brings the core back to standby. It joins the loop thread, so it must not be
// called from that thread, which includes scan-state callbacks the loop makes.
int Core::stop()
{
    coreLog().logInfo(kCoreLogTag, "Entering stop()");
    if (m_state != EState_Running) {
        coreLog().logError(kCoreLogTag, "Only a running core can be stopped! Aborting.");
        return Codes::CORE_WRONG_STATE_ERROR;
    }
    // The flag goes up before the HAL is released: the loop tests it when the HAL's stop code
    // comes back, and without it would take the stop for an error.
    m_stopRequested = true;
    m_hal->requestStop();
    if ((m_mode == EMode_Replay || m_mode == EMode_Synthesizer) && m_activeReplayer) {
        m_activeReplayer->play();
    }
    if (m_scanLoopThread.joinable()) {
        m_scanLoopThread.join();
    }
    // The pipeline's counter is cleared before the page is handed over.
    m_scanFrames = m_frameCounter.load();
    m_scanFramesKept = true;
    // The video stops after the join, when no pass can be using the HAL any more. The core goes to
    // standby whatever stopVideo returns; the code is still handed to the caller.
    const int rc = m_hal->stopVideo(m_connectionLost);
    m_state = EState_Standby;
    m_dropDrawCache = true;
    return logLeaving("stop()", rc);
}

// Requires the preprocessor and the fast tracker to exist, as both are used unchecked, and a loop
// that is not running. Rewind() tests and stops first; reset() insists on standby.
void Core::resetPipeline(bool resetBlenderToo)
{
    m_preprocessor->reset();
    m_fastTrack->reset();
    if (m_qtFrontEnd) {
        m_qtFrontEnd->reset();
    }
    m_frameCounter = 0;
    if (resetBlenderToo && m_blender) {
        m_blender->reset();
    }
}

int Core::reset(bool resetBlenderToo)
{
    coreLog().logInfo(kCoreLogTag, "Entering reset(bool resetBlenderToo)");
    if (m_state != EState_Standby) {
        coreLog().logError(kCoreLogTag, "Set the core in standby state before calling reset()! Aborting.");
        return Codes::CORE_WRONG_STATE_ERROR;
    }
    // A HAL failure returns here, with the pipeline and the last error as they were.
    const int rc = m_hal->clearImageQueue();
    if (rc != 0) {
        coreLog().logError(kCoreLogTag, "Error resetting Hal.");
        return rc;
    }
    resetPipeline(resetBlenderToo);
    m_lastError = 0;
    return logLeaving("reset(bool resetBlenderToo)", 0);
}

std::optional<ScanState::EScanState> Core::stopReport() const
{
    // The order decides which reason is told when several hold: a full buffer wins over a lost
    // connection, and that over a lift-off error. An ordinary stop matches none and yields no
    // report.
    const int lastError = m_lastError;
    // The end of a replayed recording ends the scan as a full buffer does.
    if (lastError == Codes::CORE_BUFFER_FULL || lastError == Codes::HAL_NO_MORE_IMAGES_ERROR) {
        return ScanState::EScanState_BufferFull;
    }
    if (m_connectionLost) {
        return ScanState::EScanState_ConnectionLost;
    }
    if (lastError == Codes::HAL_LIFT_OFF_ERROR) {
        return ScanState::EScanState_LiftoffError;
    }
    return std::nullopt;
}

// The callback runs on the calling thread, so a slow one called from the loop holds up the next
// pass.
void Core::notifyScanState(ScanState::EScanState code)
{
    if (m_scanStateCallback) {
        m_scanStateCallback(code);
    }
}

// Tells whether the passes are going on, which can be false while m_state still says running. The
// error is optional and read separately, so the two values need not belong to the same instant.
bool Core::isLoopRunning(int* lastError) const
{
    if (lastError) {
        *lastError = m_lastError;
    }
    return m_loopRunning;
}

int Core::setConnectionLost(bool lost)
{
    // The flag is set before the error is raised, so that stopReport() finds it when the loop
    // ends. It outlasts the scan, since start() does not clear it.
    m_connectionLost = lost;
    if (lost && m_loopRunning) {
        raiseScanError(Codes::CORE_IMAGE_TIMEOUT);
    }
    return 0;
}

void Core::raiseScanError(int code)
{
    int none = 0;
    // Only the first raised error is kept: the exchange succeeds while the value is still 0. If a
    // timeout is raised and then another error, the loop ends with the timeout. scanLoop() sets it
    // back to 0 for the next scan.
    m_raisedError.compare_exchange_strong(none, code);
    m_lastError = code;
    m_stopRequested = true;
}

void Core::clearConnectionLost()
{
    m_connectionLost = false;
}

bool Core::takeFirstValidImage()
{
    // Reading and clearing in one step means that of two threads asking at once, one gets true, so
    // the first image is not announced twice.
    return m_firstValidImage.exchange(false);
}

float Core::getMemoryUsageRatio() const
{
    return m_memoryCheck->usageRatio();
}

std::int64_t Core::setMemoryLimitOverride(std::int64_t bytes)
{
    // Values below -1 are stored as -1, so -5 returns -1. The next start() applies the stored
    // value; a scan already running keeps its limit.
    m_memoryLimitOverride = bytes < -1 ? -1 : bytes;
    return m_memoryLimitOverride;
}

ScanState::EScanState Core::getScanState() const
{
    return m_scanContext.scanState;
}

// What the scan states see of the core.

unsigned Core::rollBack(unsigned count)
{
    // A frame fetched ahead came after the frames taken back: it goes back
    // first, as if it had not been fetched yet.
    if (m_road)
        m_road->giveBack();
    return m_timeMachine ? m_timeMachine->rollBack(count) : 0U;
}

void Core::setScanState(std::shared_ptr<ScanState> state)
{
    m_scanState = std::move(state);
    if (!m_scanStateCallback) {
        return;
    }
    // The code comes from the shared context, not from the state passed in, so the context must
    // already hold the new code when this is called.
    const ScanState::EScanState code = m_scanContext.scanState;
    m_scanStateCallback(code);
    // Scanning disarms the lift-off timer and searching starts it afresh; runPasses() watches it.
    // Without a callback the method has already returned, and the timer stays as it was.
    if (code == ScanState::EScanState_Scanning) {
        m_liftOffStartMs = -1;
    } else if (code == ScanState::EScanState_SearchHotspot) {
        m_liftOffStartMs = nowMs();
    }
}

} // namespace Core
