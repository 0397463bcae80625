#pragma once

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <stdexcept>
#include <thread>
#include <utility>

namespace scanquality {

// Asks a question on a thread of its own every interval until it says yes
// or is stopped: a progress probe asked more often than the thread that
// waits for the answer can (between preview draws, say). What the question
// throws ends the asking and comes out of stop(). One use per poller.
class ProgressPoller {
public:
    ProgressPoller() = default;
    ProgressPoller(const ProgressPoller&) = delete;
    ProgressPoller& operator=(const ProgressPoller&) = delete;
    ~ProgressPoller()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }

    void start(std::function<bool()> question, std::chrono::milliseconds interval)
    {
        if (m_thread.joinable() || m_said)
            throw std::logic_error("the progress poller was started already");
        m_thread = std::thread([this, question = std::move(question), interval] {
            // Named, so that per-thread figures tell its share from the caller's.
            pthread_setname_np(pthread_self(), "qp-progress");
            try {
                while (!m_stop) {
                    if (question()) {
                        m_said = true;
                        return;
                    }
                    std::this_thread::sleep_for(interval);
                }
            } catch (...) {
                m_failure = std::current_exception();
                m_said = true;
            }
        });
    }

    bool running() const { return m_thread.joinable(); }
    // True once the question said yes or threw.
    bool said() const { return m_said; }

    // Waits for the asking to end; the question is not asked after this.

    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_failure)
            std::rethrow_exception(std::exchange(m_failure, nullptr));
    }

private:
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_said{false};
    std::exception_ptr m_failure;
};

} // namespace scanquality
