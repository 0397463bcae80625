#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

// The engine's initialisation and shutdown, each on a thread of its own and
// serialised by one engine lock held for the whole of each job, so the two
// never overlap. The threads are kept: the destructor waits for all of them,
// so a job never outlives the object that started it. A job that throws is
// logged through `onError`; the lock is released either way.
namespace shell {

class EngineThreads {
public:
    using Job = std::function<void()>;
    using ErrorSink = std::function<void(const char* what)>;

    explicit EngineThreads(ErrorSink onError);
    ~EngineThreads();
    EngineThreads(const EngineThreads&) = delete;
    EngineThreads& operator=(const EngineThreads&) = delete;

    void start(Job job);
    // Waits for every job started so far.
    void joinAll();
    // Whether any started job has not yet finished.
    bool busy() const;

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    void reapFinished();

    ErrorSink m_onError;
    std::mutex m_engineMutex; // held by each job from start to end
    mutable std::mutex m_workersMutex;
    std::list<Worker> m_workers;
};

} // namespace shell
