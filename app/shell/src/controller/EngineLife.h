#pragma once

#include "shell/controller/EngineThreads.h"

#include <QString>

#include <functional>

namespace velmor {
class Quillpad;
class CallbackListenerQuillpad;
} // namespace velmor

namespace shell {

// The engine's life as the controller leads it: initialisation (its working
// folder and firmware first) and shutdown, each on an engine thread of its
// own, and the end, after which the engine reports nothing more to the
// listener. The hooks run on the engine thread: `initialised` once the
// engine is up, `stopping` before it shuts down.
class EngineLife {
public:
    struct Hooks {
        std::function<void()> initialised;
        std::function<void()> stopping;
    };

    EngineLife(velmor::Quillpad& engine, velmor::CallbackListenerQuillpad& listener, QString engineDir,
        QString firmwareDir, Hooks hooks);
    // Waits for the engine threads.
    ~EngineLife() = default;
    EngineLife(const EngineLife&) = delete;
    EngineLife& operator=(const EngineLife&) = delete;

    void startInitialising();
    void startShuttingDown();
    // Waits for every engine thread, then stops the engine reporting into,
    // and forwarding log lines to, the listener.
    void detach();
    // Shuts the engine down on this thread; a failure is logged.
    void shutdownNow();
    // Whether an initialisation or shutdown is still under way.
    bool busy() const { return m_threads.busy(); }

private:
    void initialise();
    void shutdown();

    velmor::Quillpad& m_engine;
    velmor::CallbackListenerQuillpad& m_listener;
    QString m_engineDir;
    QString m_firmwareDir;
    Hooks m_hooks;
    // Last member: destroyed first, so no engine thread outlives the rest.
    EngineThreads m_threads;
};

} // namespace shell
