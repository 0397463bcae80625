#include "session/ScriptedSessionSource.h"

#include <utility>

namespace platform {
namespace session {

ScriptedSessionSource::ScriptedSessionSource(QString startError)
    : m_startError(std::move(startError))
{
}

bool ScriptedSessionSource::start(Observer observer)
{
    if (!m_startError.isEmpty() || !observer)
        return false;
    m_observer = std::move(observer);
    return true;
}

void ScriptedSessionSource::stop()
{
    m_observer = nullptr;
}

void ScriptedSessionSource::play(ESessionEvent event)
{
    // A copy: the observer may stop the source while it runs.
    if (Observer observer = m_observer)
        observer(event);
}

void ScriptedSessionSource::play(std::initializer_list<ESessionEvent> events)
{
    for (ESessionEvent event : events)
        play(event);
}

} // namespace session
} // namespace platform
