#pragma once

#include "scanpage/ScanListener.h"

#include <core/kit/QuillpadConfig.h>

#include <render/gl/OpenglContext.h>

#include <filesystem>
#include <string>

namespace velmor {
class Quillpad;
}

namespace scanpage {

// The preview surface the engine draws its live view into; nobody sees it
// here, but a scan starts only once the preview is set up.
constexpr velmor::SurfaceSize kPreviewSize{640, 480};

// The calling thread's OpenGL context for the engine's preview, destroyed on
// the way out. Throws ScanError when there is none.
class PreviewContext {
public:
    PreviewContext();
    ~PreviewContext();
    PreviewContext(const PreviewContext&) = delete;
    PreviewContext& operator=(const PreviewContext&) = delete;

private:
    oal::OpenglContext m_context{false};
};

// Takes the engine down in order whatever way a scan ends: stops a running
// scan, disconnects once connected, shuts down, and frees its OpenGL objects
// once they were made.
class EngineSession {
public:
    explicit EngineSession(velmor::Quillpad& engine);
    ~EngineSession();
    EngineSession(const EngineSession&) = delete;
    EngineSession& operator=(const EngineSession&) = delete;

    void markConnected() { m_connected = true; }
    void markGl() { m_gl = true; }

private:
    velmor::Quillpad& m_engine;
    bool m_connected = false;
    bool m_gl = false;
};

// Why the engine stopped a scan on its own; empty for other notifications.
std::string stopReason(velmor::ENotif notification);

// Throws ScanError naming what was being done and the engine's first error,
// and where its log is, when the reports hold an error.
void failOnError(const ScanListener::Reports& reports, const std::string& during,
    const std::filesystem::path& engineFolder);

} // namespace scanpage
