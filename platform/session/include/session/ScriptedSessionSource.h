#pragma once

#include "session/SessionEventSource.h"

#include <initializer_list>

namespace platform {
namespace session {

// A source driven by the test: play() reports events as if the platform had
// sent them. Events played while the source is stopped are dropped, as the
// platform's would be. A source made to fail refuses to start.
class ScriptedSessionSource : public SessionEventSource {
public:
    ScriptedSessionSource() = default;
    explicit ScriptedSessionSource(QString startError);

    bool start(Observer observer) override;
    void stop() override;
    bool isStarted() const override { return static_cast<bool>(m_observer); }
    QString errorString() const override { return m_startError; }

    void play(ESessionEvent event);
    void play(std::initializer_list<ESessionEvent> events);

private:
    QString m_startError;
    Observer m_observer;
};

} // namespace session
} // namespace platform
