#include "render/blend/CommandQueue.h"

#include "foundation/logging/BaseLogger.h"

namespace rendering {

CommandQueue::Draining::Draining(CommandQueue& queue)
    : queue(queue)
{
    std::lock_guard<std::mutex> lock(queue.m_lock);
    queue.m_drainer = std::this_thread::get_id();
}

CommandQueue::Draining::~Draining()
{
    {
        std::lock_guard<std::mutex> lock(queue.m_lock);
        queue.m_drainer = std::thread::id();
    }
    // No drain under way: nobody would make room for a waiting producer.
    queue.m_room.notify_all();
}

void CommandQueue::push(const Command& command)
{
    std::unique_lock<std::mutex> lock(m_lock);
    if (command.kind == Command::EType_InsertImage) {
        // Only a drain under way on another thread makes room; the drawing
        // thread itself never waits.
        const auto roomOrNoDrain = [this] {
            return m_frames.load() < kMostWaitingFrames || m_drainer == std::thread::id()
                || m_drainer == std::this_thread::get_id();
        };
        if (!roomOrNoDrain()) {
            ++m_waiting;
            m_room.wait(lock, roomOrNoDrain);
            --m_waiting;
        }
        ++m_frames;
    }
    m_queued.push_back(command);
}

void CommandQueue::clear()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (const Command& command : m_queued)
            if (command.kind == Command::EType_InsertImage)
                --m_frames;
        m_queued.clear();
    }
    m_room.notify_all();
}

bool CommandQueue::takeQueued()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_queued.empty())
        return false;
    m_taken.swap(m_queued);
    return true;
}

void CommandQueue::frameApplied(Command& command)
{
    command.image = Utilities::Types::Basic::ImageWithTransform();
    --m_frames;
    // Read after the count went down, as a producer counts itself waiting
    // before it reads the count: one of the two sees the other.
    if (m_waiting.load() > 0) {
        std::lock_guard<std::mutex> lock(m_lock);
        m_room.notify_all();
    }
}

void CommandQueue::logFailure(const char* tag, const Command& command, const std::exception& e)
{
    LoggerSingleton::instance().logError(
        tag, "Command of kind %d for frame %d failed: %s", int(command.kind), command.id, e.what());
}

} // namespace rendering
