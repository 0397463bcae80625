/*
 * Tests the public facade with a scripted core and a scripted recognition machine, both handed in
 * through factories. Calls on the facade become events for the state machine, and the results are
 * read from the listener's reports, the core's calls and the log. Connecting and disconnecting are
 * queued, so tests wait for their reports; starting and stopping a scan and shutting down take
 * effect before the call returns. Relative folders land in a temporary working folder that lasts
 * as long as the fixture.
 */
#include "KitTestSupport.h"

#include "core/kit/Quillpad.h"
#include "core/kit/QuillpadData.h"

#include "testsupport/RecordingLog.h"
#include "testsupport/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <condition_variable>
#include <filesystem>
#include <future>
#include <thread>

namespace kittest {
namespace {

using namespace velmor;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using Reports = std::vector<std::string>;

// Runs the test inside a temporary working folder, where the engine's
// relative folders land.
class WorkingFolder {
public:
    // The old folder is stored by the initialiser list, before the body switches away from it.
    WorkingFolder()
        : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(m_dir.path());
    }
    // The body runs before the members are destroyed, so the process has left the temporary folder
    // by the time m_dir goes.
    ~WorkingFolder() { std::filesystem::current_path(m_previous); }
    const std::filesystem::path& path() const { return m_dir.path(); }

private:
    testsupport::TempDir m_dir;
    std::filesystem::path m_previous;
};

// Builds a facade around a core and a recognition machine that the fixture shares, so a test can
// script them and still read their transcripts after the facade is gone. The engine is the last
// member and is therefore destroyed first, while the listeners it reports to and the working
// folder still exist.
class QuillpadTest : public ::testing::Test {
protected:
    QuillpadTest()
        : core(std::make_shared<ScriptedCore>())
        , ocr(std::make_shared<ScriptedOcrMachine>())
    {
        Quillpad::Parts parts;
        // The factory captures the fixture and reads the core member when it is called, so what
        // counts is the core held at that moment.
        parts.coreFactory
            = [this](const std::shared_ptr<core::Configuration>&) -> std::shared_ptr<CoreAccess> {
            return core;
        };
        parts.ocrMachineFactory = [this](Quillpad::Data&) -> std::shared_ptr<OcrMachineAccess> {
            // The count lets a test see how many times a recognition machine was asked for,
            // although the same object is handed out each time.
            ++ocrMachinesMade;
            return ocr;
        };
        engine = std::make_unique<Quillpad>(parts);
    }

    // Leaves the dump folder and the firmware fields at their defaults; tests that need them fill
    // them in on the returned value.
    QuillpadConfig config(CallbackListenerQuillpad* forListener)
    {
        QuillpadConfig result;
        result.listener = forListener;
        result.pathToDebugDir = "recordings/one";
        return result;
    }

    std::string configured(const std::string& key)
    {
        std::string value;
        // EXPECT is used because ASSERT cannot return from a function that yields a value. A
        // missing key fails the test under the key's name.
        EXPECT_TRUE(engine->data().configuration->get(key, value)) << key;
        return value;
    }

    // Brings the facade to the point where a scan may start. The connect is queued, so "core 5"
    // has to arrive before the preview is set up. The reports are cleared last, so a test sees
    // just what it causes itself. A failed ASSERT in here leaves this helper but not the calling
    // test.
    void connectAndShowPreview()
    {
        engine->initialize(config(&listener));
        engine->connectToDevice("00:11:22:33:44:55");
        ASSERT_TRUE(listener.reports.waitFor("core 5"));
        engine->initGl(SurfaceSize{800, 600}, &glListener);
        listener.reports.clear();
    }

