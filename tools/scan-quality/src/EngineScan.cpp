/*
 * Drives one whole scan through the engine, from a scanner or from a recording, and copies out the
 * page, the poses and the timings. The steps have a fixed order: initialise, set up the preview,
 * connect, start, wait for the end, stop, take the image. Between them the listener collects the
 * engine's reports, which are checked for errors before the next step. The poses come by another
 * way, through the tap wrapped around the core's catalogue, which fills a shared record that is
 * read at the end. A step that fails or takes too long ends the scan with a ScanFailure.
 */
#include "scanquality/EngineScan.h"

#include "PoseTap.h"
#include "ProgressPoller.h"

#include <scanpage/EngineSession.h>
#include <scanpage/ScanListener.h>

#include <core/kit/Quillpad.h>
#include <foundation/logging/BaseLogger.h>
#include <preproc/undis/UndistorterGpuInstall.h>

// Last: inside namespace Core the class Core hides the namespace of the same name.
#include <core/core/WatchedCoreFactory.h>

#include <core/factory/CoreFactoryCatalogue.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

namespace scanquality {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Reports = scanpage::ScanListener::Reports;
using namespace std::chrono_literals;

// The preview's pace while a scan runs.
constexpr std::chrono::milliseconds kDrawInterval = 33ms;

fs::path newestRecording(const fs::path& logs)
{
    // The greatest path in text order is taken as the newest; file times play no part. A folder
    // that is not there gives an empty path.
    std::error_code error;
    fs::path newest;
    for (const fs::directory_entry& entry : fs::directory_iterator(logs, error))
        if (entry.is_directory(error) && entry.path().filename().string().rfind("record_", 0) == 0
            && entry.path() > newest)
            newest = entry.path();
    return newest;
}

EngineScan runEngineScan(const EngineScanOptions& options)
{
    // A replay folder wins when both it and an address are given.
    const bool replay = !options.replayFolder.empty();
    if (!replay && options.address.empty())
        throw ScanFailure("no scanner address given");
    if (replay && !fs::is_directory(options.replayFolder))
        throw ScanFailure("the recording " + options.replayFolder.string() + " is no folder");

    // Loop closures and the last alignment, as the engine logs them while
    // this scan runs.
    std::atomic<int> loopsClosed{0};
    std::atomic<int> finalAlignments{0};
    // Declared after the two counters, so it disconnects before they are destroyed. They are
    // atomic because log lines can come from other threads.
    const boost::signals2::scoped_connection loopWatch = LoggerSingleton::instance().logLine.connect(
        [&loopsClosed, &finalAlignments](const std::string& line) {
            // Both pieces have to be in the same line, as in "Loop 3 closed".
            if (line.find("Loop ") != std::string::npos && line.find(" closed") != std::string::npos)
                ++loopsClosed;
            if (line.find("Final alignment: ") != std::string::npos)
                ++finalAlignments;
        });

    imgproc::installUndistorterGpu();
    auto record = std::make_shared<PoseRecord>();
    // The order of these declarations matters: locals are destroyed last to first, so the session
    // and the engine go before the holder and the listener, to which the engine has been given a
    // pointer.
    scanpage::ScanListener listener;
    Core::WatchedCoreFactory holder(
        std::make_shared<PoseTapCatalogue>(std::make_shared<Core::CoreFactoryCatalogue>(), record));
    scanpage::PreviewContext context;
    velmor::Quillpad engine(velmor::Quillpad::Parts{holder.factory(), {}});

    velmor::QuillpadConfig config
        = velmor::QuillpadConfig::wirelessScanner(&listener, options.engineFolder.string());
    config.replay = replay;
    config.recordFrames = options.record;
    config.pathToDebugDir = options.replayFolder.string();
    engine.initialize(config);
    scanpage::EngineSession session(engine);
    scanpage::failOnError(listener.snapshot(), "initialising the engine", options.engineFolder);

    engine.initGl(scanpage::kPreviewSize, &listener);
    session.markGl();
    const auto draw = [&engine] { engine.draw(); };

    // A replay goes through the same connecting step, with a fixed stand-by address as no scanner
    // is involved.
    engine.connectToDevice(replay ? std::string("02:51:50:00:00:01") : options.address);
    session.markConnected();
    const bool ready = listener.waitFor(
        [](const Reports& reports) {
            // Errors and a disconnection end the wait as well, so a failure does not use up the
            // whole timeout.
            return !reports.errors.empty() || reports.reached(velmor::ECoreState_EngineIdle)
                || reports.reached(velmor::ECoreState_Disconnected);
        },
        options.connectTimeout);
    scanpage::failOnError(listener.snapshot(), "connecting", options.engineFolder);
    // The wait also succeeds on a disconnection, so reaching idle is checked on its own.
    if (!ready || !listener.snapshot().reached(velmor::ECoreState_EngineIdle))
        throw ScanFailure(std::string(replay ? "the engine could not load the recording "
                                             : "the engine could not set up the scanner ")
            + (replay ? options.replayFolder.string() : options.address) + "; the engine log in "
            + (options.engineFolder / "logs").string() + " says why");

    const QList<int> clip = holder.clipOffsets();
    if (clip.size() == 4)
        record->setClipOffsets(clip[0], clip[1], clip[2], clip[3]);
    // Called after the engine is idle and before the scan starts; runCorpusCase notes its first
    // frame and sets the hand moving here.
    if (options.onReady)
        options.onReady();
    engine.startScan(velmor::ScanSettings{1, options.resolution}, true);
    scanpage::failOnError(listener.snapshot(), "starting the scan", options.engineFolder);
    if (!engine.isScanning())
        throw ScanFailure("the scan did not start");

    EngineScan scan;
    const auto started = Clock::now();
    int lastCount = 0;
    auto lastProgress = started;
    // A preview draw (a software renderer's, say) can take longer than a
    // fine poll: polled faster than the preview is drawn, `enough` is asked
    // from a thread of its own.
    const auto interval = std::max(options.progressInterval, std::chrono::milliseconds(1));
    ProgressPoller poller;
    // An interval of 5 ms is below the 33 ms of the preview and gets the thread; with 50 ms enough
    // is asked between draws.
    if (options.enough && interval < kDrawInterval)
        poller.start([&] { return options.enough(holder.registeredFrames()); }, interval);
    const auto finished = [&](const Reports& reports) {
        // An error, a scan the engine ended itself or a finished image ends the wait, whatever
        // enough would say.
        if (!reports.errors.empty() || !engine.isScanning() || reports.image)
            return true;
        const int count = holder.registeredFrames();
        const auto now = Clock::now();
        // Kept up to date before the ways to end are told apart, so activeSeconds is right for
        // each of them.
        if (count != lastCount) {
            lastCount = count;
            lastProgress = now;
        }
        if (poller.running())
            return poller.said();
        if (options.enough)
            return options.enough(count);
        // Without enough, the scan ends once the count stands still. With a limit of 2 s, a count
        // last changed at 10 s ends it at about 12 s. A count of 0 does not, so a slow first frame
        // is waited for up to scanTimeout.
        return count > 0 && now - lastProgress >= options.idleLimit;
    };
    // The wait never polls faster than the preview's pace: 5 ms becomes 33 ms, 100 ms stays.
    const bool scanned
        = listener.waitFor(finished, options.scanTimeout, draw, std::max(interval, kDrawInterval));
    poller.stop();
    scanpage::failOnError(listener.snapshot(), "scanning", options.engineFolder);
    if (!scanned)
        throw ScanFailure("the scan did not finish in time (" + std::to_string(holder.registeredFrames())
            + " frames registered)");

    // A scan the engine ended itself has reset the count already.
    scan.registeredFrames = std::max(lastCount, holder.registeredFrames());
    const auto stopping = Clock::now();
    scan.scanSeconds = std::chrono::duration<double>(stopping - started).count();
    // Counts up to the last change of the frame count, so the idle wait at the end is in
    // scanSeconds but not in here.
    scan.activeSeconds = std::chrono::duration<double>(lastProgress - started).count();
    if (engine.isScanning())
        engine.stopScan();
    const bool baked = listener.waitFor(
        [](const Reports& reports) {
            // An empty scan ends the wait too, as it brings a notification in place of a page.
            return !reports.errors.empty() || reports.image || reports.notified(velmor::ENotif_StopEmptyScan);
        },
        options.readyTimeout, draw);
    scan.stopSeconds = std::chrono::duration<double>(Clock::now() - stopping).count();
    const Reports reports = listener.snapshot();
    scanpage::failOnError(reports, "finishing the scan", options.engineFolder);
    // The first notification that has a reason decides; later ones do not replace it.
    for (velmor::ENotif notification : reports.notifications)
        if (scan.stopReason.empty())
            scan.stopReason = scanpage::stopReason(notification);
    // A replay ends on its last frame the way a full buffer ends a scan.
    if (replay && scan.stopReason == scanpage::stopReason(velmor::ENotif_StopBufferFull))
        scan.stopReason.clear();
    // Asked before baked, which is also true for an empty scan, so that the message names the real
    // cause.
    if (reports.notified(velmor::ENotif_StopEmptyScan))
        throw ScanFailure("the scan came back empty: no frames were blended into the page");
    if (!baked)
        throw ScanFailure("the engine did not hand over the scanned page in time");

    const std::optional<velmor::Image> image = listener.takeImage();
    // Four bytes a pixel, multiplied in 64 bits: 2000 x 3000 has to be 24000000 bytes. The matrix
    // below reads that many without checking.
    if (!image || image->getSize() == 0
        || image->getSize() != std::uint64_t(image->getWidth()) * std::uint64_t(image->getHeight()) * 4U)
        throw ScanFailure("the engine handed over an empty or malformed page");
    // The matrix only borrows the image's memory, which goes when this function returns; the clone
    // gives the result pixels of its own. The cast is there because the constructor takes no const
    // pointer, and nothing is written through it.
    scan.page
        = cv::Mat(image->getHeight(), image->getWidth(), CV_8UC4, const_cast<std::uint8_t*>(image->getData()))
              .clone();
    scan.dpi = image->getDpi();
    scan.poses = record->poses();
    scan.trackedPoses = record->poses(PoseRecord::Path::Tracked);
    scan.sensorPoses = record->poses(PoseRecord::Path::Sensors);
    // Every frame the blender was given is a registered one; the sampled
    // counter can miss the last few of a fast replay.
    scan.registeredFrames = std::max(scan.registeredFrames, static_cast<int>(scan.poses.size()));
    scan.loopsClosed = loopsClosed.load();
    scan.finalAlignments = finalAlignments.load();
    if (options.record)
        scan.recording = newestRecording(options.engineFolder / "logs");
    // sweptArea uses these to leave out the clipped borders; without four values from the engine
    // the scan keeps its initial ones.
    if (clip.size() == 4)
        for (int i = 0; i < 4; ++i)
            scan.clipOffsets[i] = clip[i];
    return scan;
}

} // namespace scanquality
