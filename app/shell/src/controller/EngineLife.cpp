#include "EngineLife.h"

#include "ControllerLog.h"
#include "shell/controller/EngineFolder.h"

#include "core/kit/Quillpad.h"
#include "core/kit/QuillpadData.h"
#include "veneer/ConfigUi.h"

#include <QDir>
#include <QFile>

namespace shell {

namespace {

// The log folder is emptied on the first preparation of the process only.
// Touched only by engine-initialisation jobs, which the engine lock serialises.
bool g_firstEnginePreparation = true;

} // namespace

EngineLife::EngineLife(velmor::Quillpad& engine, velmor::CallbackListenerQuillpad& listener,
    QString engineDir, QString firmwareDir, Hooks hooks)
    : m_engine(engine)
    , m_listener(listener)
    , m_engineDir(std::move(engineDir))
    , m_firmwareDir(std::move(firmwareDir))
    , m_hooks(std::move(hooks))
    , m_threads(
          [](const char* what) { LOG4CPLUS_ERROR(controllerLogger(), "An engine thread failed: " << what); })
{
}

void EngineLife::startInitialising()
{
    m_threads.start([this] { initialise(); });
}

void EngineLife::startShuttingDown()
{
    m_threads.start([this] { shutdown(); });
}

void EngineLife::initialise()
{
    const Trace trace("void ControlWindow::initializingQuillpad()");
    const VerifiedFirmware firmware
        = prepareEngineFolder(m_engineDir, m_firmwareDir, g_firstEnginePreparation);
    // The engine reads its firmware from, and logs into, the folder prepared above.
    velmor::QuillpadConfig config = velmor::QuillpadConfig::wirelessScanner(
        &m_listener, QDir(m_engineDir).absolutePath().toStdString());
    if (firmware.isValid()) {
        config.firmwareFile = QFile::encodeName(firmware.file).toStdString();
        config.firmwareSha256 = firmware.sha256.toStdString();
    }
    // The scans are recorded, for saving as a recording, while the user asks for it.
    config.recordFrames = pb_utilities::ConfigUi().recordingEnabled();
    LOG4CPLUS_INFO(controllerLogger(), "QuillpadInstace::initialize");
    m_engine.initialize(config);
    LOG4CPLUS_INFO(controllerLogger(), "QuillpadInstace::initialized");
    if (m_hooks.initialised)
        m_hooks.initialised();
}

void EngineLife::shutdown()
{
    const Trace trace("void ControlWindow::shutdownQuillpad()");
    if (m_hooks.stopping)
        m_hooks.stopping();
    m_engine.shutdown();
}

void EngineLife::detach()
{
    // An engine initialisation or shutdown still under way finishes first:
    // it uses the facade, the monitor and the listener.
    m_threads.joinAll();
    // The facade outlives the controller and keeps logging (its own
    // destructor included): neither its reports nor its forwarded log lines
    // may reach the listener once it is gone. Storing the configuration waits
    // for a log line being handed to the listener on another thread.
    velmor::Quillpad::Data& data = m_engine.data();
    const std::shared_ptr<const velmor::QuillpadConfig> config = data.configCopy();
    if (!config || config->listener != &m_listener)
        return;
    velmor::QuillpadConfig detached = *config;
    detached.listener = nullptr;
    data.storeConfig(detached);
}

void EngineLife::shutdownNow()
{
    try {
        m_engine.shutdown();
    } catch (const std::exception& e) {
        LOG4CPLUS_ERROR(controllerLogger(), "Shutting the engine down failed: " << e.what());
    }
}

} // namespace shell
