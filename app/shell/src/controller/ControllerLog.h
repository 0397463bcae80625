/*
 * Gives the controller's parts one shared logger, and helpers that log when a function is entered
 * or left.
 */
#pragma once

#include "veneer/Logger.h"

#include <log4cplus/logger.h>
#include <log4cplus/loggingmacros.h>

namespace shell {

inline log4cplus::Logger& controllerLogger()
{
    // Created at the first call; C++ makes that initialisation safe when engine threads and the
    // main thread arrive together.
    static log4cplus::Logger instance = Logging::Secret::getLogger("Ui.Demo.ControlWindow");
    return instance;
}

// "Entering <signature>()." on construction, "Leaving <signature>()." when
// the scope ends normally.
class Trace {
public:
    // Only the pointer is kept, so the text must outlive the scope, as a string literal does.
    explicit Trace(const char* signature)
        : m_signature(signature)
    {
        LOG4CPLUS_INFO(controllerLogger(), "Entering " << m_signature << "().");
    }
    ~Trace() { LOG4CPLUS_INFO(controllerLogger(), "Leaving " << m_signature << "()."); }
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

private:
    const char* m_signature;
};

inline void traceEntering(const char* signature)
{
    LOG4CPLUS_INFO(controllerLogger(), "Entering " << signature << "().");
}

} // namespace shell