    WorkingFolder folder;
    RecordingListener listener;
    RecordingGlListener glListener;
    std::shared_ptr<ScriptedCore> core;
    std::shared_ptr<ScriptedOcrMachine> ocr;
    int ocrMachinesMade = 0;
    std::unique_ptr<Quillpad> engine;
};

TEST_F(QuillpadTest, InitializePreparesTheEngineFoldersAndPaths)
{
    testsupport::RecordingLog log;
    engine->initialize(config(&listener));

    // With no dump folder given, the device and log folders are relative names, and they are
    // created under the working folder as checked below.
    EXPECT_EQ(configured("qp_path_dir_hal"), "hal");
    EXPECT_EQ(configured("qp_path_dir_log"), "logs");
    EXPECT_EQ(configured("qp_path_dir_debug"), "recordings/one");
    // Only the image the program hands over, never one beside the working folder.
    EXPECT_EQ(configured("qp_path_file_firmware"), "");
    EXPECT_EQ(configured("qp_sha256_file_firmware"), "");
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "hal"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "logs"));
    EXPECT_FALSE(LoggerSingleton::instance().isInitialized()) << "no dump folder, no log file";
    EXPECT_TRUE(log.contains("Quillpad::initialize()"));
    EXPECT_FALSE(log.contains("Firmware upgrade from file: "));
    EXPECT_EQ(listener.all(), Reports({"core 2"}));
    EXPECT_EQ(ocrMachinesMade, 1);

    // A verified image and its digest go to the configuration together.
    QuillpadConfig withFirmware = config(&listener);
    withFirmware.firmwareFile = "/usr/share/quillpad/firmware/quillpad_firmware_486.bin";
    // A SHA-256 digest written in hexadecimal has 64 digits.
    withFirmware.firmwareSha256 = std::string(64, 'b');
    engine->initialize(withFirmware);
    EXPECT_EQ(configured("qp_path_file_firmware"), withFirmware.firmwareFile);
    EXPECT_EQ(configured("qp_sha256_file_firmware"), withFirmware.firmwareSha256);
    engine->initialize(config(&listener));
    // The configuration outlives a single initialise, so a later one without firmware has to
    // overwrite the earlier path. Otherwise the old image would still be offered.
    EXPECT_EQ(configured("qp_path_file_firmware"), "");
}

TEST_F(QuillpadTest, DumpFolderReceivesTheEngineLogFile)
{
    QuillpadConfig withDump = config(&listener);
    withDump.pathToDumpDir = (folder.path() / "dump").string();
    // The device-data folder as an older version left it, open to all.
    const std::filesystem::path hal = folder.path() / "dump" / "hal";
    std::filesystem::create_directories(hal);
    std::filesystem::permissions(hal, std::filesystem::perms(0755));
    // With this mask a plainly created folder would come out as 0755. The logs folder is new and
    // the hal folder already exists with 0755, so both must be set to owner-only on purpose. The
    // mask belongs to the whole process and is put back right after the call.
    const mode_t previous = ::umask(022);
    engine->initialize(withDump);
    ::umask(previous);
    for (const char* name : {"hal", "logs"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(std::filesystem::status(folder.path() / "dump" / name).permissions(),
            std::filesystem::perms::owner_all);
    }

    EXPECT_EQ(configured("qp_path_dir_log"), withDump.pathToDumpDir + "/logs");
    EXPECT_EQ(configured("qp_path_dir_hal"), withDump.pathToDumpDir + "/hal");
    // ASSERT stops here, since the path read next has a meaning only when a log file is open.
    ASSERT_TRUE(LoggerSingleton::instance().isInitialized());
    EXPECT_EQ(std::filesystem::path(LoggerSingleton::instance().logFilePath()).parent_path(),
        std::filesystem::path(withDump.pathToDumpDir) / "logs");
}

TEST_F(QuillpadTest, SecondInitializeForwardsLogsOnceToTheNewListenerOnly)
{
    RecordingListener second;
    engine->initialize(config(&listener));
    testsupport::RecordingLog log;
    engine->initialize(config(&second));
    // The state machine is already initialised and does not consume a second EvInitialize. The
    // facade still moves the log lines to the new listener, as the marker below shows.
    EXPECT_TRUE(
        log.warnings().size() == 2 && log.warnings()[0] == "Unconsumed event found: velmor::EvInitialize");

    // Initialising writes log lines of its own, so both lists are emptied to leave just the
    // marker.
    listener.logLines.clear();
    second.logLines.clear();
    LoggerSingleton::instance().logInfo("./test", "marker %d", 7);
    EXPECT_EQ(second.logLines.entries(), std::vector<std::string>({"marker 7"}));
    EXPECT_EQ(listener.logLines.entries(), std::vector<std::string>());

    // The machine keeps the listener it was initialised with.
    engine->connectToDevice("x");
    ASSERT_TRUE(listener.reports.waitFor("core 5"));
    EXPECT_EQ(second.all(), Reports());
    // Each initialise asks for a recognition machine again, even the one that the state machine
    // did not take.
    EXPECT_EQ(ocrMachinesMade, 2);
    // The second listener has to outlive the facade that reports to it.
    engine.reset();
}

// A listener whose log call waits until the test lets it go.
class HeldLogListener : public RecordingListener {
public:
    void logRecievedString(std::string line) override
    {
        {
            // The lock covers the waiting only. It is released at the end of the block, before the
            // detached flag is read and the line is recorded.
            std::unique_lock<std::mutex> lock(m_lock);
            m_inside = true;
            m_changed.notify_all();
            // The wait tests m_released, so a release that comes before this point is not missed.
            m_changed.wait(lock, [this] { return m_released; });
        }
        // Still inside the call: the detaching thread must not have returned.
        detachedWhileInside = detached.load();
        RecordingListener::logRecievedString(std::move(line));
    }
    bool waitInside()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        // The wait is bounded, so a line that is not forwarded fails the test instead of hanging
        // it.
        return m_changed.wait_for(lock, kWaitBound, [this] { return m_inside; });
    }
    void release()
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_released = true;
        m_changed.notify_all();
    }

    // Atomic because the detaching thread writes it while the logging thread reads it. The plain
    // flag below is read by the test after both threads are joined.
    std::atomic<bool> detached{false};
    bool detachedWhileInside = false;

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_inside = false;
    bool m_released = false;
};

