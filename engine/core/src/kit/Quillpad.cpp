/*
 * Turns the application's calls into events for separate scan, OpenGL and OCR state machines, and
 * answers its queries from the core and the shared Data object. Connecting to and disconnecting
 * from a device are queued with post; the other requests go through processEvent. initialize
 * stores the configuration, prepares folders and logging, builds the OCR machine and then lets the
 * scan machine enter its initialized state. Until then there is no OCR machine and recognition
 * events are dropped. Destruction runs the same parts down before Data is released.
 */
#include "core/kit/Quillpad.h"

#include "core/kit/Events.h"
#include "core/kit/QuillpadData.h"

#include "foundation/io/Directories.h"
#include "foundation/logging/BaseLogger.h"

#include <boost/make_shared.hpp>

namespace velmor {

namespace {

constexpr const char* kFacadeLogTag = "./quillpad_kit/quillpad";
// 86400 / 3600 = 24, so the age limit handed to the logger is one day.
constexpr std::uint32_t kLogFileMaxAgeSeconds = 86400;

BaseLogger& logger()
{
    return LoggerSingleton::instance();
}

// Joins with "/"; an empty base gives the bare name.
std::string joinPath(const std::string& base, const std::string& name)
{
    if (base.empty())
        return name;
    if (base.back() == '/')
        return base + name;
    return base + "/" + name;
}

// A factory given by the caller wins over the registered one. The core factory is callable
// afterwards, because the registry falls back to a core without a device; the OCR factory may stay
// empty, which initialize accepts.
Quillpad::Parts completed(Quillpad::Parts parts)
{
    if (!parts.coreFactory)
        parts.coreFactory = registeredCoreFactory();
    if (!parts.ocrMachineFactory)
        parts.ocrMachineFactory = registeredOcrMachineFactory();
    return parts;
}

} // namespace

Quillpad::Quillpad()
    : Quillpad(Parts())
{
}

Quillpad::Quillpad(Parts parts)
{
    parts = completed(std::move(parts));
    m_data = std::make_unique<Data>(parts.coreFactory, parts.ocrMachineFactory);
    // The machine's states reach the core and the configuration through Data, so it starts once
    // Data is fully built.
    m_data->machine.start();
}

// The order matters: the machines get their closing events while Data and the core still exist,
// and the listener, which may be told of the shutdown, is cut off from log lines after that.
Quillpad::~Quillpad()
{
    logger().logInfo(kFacadeLogTag, "Quillpad::~Quillpad()");
    shutdown();
    cleanGl();
    processOcrEvent(EvAbortOcr());
    m_data->machine.stop();
    // set waits for a log line being delivered at this moment; once it returns, the listener gets
    // no more lines, even from a slot call that disconnect does not interrupt.
    m_data->logTarget()->set(nullptr);
    m_data->logConnection.disconnect();
    m_data.reset();
}

void Quillpad::initialize(const QuillpadConfig& config)
{
    // Comes first so that the log lines written below already reach the new listener.
    m_data->storeConfig(config);

    // One forwarding connection, whatever the number of initialize calls.
    m_data->logConnection.disconnect();
    m_data->logConnection = logger().logLine.connect(
        [target = m_data->logTarget()](std::string line) { target->forward(std::move(line)); });

    logger().logInfo(kFacadeLogTag, "Quillpad::initialize()");
    m_data->fileIO = std::make_shared<oal::FileIO>();

    // A dump directory of "/data" or "/data/" gives "/data/logs"; an empty one gives the relative
    // name "logs".
    const std::string logFolder = joinPath(config.pathToDumpDir, "logs");
    const std::string deviceFolder = joinPath(config.pathToDumpDir, "hal");
    // A folder that cannot be made is logged by the file layer; the paths are
    // stored all the same.
    try {
        // The device data and the scan logs are the user's alone, also in
        // folders an older version made open to all.
        for (const std::string& folder : {deviceFolder, logFolder})
            if (oal::createDirectory(folder))
                oal::makeOwnerOnly(folder);
    } catch (const std::exception& error) {
        logger().logWarning(kFacadeLogTag, "Cannot prepare the engine folders: %s", error.what());
    }

    // Set before the OCR machine is built and the scan machine is told, since both can read the
    // configuration; completeRun takes its log folder from here.
    m_data->configuration->set("qp_path_dir_hal", deviceFolder);
    m_data->configuration->set("qp_path_dir_log", logFolder);
    // Only an image the program verified against its installed digest, and
    // that digest, so that the upgrade checks the very bytes it sends.
    if (!config.firmwareFile.empty() && !config.firmwareSha256.empty()) {
        logger().logInfo(kFacadeLogTag, "Firmware upgrade from file: %s", config.firmwareFile.c_str());
        m_data->configuration->set("qp_path_file_firmware", config.firmwareFile);
        m_data->configuration->set("qp_sha256_file_firmware", config.firmwareSha256);
    } else {
        // An earlier initialize's image is not this one's.
        logger().logInfo(kFacadeLogTag, "No verified firmware image is installed.");
        m_data->configuration->set("qp_path_file_firmware", std::string());
        m_data->configuration->set("qp_sha256_file_firmware", std::string());
    }
    m_data->configuration->set("qp_path_dir_debug", config.pathToDebugDir);

    logger().logInfo(kFacadeLogTag, "config.pathToDumpDir : %s", config.pathToDumpDir.c_str());
    if (!config.pathToDumpDir.empty()) {
        BaseLogger::LogSettings settings;
        settings.logDirectory = logFolder;
        settings.maxAgeSeconds = kLogFileMaxAgeSeconds;
        logger().init(settings);
    }

    // Without a factory this clears the OCR machine: later OCR events go nowhere and the language
    // list is empty.
    m_data->replaceOcrMachine(m_data->ocrMachineFactory ? m_data->ocrMachineFactory(*m_data) : nullptr);

    m_data->machine.processEvent(EvInitialize(config));
}

void Quillpad::shutdown()
{
    logger().logInfo(kFacadeLogTag, "Quillpad::shutdown()");
    m_data->machine.processEvent(EvShutdown());
}

void Quillpad::connectToDevice(std::string deviceId)
{
    logger().logInfo(kFacadeLogTag, "Quillpad::connectToDevice()");
    // Returns before the device is opened. The event lives on the heap because it has to outlast
    // this call.
    m_data->machine.post(boost::make_shared<const EvConnectToDevice>(std::move(deviceId)));
}

void Quillpad::disconnectFromDevice()
{
    logger().logInfo(kFacadeLogTag, "Quillpad::disconnectFromDevice()");
    m_data->machine.post(boost::make_shared<const EvDisconnectFromDevice>());
}

// Without an initialized GL surface the request is dropped with a warning, and a running
// recognition is left alone. Otherwise startRun picks the settings and the flag out of the event.
void Quillpad::startScan(ScanSettings settings, bool flag)
{
    if (!m_data->glInitialized) {
        logger().logWarning(
            kFacadeLogTag, "Warning: startScan() ignored. Please call initGlSurface() before");
        return;
    }
    logger().logInfo(kFacadeLogTag, "Quillpad::startScan()");
    // A running recognition is abandoned before scanning; the OCR lock is let
    // go before the engine's is taken.
    processOcrEvent(EvAbortOcr());
    m_data->machine.processEvent(EvStartScan(settings, flag));
}

void Quillpad::stopScan()
{
    logger().logInfo(kFacadeLogTag, "Quillpad::stopScan()");
    m_data->machine.processEvent(EvStopScan());
}

// startRun sets the flag once the core's loop has started, and completeRun clears it before
// stopping the core. It therefore reads false while the page is still being saved and baked.
bool Quillpad::isScanning() const
{
    return m_data->scanning;
}

float Quillpad::getFreeMemoryRatio() const
{
    // A usage of 0.25 gives 0.75 free; the core without a device reports 0, hence 1.0.
    return 1.0F - m_data->core->memoryUsageRatio();
}

std::string Quillpad::getVendor() const
{
    return m_data->core->getVendorName();
}

void Quillpad::setPainterType(int painterType)
{
    logger().logInfo(kFacadeLogTag, "Quillpad::setPainterType(%d)", painterType);
    // Storing it does not touch the core; startRun passes it on when the next scan starts.
    m_data->painterType = painterType;
}

int Quillpad::painterType() const
{
    return m_data->painterType;
}

bool Quillpad::paintScene(QGraphicsScene* scene, SurfaceSize size)
{
    return m_data->core->paintScene(scene, size.width, size.height);
}

void Quillpad::initGl(SurfaceSize size, CallbackListenerOpenGL* listener)
{
    logger().logInfo(kFacadeLogTag, "Quillpad::initGl()");
    m_data->glMachine.processEvent(EvInitializeOpenGL(size, listener));
}

void Quillpad::draw()
{
    m_data->glMachine.processEvent(EvOpenGLDraw());
}

void Quillpad::cleanGl()
{
    logger().logInfo(kFacadeLogTag, "Quillpad::cleanGl()");
    m_data->glMachine.processEvent(EvCleanupOpenGL());
}

std::string Quillpad::getVersion() const
{
    return "2.0.0";
}

std::vector<std::int32_t> Quillpad::getSupportedOcrLanguages() const
{
    // The shared copy keeps the machine alive through the query even if initialize replaces it
    // meanwhile.
    const std::shared_ptr<OcrMachineAccess> ocr = m_data->ocrMachineCopy();
    return ocr ? ocr->supportedLanguages() : std::vector<std::int32_t>();
}

std::vector<std::int32_t> Quillpad::getOcrEngineKinds() const
{
    return {1};
}

// The empty image is refused before the abort, so a bad call does not end a recognition already
// running. Otherwise the old run is aborted, the new one gets its settings, and the image follows
// last.
void Quillpad::startOcr(const OcrSettings& settings, const Image& image)
{
    if (image.getSize() == 0) {
        logger().logWarning(kFacadeLogTag, "Warning: startOcr() ignored, because the image is empty !");
        return;
    }
    processOcrEvent(EvAbortOcr());
    processOcrEvent(EvStartOcr(settings));
    processOcrEvent(EvOcrOnImage(&image));
}

void Quillpad::abortOcr()
{
    processOcrEvent(EvAbortOcr());
}

// The OCR lock is held just long enough to copy the pointer, so a long recognition does not block
// replaceOcrMachine, and a machine replaced meanwhile lives until this event is done.
void Quillpad::processOcrEvent(const boost::statechart::event_base& event)
{
    if (const std::shared_ptr<OcrMachineAccess> ocr = m_data->ocrMachineCopy())
        ocr->processEvent(event);
}

Quillpad& QuillpadSingleton::getInstance()
{
    // Built on the first call, with the factories registered by then. A core factory registered
    // later has no effect on this instance, which keeps the core without a device.
    static Quillpad instance;
    return instance;
}

} // namespace velmor
