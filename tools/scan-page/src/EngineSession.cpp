#include "scanpage/EngineSession.h"

#include "scanpage/ScanPage.h"

#include <core/kit/Quillpad.h>

namespace scanpage {

namespace {

std::string describe(velmor::EError error)
{
    switch (error) {
    case velmor::EError_EngineFailure:
        return "the engine failed (error 2)";
    case velmor::EError_DeviceInitialization:
        return "the scanner could not be set up (error 3)";
    default:
        return "the engine reported error " + std::to_string(static_cast<int>(error));
    }
}

} // namespace

PreviewContext::PreviewContext()
{
    if (!m_context.create())
        throw ScanError("no OpenGL context for the engine's preview (see the engine log)");
}

PreviewContext::~PreviewContext()
{
    m_context.destroy();
}

EngineSession::EngineSession(velmor::Quillpad& engine)
    : m_engine(engine)
{
}

EngineSession::~EngineSession()
{
    if (m_engine.isScanning())
        m_engine.stopScan();
    if (m_connected)
        m_engine.disconnectFromDevice();
    m_engine.shutdown();
    if (m_gl)
        m_engine.cleanGl();
}

std::string stopReason(velmor::ENotif notification)
{
    switch (notification) {
    case velmor::ENotif_StopConnectionLost:
        return "the connection to the scanner was lost";
    case velmor::ENotif_StopLiftOff:
        return "the scanner was lifted off the page";
    case velmor::ENotif_StopBufferFull:
        return "the engine ran out of memory for the scan";
    default:
        return std::string();
    }
}

void failOnError(const ScanListener::Reports& reports, const std::string& during,
    const std::filesystem::path& engineFolder)
{
    if (!reports.errors.empty())
        throw ScanError(during + ": " + describe(reports.errors.front()) + "; the engine log in "
            + (engineFolder / "logs").string() + " says why");
}

} // namespace scanpage
