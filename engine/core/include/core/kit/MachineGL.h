#pragma once

#include "core/kit/Events.h"
#include "core/kit/Quillpad.h"

#include <boost/mpl/list.hpp>
#include <boost/statechart/custom_reaction.hpp>
#include <boost/statechart/state.hpp>
#include <boost/statechart/state_machine.hpp>
#include <boost/statechart/transition.hpp>
#include <boost/thread/mutex.hpp>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

// The live preview's machine: whether the view's OpenGL context has been
// handed to the engine, and the draw step that paints the preview and watches
// the core for conditions that end a scan. Driven only from the view's OpenGL
// thread, under the GL mutex.
namespace velmor {

namespace sc = boost::statechart;
namespace mpl = boost::mpl;

inline constexpr const char* kMachineGlLogTag = "./quillpad_kit/machine_gl_private";

struct OpenGLIdle;
struct OpenGLInitialized;

class StateMachineGL : public sc::state_machine<StateMachineGL, OpenGLIdle> {
public:
    // Enters OpenGLIdle before returning.
    explicit StateMachineGL(Quillpad::Data* data);
    ~StateMachineGL() override;

    Quillpad::Data& data() const { return *m_data; }

    // Logs the event and the innermost state as errors; changes nothing.
    void unconsumed_event(const sc::event_base& event);

private:
    Quillpad::Data* m_data;
};

struct OpenGLIdle : sc::simple_state<OpenGLIdle, StateMachineGL> {
    using reactions = sc::transition<EvInitializeOpenGL, OpenGLInitialized>;
};

struct OpenGLInitialized : sc::state<OpenGLInitialized, StateMachineGL> {
    using reactions
        = mpl::list<sc::custom_reaction<EvOpenGLDraw>, sc::transition<EvCleanupOpenGL, OpenGLIdle>>;

    // Keeps the surface and listener, opens startScan, reports 2.
    explicit OpenGLInitialized(my_context ctx);
    // Releases the core's OpenGL resources while the context is current.
    ~OpenGLInitialized() override;

    sc::result react(const EvOpenGLDraw& event);

private:
    EvInitializeOpenGL m_payload;
    int m_width = 0;
    int m_height = 0;
    int m_level = 1;
    // Each stop condition is reported once per initGl.
    bool m_errorReported = false;
};

// The GL mutex and the machine it guards.
class MachineGL {
public:
    explicit MachineGL(Quillpad::Data* data);
    ~MachineGL();

    // Processes the event under the GL mutex in the calling thread. Refused,
    // with an error line, from inside a reaction of the same machine.
    void processEvent(const sc::event_base& event);

    StateMachineGL& stateMachine() { return *m_stateMachine; }

private:
    boost::mutex m_mutex;
    std::shared_ptr<StateMachineGL> m_stateMachine;
    std::atomic<std::thread::id> m_processingThread{};
};

} // namespace velmor
