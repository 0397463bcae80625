#include "core/kit/Machine.h"

#include "core/kit/StateMachine.h"

#include "foundation/logging/BaseLogger.h"

#include <boost/thread/locks.hpp>

namespace velmor {

namespace {

// Marks the calling thread as the one inside the machine for the duration of
// a reaction, so that a call back into the machine from that thread is seen.
class ProcessingScope {
public:
    explicit ProcessingScope(std::atomic<std::thread::id>& owner)
        : m_owner(owner)
    {
        m_owner = std::this_thread::get_id();
    }
    ~ProcessingScope() { m_owner = std::thread::id(); }
    ProcessingScope(const ProcessingScope&) = delete;
    ProcessingScope& operator=(const ProcessingScope&) = delete;

private:
    std::atomic<std::thread::id>& m_owner;
};

} // namespace

Machine::Machine(Quillpad::Data* data)
    : m_stateMachine(std::make_shared<StateMachine>(data))
{
    setName("Machine");
}

Machine::~Machine()
{
    // The loop may still hold events for the machine: end it first.
    stopBeforeDestruction();
}

void Machine::post(const EventPtr& event)
{
    if (event)
        input1()(event);
}

bool Machine::isProcessingOnThisThread() const
{
    return m_processingThread == std::this_thread::get_id();
}

void Machine::processEvent(const boost::statechart::event_base& event)
{
    if (isProcessingOnThisThread()) {
        LoggerSingleton::instance().logError(kMachineLogTag,
            "%s refused: called from inside a reaction of the engine machine",
            typeNameOf(typeid(event)).c_str());
        return;
    }
    processLocked(event);
}

std::string Machine::activeStateName()
{
    if (isProcessingOnThisThread())
        return m_stateMachine->activeStateName();
    boost::lock_guard<boost::mutex> lock(m_mutex);
    return m_stateMachine->activeStateName();
}

void Machine::process()
{
    while (boost::optional<EventPtr> event = input1().tryPopFront())
        processLocked(**event);
}

void Machine::processLocked(const boost::statechart::event_base& event)
{
    boost::lock_guard<boost::mutex> lock(m_mutex);
    ProcessingScope scope(m_processingThread);
    m_stateMachine->process_event(event);
}

} // namespace velmor
