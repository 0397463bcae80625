#pragma once

#include "core/kit/Quillpad.h"

#include "foundation/threading/ChildNode.h"

#include <boost/shared_ptr.hpp>
#include <boost/statechart/event_base.hpp>
#include <boost/thread/mutex.hpp>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace velmor {

class StateMachine;

using EventPtr = boost::shared_ptr<const boost::statechart::event_base>;

// The engine's event thread. It owns the engine state machine and feeds it
// one event at a time under the engine mutex: queued events (post) on its own
// thread in posting order, synchronous events (processEvent) on the caller's
// thread, ahead of queued events still waiting.
class Machine : public core::ChildNode<core::Input<EventPtr>> {
public:
    explicit Machine(Quillpad::Data* data);
    ~Machine() override;

    // Queues the event and returns at once; dropped when the node has no
    // input function.
    void post(const EventPtr& event);

    // Processes the event in the calling thread, including every event the
    // machine posts to itself on the way. A call from inside a reaction of the
    // same machine (a listener calling back synchronously) would deadlock on
    // the engine mutex: it is refused with an error line instead.
    void processEvent(const boost::statechart::event_base& event);

    // True when the calling thread is inside a reaction of the machine.
    bool isProcessingOnThisThread() const;

    StateMachine& stateMachine() { return *m_stateMachine; }
    // The innermost active state's class name, read between two events.
    std::string activeStateName();

    void process() override;

private:
    void processLocked(const boost::statechart::event_base& event);

    boost::mutex m_mutex;
    std::atomic<std::thread::id> m_processingThread{};
    std::shared_ptr<StateMachine> m_stateMachine;
};

} // namespace velmor