TEST(QuillpadLogTargetTest, DetachingWaitsForALineBeingHandedOverAndStopsTheNext)
{
    Quillpad::Data::LogTarget target;
    HeldLogListener held;
    target.set(&held);
    std::thread logging([&] { target.forward("first"); });
    ASSERT_TRUE(held.waitInside());
    // The first line is already inside the listener here, so set(nullptr) has to block until that
    // call returns; the flag is raised after it.
    std::thread detaching([&] {
        target.set(nullptr);
        held.detached = true;
    });
    held.release();
    logging.join();
    detaching.join();
    EXPECT_FALSE(held.detachedWhileInside);
    // The target now has no listener, so this line goes nowhere and the listener keeps just
    // "first".
    target.forward("after");
    EXPECT_EQ(held.logLines.entries(), std::vector<std::string>({"first"}));
}

TEST_F(QuillpadTest, StartScanNeedsTheLivePreview)
{
    engine->initialize(config(&listener));
    engine->connectToDevice("x");
    ASSERT_TRUE(listener.reports.waitFor("core 5"));
    listener.reports.clear();

    testsupport::RecordingLog log;
    engine->startScan(ScanSettings(), true);
    // The facade itself turns the call down: there is a warning, but no event reaches the machine
    // and the listener hears nothing.
    EXPECT_EQ(log.warnings(),
        std::vector<std::string>({"Warning: startScan() ignored. Please call initGlSurface() before"}));
    EXPECT_FALSE(engine->isScanning());
    EXPECT_EQ(listener.all(), Reports());

    engine->initGl(SurfaceSize{10, 10}, &glListener);
    engine->startScan(ScanSettings(), true);
    EXPECT_TRUE(engine->isScanning());
    engine->stopScan();
    // Cleaning up takes the preview away again, so the next start is refused like the first one.
    // The log is cleared to count that warning alone.
    engine->cleanGl();
    log.clear();
    engine->startScan(ScanSettings(), true);
    EXPECT_EQ(log.warnings().size(), 1U);
    EXPECT_FALSE(engine->isScanning());
}

