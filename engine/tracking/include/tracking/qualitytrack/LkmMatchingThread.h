#pragma once

#include "tracking/qualitytrack/MatchingLoop.h"

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace Core::Registration::QualityTrack {

// Runs matchingLoop on a thread of its own from construction until stop().
// Stopping is cooperative: stop() queues a stop request and joins, which
// takes at most one poll interval plus the match running at that moment.
// The queues must outlive the thread; the matcher is kept alive by the
// thread's own shared owner.
class LkmMatchingThread {
public:
    LkmMatchingThread(
        std::shared_ptr<Core::Registration::Matching::AreaBased::LucasKanadeMatcherAbstract> matcher,
        LkmRequestQueue& requests, LkmResultQueue& results, int window,
        boost::posix_time::time_duration poll = kLkmPollInterval);
    // Stops the thread if stop() was not called.
    ~LkmMatchingThread();
    LkmMatchingThread(const LkmMatchingThread&) = delete;
    LkmMatchingThread& operator=(const LkmMatchingThread&) = delete;

    // Queues the stop request behind whatever is queued and waits for the
    // loop to end; later calls return at once.
    void stop();

    // Whether the loop still runs; false once it returned or failed.
    bool isRunning() const { return m_running.load(); }
    // What ended the loop other than a stop request (logged as it happened);
    // null while it runs or after an orderly stop.
    std::exception_ptr failure() const;

private:
    LkmRequestQueue& m_requests;
    std::atomic<bool> m_running{true};
    mutable std::mutex m_failureLock;
    std::exception_ptr m_failure;
    std::once_flag m_stopped;
    std::thread m_thread;
};

} // namespace Core::Registration::QualityTrack
