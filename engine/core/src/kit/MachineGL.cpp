#include "core/kit/MachineGL.h"

#include "core/kit/CallbackListenerOpenGL.h"
#include "core/kit/QuillpadData.h"
#include "core/kit/StateMachine.h"

#include "core/core/ScanState.h"

#include "foundation/logging/BaseLogger.h"
#include "render/gl/DrawTarget.h"

#include <GL/gl.h>

#include <boost/thread/locks.hpp>

namespace velmor {

namespace {

BaseLogger& logger()
{
    return LoggerSingleton::instance();
}

constexpr int kScanStateLiftoffError = Core::ScanState::EScanState_LiftoffError;
constexpr int kScanStateBufferFull = Core::ScanState::EScanState_BufferFull;
constexpr int kScanStateConnectionLost = Core::ScanState::EScanState_ConnectionLost;
constexpr int kScanStateFirstValidImage = Core::ScanState::EScanState_FirstValidImage;

// Engine error codes the draw step looks for.
constexpr int kDeviceLiftOff = 3003;
constexpr int kCoreBufferFull = 4009;
// A replay handed out its last frame.
constexpr int kReplayEnded = 3006;

} // namespace

StateMachineGL::StateMachineGL(Quillpad::Data* data)
    : m_data(data)
{
    initiate();
}

StateMachineGL::~StateMachineGL()
{
    terminate();
}

void StateMachineGL::unconsumed_event(const sc::event_base& event)
{
    logger().logError(kMachineGlLogTag, "Unconsumed event found: %s", typeNameOf(typeid(event)).c_str());
    const std::string state
        = state_begin() != state_end() ? typeNameOf(typeid(*state_begin())) : std::string();
    logger().logError(kMachineGlLogTag, "In state: %s", state.c_str());
}

OpenGLInitialized::OpenGLInitialized(my_context ctx)
    : my_base(ctx)
    , m_payload(SurfaceSize(), nullptr)
{
    if (const auto* initialize = dynamic_cast<const EvInitializeOpenGL*>(triggering_event()))
        m_payload = *initialize;
    m_width = m_payload.size.width;
    m_height = m_payload.size.height;
    outermost_context().data().glInitialized = true;
    if (m_payload.listener != nullptr)
        m_payload.listener->openGlStateChanged(EOpenGlState_Initialized);
}

OpenGLInitialized::~OpenGLInitialized()
{
    Quillpad::Data& data = outermost_context().data();
    data.core->cleanupGl();
    data.glInitialized = false;
}

sc::result OpenGLInitialized::react(const EvOpenGLDraw&)
{
    // Without a framebuffer (a context with no surface) there is nothing to
    // clear; the core still takes in the frames and skips its own drawing.
    if (oal::hasDrawTarget()) {
        glClearColor(0.0F, 0.0F, 0.0F, 1.0F);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    const std::shared_ptr<CoreAccess> core = outermost_context().data().core;
    int lastError = 0;
    if (core->isLoopRunning(lastError)) {
        if (core->takeFirstValidImage())
            outermost_context().data().scanStateCallback(kScanStateFirstValidImage);
        core->drawPreview(m_width, m_height, m_level, true);
    } else if (!m_errorReported) {
        int scanState = -1;
        // The end of a replayed recording ends the scan as a full buffer
        // does: the page is complete with what there was.
        if (lastError == kCoreBufferFull || lastError == kReplayEnded)
            scanState = kScanStateBufferFull;
        else if (core->isConnectionLost())
            scanState = kScanStateConnectionLost;
        else if (lastError == kDeviceLiftOff)
            scanState = kScanStateLiftoffError;
        if (scanState >= 0) {
            m_errorReported = true;
            outermost_context().data().scanStateCallback(scanState);
        }
    }
    return discard_event();
}

MachineGL::MachineGL(Quillpad::Data* data)
    : m_stateMachine(std::make_shared<StateMachineGL>(data))
{
}

MachineGL::~MachineGL() = default;

void MachineGL::processEvent(const sc::event_base& event)
{
    if (m_processingThread == std::this_thread::get_id()) {
        logger().logError(kMachineGlLogTag,
            "%s refused: called from inside a reaction of the preview machine",
            typeNameOf(typeid(event)).c_str());
        return;
    }
    boost::lock_guard<boost::mutex> lock(m_mutex);
    m_processingThread = std::this_thread::get_id();
    struct Reset {
        std::atomic<std::thread::id>& owner;
        ~Reset() { owner = std::thread::id(); }
    } reset{m_processingThread};
    m_stateMachine->process_event(event);
}

} // namespace velmor