TEST_F(QuillpadTest, ScanRoadThroughTheFacade)
{
    connectAndShowPreview();
    EXPECT_EQ(glListener.reports.entries(), std::vector<std::string>({"gl 2"}));
    EXPECT_FLOAT_EQ(engine->getFreeMemoryRatio(), 1.0F);

    engine->startScan(ScanSettings{1, 2}, true);
    EXPECT_EQ(listener.all(), Reports({"core 6", "core 7"}));
    EXPECT_TRUE(engine->isScanning());
    core->usageRatio = 0.25F;
    // The ratio is what the core has not used: 1 - 0.25 = 0.75. Before the scan it was 1.
    EXPECT_FLOAT_EQ(engine->getFreeMemoryRatio(), 0.75F);

    engine->draw();
    // The size is the one passed to initGl while connecting.
    EXPECT_TRUE(core->calls.waitFor("drawPreview 800x600 1 true"));

    engine->stopScan();
    EXPECT_EQ(listener.all(), Reports({"core 6", "core 7", "event 102", "core 5"}));
    EXPECT_FALSE(engine->isScanning());

    engine->disconnectFromDevice();
    // The disconnect is queued, and the shutdown would otherwise run ahead of it.
    ASSERT_TRUE(listener.reports.waitFor("core 3"));
    engine->shutdown();
    EXPECT_EQ(listener.all().back(), "core 1");

    EXPECT_EQ(engine->getVendor(), "vendor-42");
    EXPECT_EQ(engine->getVersion(), "2.0.0");
    EXPECT_EQ(engine->getOcrEngineKinds(), std::vector<std::int32_t>({1}));
}

TEST_F(QuillpadTest, OperationsInTheWrongStateReportNothing)
{
    // One row: the steps that bring the facade into a state, an operation which that state does
    // not accept, and the event that must then show up in the log as unconsumed.
    struct Case {
        const char* name;
        std::function<void(Quillpad&)> before;
        std::function<void(Quillpad&)> operation;
        const char* eventName;
    };
    const std::vector<Case> cases = {
        {"connect before initialize", [](Quillpad&) {}, [](Quillpad& e) { e.connectToDevice("x"); },
            "velmor::EvConnectToDevice"},
        {"shutdown before initialize", [](Quillpad&) {}, [](Quillpad& e) { e.shutdown(); },
            "velmor::EvShutdown"},
        {"stop without a scan", [this](Quillpad& e) { e.initialize(config(&listener)); },
            [](Quillpad& e) { e.stopScan(); }, "velmor::EvStopScan"},
        {"disconnect while disconnected", [this](Quillpad& e) { e.initialize(config(&listener)); },
            [](Quillpad& e) { e.disconnectFromDevice(); }, "velmor::EvDisconnectFromDevice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.reset();
        // The new core is set before the facade is built, as the factory hands out whatever the
        // member holds.
        core = std::make_shared<ScriptedCore>();
        Quillpad::Parts parts;
        parts.coreFactory
            = [this](const std::shared_ptr<core::Configuration>&) -> std::shared_ptr<CoreAccess> {
            return core;
        };
        engine = std::make_unique<Quillpad>(parts);
        c.before(*engine);
        // Drops what the preparation reported, so the empty list at the end speaks for the
        // operation alone.
        listener.reports.clear();

        testsupport::RecordingLog log;
        c.operation(*engine);
        const std::string unconsumed = std::string("Unconsumed event found: ") + c.eventName;
        // Connect and disconnect are queued, so their log lines may come after the call has
        // returned. The state is logged on a line of its own and is waited for separately.
        ASSERT_TRUE(eventually([&] { return log.contains(unconsumed); }));
        ASSERT_TRUE(eventually([&] { return log.contains("In state: "); }));
        EXPECT_EQ(listener.all(), Reports());
    }
}

TEST_F(QuillpadTest, RecognitionEventsReachTheOcrMachine)
{
    const std::vector<std::uint8_t> pixels(2 * 3 * 4, 0x80);
    const Image image(pixels.data(), 2, 3, 300, Rect(), 0.0F);

    // Before the first initialize there is no recognition machine.
    engine->startOcr(OcrSettings(), image);
    engine->abortOcr();
    EXPECT_TRUE(engine->getSupportedOcrLanguages().empty());
    EXPECT_EQ(ocr->events.entries(), std::vector<std::string>());

    connectAndShowPreview();
    EXPECT_EQ(engine->getSupportedOcrLanguages(), std::vector<std::int32_t>({3, 7}));

    testsupport::RecordingLog log;
    engine->startOcr(OcrSettings(), Image());
    EXPECT_EQ(log.warnings(),
        std::vector<std::string>({"Warning: startOcr() ignored, because the image is empty !"}));
    // The empty image is turned down before any event is sent, so not even the abort goes out.
    EXPECT_EQ(ocr->events.entries(), std::vector<std::string>());

    engine->startOcr(OcrSettings(), image);
    // The abort comes first to end a run that may still be going on, and the image follows the
    // settings it is to be read with.
    EXPECT_THAT(ocr->events.entries(),
        ElementsAre("velmor::EvAbortOcr", "velmor::EvStartOcr", "velmor::EvOcrOnImage"));
    ocr->events.clear();
    engine->startScan(ScanSettings(), false);
    // Starting a scan also ends a running recognition.
    EXPECT_THAT(ocr->events.entries(), ElementsAre("velmor::EvAbortOcr"));
    EXPECT_TRUE(engine->isScanning());

    ocr->events.clear();
    // Destroying the facade sends a last abort. The fixture shares the recognition machine, so its
    // transcript can still be read.
    engine.reset();
    EXPECT_THAT(ocr->events.entries(), ElementsAre("velmor::EvAbortOcr"));
}

TEST_F(QuillpadTest, DestructionWhileBusyEndsCleanly)
{
    connectAndShowPreview();
    engine->startScan(ScanSettings(), false);
    // Queued work still waiting as the facade goes.
    engine->disconnectFromDevice();
    // Whether these two queued events are processed or dropped depends on timing, so the checks
    // below look at the last report and not at the whole list.
    engine->connectToDevice("again");

    testsupport::RecordingLog log;
    // Destroying in another thread turns a hang into a wait that runs out.
    auto destroyed = std::async(std::launch::async, [this] { engine.reset(); });
    ASSERT_EQ(destroyed.wait_for(kWaitBound), std::future_status::ready);

    const Reports reports = listener.all();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), "core 1");
    // One shutdown report, however the destructor and the queue meet.
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "core 1"), 1);
    EXPECT_TRUE(core->calls.waitFor("shutdown"));
    EXPECT_TRUE(core->calls.waitFor("cleanupGl"));
    EXPECT_TRUE(log.contains("Quillpad::~Quillpad()"));
    EXPECT_FALSE(core->loopRunning);
}

