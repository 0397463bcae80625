#include "scanpage/ScanPage.h"

#include "scanpage/EngineSession.h"
#include "scanpage/ScanListener.h"

#include <core/kit/Quillpad.h>
#include <preproc/undis/UndistorterGpuInstall.h>

// Last: inside namespace Core the class Core hides the namespace of the same name.
#include <core/core/WatchedCoreFactory.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>
#include <utility>

namespace scanpage {

namespace {

using Reports = ScanListener::Reports;
using namespace std::chrono_literals;

// How long the reason of a stop the engine made may lag behind its page.
constexpr std::chrono::seconds kStopReasonWait{2};

bool interrupted(const ScanOptions& options)
{
    return options.interrupt && options.interrupt->load();
}

// Tells when the scanner has stayed off the page for the grace time. The
// engine reports a lift-off, then a touch-down once the scanner is back on
// the page, and in between only waits; leaving the page over its border
// makes a short lift-off that the scanner's next frames end by themselves.
class LiftOffWatch {
public:
    explicit LiftOffWatch(std::chrono::milliseconds grace)
        : m_grace(grace)
    {
    }

    // Reads the reports as they grow; true once the latest lift-off has
    // lasted the grace time without a touch-down.
    bool stayedLifted(const Reports& reports)
    {
        const auto& notes = reports.notifications;
        const auto last = std::find_if(notes.rbegin(), notes.rend(),
            [](velmor::ENotif n) { return n == velmor::ENotif_LiftOff || n == velmor::ENotif_TouchDown; });
        if (last == notes.rend() || *last != velmor::ENotif_LiftOff) {
            m_liftOff.reset();
            return false;
        }
        const auto now = std::chrono::steady_clock::now();
        const std::size_t at = static_cast<std::size_t>(notes.rend() - last);
        if (!m_liftOff || m_liftOff->first != at)
            m_liftOff = std::make_pair(at, now);
        m_ended = now - m_liftOff->second >= m_grace;
        return m_ended;
    }
    bool ended() const { return m_ended; }

private:
    std::chrono::milliseconds m_grace;
    // Which notification the current lift-off is, and when it was seen.
    std::optional<std::pair<std::size_t, std::chrono::steady_clock::time_point>> m_liftOff;
    bool m_ended = false;
};

} // namespace

ScanSummary scanPage(const ScanOptions& options)
{
    checkImagePath(options.out);
    const bool replay = !options.replay.empty();
    if (replay && !std::filesystem::is_directory(options.replay))
        throw ScanError("the recording folder " + options.replay.string() + " does not exist");
    if (!replay && options.address.empty())
        throw ScanError("no scanner address given");
    if (!replay && options.frames <= 0 && options.seconds <= 0.0)
        throw ScanError("give a positive number of frames or seconds to scan");
    // The engine takes any name for the device it replays.
    const std::string address = replay ? std::string("recording") : options.address;
    const std::string source = replay ? "the recording in " + options.replay.string() : options.address;

    imgproc::installUndistorterGpu();
    ScanListener listener;
    Core::WatchedCoreFactory holder;
    PreviewContext context;
    velmor::Quillpad engine(velmor::Quillpad::Parts{holder.factory(), {}});

    velmor::QuillpadConfig config
        = velmor::QuillpadConfig::wirelessScanner(&listener, options.engineFolder.string());
    if (replay) {
        config.replay = true;
        config.pathToDebugDir = std::filesystem::absolute(options.replay).string();
    }
    engine.initialize(config);
    EngineSession session(engine);
    failOnError(listener.snapshot(), "initialising the engine", options.engineFolder);
    if (!listener.snapshot().reached(velmor::ECoreState_Initialized))
        throw ScanError("the engine did not initialise");

    engine.initGl(kPreviewSize, &listener);
    session.markGl();
    const auto draw = [&engine] { engine.draw(); };

    engine.connectToDevice(address);
    session.markConnected();
    const bool ready = listener.waitFor(
        [](const Reports& reports) {
            return !reports.errors.empty() || reports.reached(velmor::ECoreState_EngineIdle)
                || reports.reached(velmor::ECoreState_Disconnected);
        },
        options.connectTimeout);
    failOnError(listener.snapshot(), "connecting to " + source, options.engineFolder);
    if (!ready)
        throw ScanError(source + " did not get ready in time");
    if (!listener.snapshot().reached(velmor::ECoreState_EngineIdle))
        throw ScanError("the engine could not set up " + source + "; the engine log in "
            + (options.engineFolder / "logs").string() + " says why");

    engine.startScan(velmor::ScanSettings{1, options.resolution}, true);
    failOnError(listener.snapshot(), "starting the scan", options.engineFolder);
    if (!engine.isScanning() && !listener.snapshot().reached(velmor::ECoreState_EngineRunning))
        throw ScanError("the scan did not start");

    // Scan until enough frames are in the page, the time is up, the user
    // interrupts, the scanner stays off the page or the engine stops on its
    // own. The engine only pauses at a lift-off, waiting for the scanner to
    // come down again; with nobody to put it back, a scan from the command
    // line ends there, with the frames registered before it.
    const auto started = std::chrono::steady_clock::now();
    const bool timed = options.frames <= 0 && options.seconds > 0.0;
    const auto enough = [&] {
        if (interrupted(options))
            return true;
        if (options.frames > 0)
            return holder.registeredFrames() >= options.frames;
        if (!timed)
            return false; // a replay to its end: the engine stops on its own
        return std::chrono::steady_clock::now() - started >= std::chrono::duration<double>(options.seconds);
    };
    const auto scanTimeout = !timed
        ? options.framesTimeout
        : std::chrono::milliseconds(static_cast<long long>(options.seconds * 1000.0)) + 1s;
    // The most frames the running scan had, for the messages below.
    int registered = 0;
    const auto count = [&] { registered = std::max(registered, holder.registeredFrames()); };
    LiftOffWatch liftOff(options.liftOffGrace);
    const bool scanned = listener.waitFor(
        [&](const Reports& reports) {
            count();
            return !reports.errors.empty() || !engine.isScanning() || reports.image
                || liftOff.stayedLifted(reports) || enough();
        },
        scanTimeout,
        [&] {
            draw();
            count();
        },
        33ms);
    count();
    const std::chrono::duration<double> scannedFor = std::chrono::steady_clock::now() - started;
    failOnError(listener.snapshot(), "scanning", options.engineFolder);
    // A scan that runs out of time keeps the frames it has registered.
    std::string outOfTime;
    if (!scanned && options.frames > 0)
        outOfTime = "the scan registered only " + std::to_string(registered) + " of "
            + std::to_string(options.frames) + " frames in time";
    else if (!scanned)
        outOfTime
            = "the replay had not ended after " + std::to_string(registered) + " frames in the time given";
    if (!scanned && registered == 0)
        throw ScanError(
            replay ? outOfTime : "no frame was registered in the time given: is the scanner on the page?");

    ScanSummary summary;
    summary.seconds = scannedFor.count();
    summary.vendor = engine.getVendor();
    if (liftOff.ended())
        summary.stopReason = stopReason(velmor::ENotif_StopLiftOff);
    // A scan the engine ended on its own says why, on the engine's thread,
    // just after it hands over the page.
    const bool stoppedByEngine = !engine.isScanning();
    if (!stoppedByEngine)
        engine.stopScan();
    const auto pageOrFailure = [](const Reports& reports) {
        return !reports.errors.empty() || reports.image || reports.notified(velmor::ENotif_StopEmptyScan);
    };
    const bool finished = listener.waitFor(pageOrFailure, options.readyTimeout, draw);
    if (finished && stoppedByEngine)
        listener.waitFor(
            [](const Reports& reports) {
                return std::any_of(reports.notifications.begin(), reports.notifications.end(),
                    [](velmor::ENotif notification) { return !stopReason(notification).empty(); });
            },
            kStopReasonWait, draw);
    const Reports reports = listener.snapshot();
    failOnError(reports, "finishing the scan", options.engineFolder);
    for (velmor::ENotif notification : reports.notifications) {
        // A replay ends where the recording does: that is no early stop.
        if (replay && notification == velmor::ENotif_StopBufferFull)
            continue;
        if (summary.stopReason.empty())
            summary.stopReason = stopReason(notification);
    }
    if (summary.stopReason.empty())
        summary.stopReason = outOfTime;
    // The engine's count of the stopped scan is the true one (frames taken
    // back at a lift-off are not in it); the running count kept above
    // stands in should the engine have none.
    summary.registeredFrames = std::max(holder.registeredFrames(), 0);
    if (summary.registeredFrames == 0)
        summary.registeredFrames = registered;
    if (reports.notified(velmor::ENotif_StopEmptyScan))
        throw ScanError("the scan came back empty: no frames were blended into the page");
    if (!finished)
        throw ScanError("the engine did not hand over the scanned page in time");

    const std::optional<velmor::Image> image = listener.takeImage();
    if (!image || image->getSize() == 0)
        throw ScanError("the engine handed over an empty page");
    writeImage(*image, options.out);
    summary.width = image->getWidth();
    summary.height = image->getHeight();
    summary.dpi = image->getDpi();
    return summary;
}

} // namespace scanpage
