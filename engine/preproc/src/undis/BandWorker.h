#pragma once

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include <pthread.h>

namespace imgproc {

// A second thread for one band of a frame: run() hands it the band and
// returns at once, wait() returns when the band is done. It sleeps between
// frames (no spinning, unlike a thread pool waiting for its next task); one
// caller at a time. Band is copyable; Work is called as work(band). What
// a band throws is thrown by the wait() for it, on the caller's thread
// (thrown on the band's own thread it would end the program). The thread
// bears `name` (at most 15 characters) rather than that of whichever thread
// happened to make it, so that profiles and per-thread figures count it
// where its work belongs.
template <class Band, class Work> class BandWorker {
public:
    explicit BandWorker(Work work, const char* name = "qp-band")
        : m_work(std::move(work))
        , m_thread([this, name] {
            pthread_setname_np(pthread_self(), name);
            loop();
        })
    {
    }
    ~BandWorker()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    BandWorker(const BandWorker&) = delete;
    BandWorker& operator=(const BandWorker&) = delete;

    void run(const Band& band)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_band = band;
            m_pending = true;
        }
        m_changed.notify_all();
    }
    void wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_pending; });
        if (m_failure)
            std::rethrow_exception(std::exchange(m_failure, nullptr));
    }

private:
    void loop()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_stop || m_pending; });
            if (m_stop)
                return;
            const Band band = m_band;
            lock.unlock();
            std::exception_ptr failure;
            try {
                m_work(band);
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            m_failure = failure;
            m_pending = false;
            m_changed.notify_all();
        }
    }

    Work m_work;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    Band m_band{};
    bool m_pending = false;
    bool m_stop = false;
    std::exception_ptr m_failure;
    std::thread m_thread;
};

} // namespace imgproc
