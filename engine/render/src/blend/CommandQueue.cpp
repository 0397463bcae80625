#include "render/blend/CommandQueue.h"

#include "foundation/logging/BaseLogger.h"

namespace rendering {

void CommandQueue::push(const Command& command)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_queued.push_back(command);
}

void CommandQueue::clear()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_queued.clear();
}

void CommandQueue::logFailure(const char* tag, const Command& command, const std::exception& e)
{
    LoggerSingleton::instance().logError(
        tag, "Command of kind %d for frame %d failed: %s", int(command.kind), command.id, e.what());
}

} // namespace rendering
