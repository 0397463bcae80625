#pragma once

#include "render/blend/Command.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace rendering {

// The commands a blender's producers post from any thread, taken in turn by
// the one thread that applies them. Both queues keep their storage from
// frame to frame. A producer waits for a swap of the two queues, and for an
// application in one case only: while the queue drains on another thread
// and kMostWaitingFrames frames wait to be applied, a frame waits until one
// of them is. A recording replayed at full speed brings frames faster than
// the drawing thread applies them; they would otherwise pile up here by the
// hundred, and the image pool keep that many once they were applied. A
// frame's pixels are let go as soon as it is applied.
class CommandQueue {
public:
    // Frames queued or being applied past which a producer waits while the
    // queue drains: half a second of a scanner's frames, well above what
    // waits while a live scan's view draws.
    static constexpr std::size_t kMostWaitingFrames = 16;

    void push(const Command& command);
    // Drops what is queued and not yet taken.
    void clear();

    // Applies every queued command in order, and those posted meanwhile, on
    // the calling thread (one at a time). A command whose application throws
    // is logged under tag and skipped; the rest are still applied.
    template <typename Apply> void drain(const char* tag, Apply&& apply)
    {
        const Draining draining(*this);
        while (takeQueued()) {
            for (Command& command : m_taken) {
                try {
                    apply(static_cast<const Command&>(command));
                } catch (const std::exception& e) {
                    logFailure(tag, command, e);
                }
                if (command.kind == Command::EType_InsertImage)
                    frameApplied(command);
            }
            m_taken.clear();
        }
    }

private:
    // Marks the queue as draining on the calling thread for its lifetime.
    struct Draining {
        explicit Draining(CommandQueue& queue);
        ~Draining();
        Draining(const Draining&) = delete;
        Draining& operator=(const Draining&) = delete;
        CommandQueue& queue;
    };

    // Swaps what is queued into m_taken; false when nothing is.
    bool takeQueued();
    // Lets the applied frame's pixels go and wakes a producer waiting for room.
    void frameApplied(Command& command);
    static void logFailure(const char* tag, const Command& command, const std::exception& e);

    std::mutex m_lock;
    std::condition_variable m_room;
    std::deque<Command> m_queued;
    // Taken from the queue for application; the applying thread's only.
    std::deque<Command> m_taken;
    // Frames queued or taken and not yet applied.
    std::atomic<std::size_t> m_frames{0};
    // Producers waiting for room.
    std::atomic<int> m_waiting{0};
    // The thread draining the queue, none between drains (under m_lock).
    std::thread::id m_drainer;
};

} // namespace rendering
