#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace imgproc {

// A second thread for one band of a frame: run() hands it the band and
// returns at once, wait() returns when the band is done. It sleeps between
// frames (no spinning, unlike a thread pool waiting for its next task); one
// caller at a time. Band is copyable; Work is called as work(band).
template <class Band, class Work> class BandWorker {
public:
    explicit BandWorker(Work work)
        : m_work(std::move(work))
        , m_thread([this] { loop(); })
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
            m_work(band);
            lock.lock();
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
    std::thread m_thread;
};

} // namespace imgproc