TEST(QuillpadWithoutCoreTest, NoScannerIsConnectedWithoutAScannerLayer)
{
    // Both ways of having no core: none registered, and a factory giving none.
    const Quillpad::Parts cases[] = {
        Quillpad::Parts{
            [](const std::shared_ptr<core::Configuration>&) { return makeCoreWithoutDevice(); }, {}},
        Quillpad::Parts{
            [](const std::shared_ptr<core::Configuration>&) { return std::shared_ptr<CoreAccess>(); }, {}},
    };
    for (const Quillpad::Parts& parts : cases) {
        WorkingFolder folder;
        RecordingListener listener;
        testsupport::RecordingLog log;
        {
            // The inner block destroys the facade before the reports are compared, and that adds
            // the closing "core 1".
            Quillpad engine(parts);
            QuillpadConfig config;
            config.listener = &listener;
            engine.initialize(config);
            engine.connectToDevice("x");
            ASSERT_TRUE(listener.reports.waitFor("core 3"));
            // No listener for the preview is given here, and the call must cope with that.
            engine.initGl(SurfaceSize{4, 4}, nullptr);
            engine.startScan(ScanSettings(), false);
            EXPECT_FALSE(engine.isScanning());
            EXPECT_EQ(engine.getVendor(), std::string());
        }
        // The connect fails with "error 3" and falls back to "core 3". The preview and the start
        // after it add no report.
        EXPECT_THAT(listener.all(), ElementsAre("core 2", "error 3", "core 3", "core 1"));
        EXPECT_TRUE(log.contains("No scanner layer")) << "the log does not say why";
    }
}

} // namespace
} // namespace kittest
