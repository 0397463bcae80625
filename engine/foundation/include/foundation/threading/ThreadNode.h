#pragma once

#include "foundation/threading/Node.h"

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>

#include <cstdint>
#include <memory>

namespace core {

// Tag of every message about nodes and their threads.
inline constexpr const char* kThreadNodeLogTag = "./core/base/thread_node";

// A node with a thread of its own. start() returns once the thread runs;
// stop() asks the loop to end (requestStop) and joins the thread, or detaches
// it when the node stops itself from its own thread.
//
// The thread body: apply a priority set before start, name the thread after
// the node, resetState, announce, loop, afterLoop, resetState.
//
// Owners stop a node before destroying it. A subclass with a loop of its own
// calls stopBeforeDestruction() in its destructor, so that a node destroyed
// while running is still stopped while its loop can be told to end.
class ThreadNode : public virtual Node {
public:
    virtual ~ThreadNode();
    ThreadNode(const ThreadNode&) = delete;
    ThreadNode& operator=(const ThreadNode&) = delete;

    // Both return true; start throws the threading library's error when no
    // thread can be created.
    bool start() override;
    bool stop() override;

    // The scheduling priority of the thread within its current policy, which
    // is never changed. Before start, setPriority keeps the value for the thread.
    virtual bool getPriority(std::int32_t& priority);
    virtual bool setPriority(std::int32_t priority);

    void process() override = 0;

protected:
    ThreadNode() = default;

    // Makes loop() return; called by stop().
    virtual void requestStop() { }
    // Runs in the caller of start() once the thread has announced itself.
    virtual void onStarted() { }
    virtual void run();
    virtual void loop() = 0;
    // Runs on the node's thread before it announces itself and after the loop.
    virtual void resetState() { }
    virtual void afterLoop() { }

    void stopBeforeDestruction();

private:
    bool applyPriority(pthread_t thread, std::int32_t priority);
    void waitUntilOutOfRun();

    // Guarded by both locks below when written; read under either.
    std::unique_ptr<boost::thread> m_thread;
    boost::mutex m_startStopLock;
    boost::condition_variable m_startedCondition;
    boost::mutex m_startedLock;
    // Guarded by m_startedLock.
    bool m_started = false;
    std::int32_t m_pendingPriority = -1;
    std::uint64_t m_announcements = 0;
    // Threads created by start() that have not left run() yet; more than zero
    // after a node stopped itself and its detached thread still finishes.
    int m_threadsInRun = 0;
};

} // namespace core
