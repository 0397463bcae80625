#pragma once

#include "render/blend/Command.h"

#include <deque>
#include <exception>
#include <mutex>

namespace rendering {

// The commands a blender's producers post from any thread, taken in turn by
// the one thread that applies them. Producers wait only for a swap of two
// queues, never for an application, and both queues keep their storage from
// frame to frame.
class CommandQueue {
public:
    void push(const Command& command);
    // Drops what is queued and not yet taken.
    void clear();

    // Applies every queued command in order, and those posted meanwhile, on
    // the calling thread (one at a time). A command whose application throws
    // is logged under tag and skipped; the rest are still applied.
    template <typename Apply> void drain(const char* tag, Apply&& apply)
    {
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(m_lock);
                if (m_queued.empty())
                    break;
                m_taken.swap(m_queued);
            }
            for (const Command& command : m_taken) {
                try {
                    apply(command);
                } catch (const std::exception& e) {
                    logFailure(tag, command, e);
                }
            }
            m_taken.clear();
        }
    }

private:
    static void logFailure(const char* tag, const Command& command, const std::exception& e);

    std::mutex m_lock;
    std::deque<Command> m_queued;
    // Taken from the queue for application; the applying thread's only.
    std::deque<Command> m_taken;
};

} // namespace rendering
