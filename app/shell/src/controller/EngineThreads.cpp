/*
 * Runs jobs on threads of their own, one at a time: start() spawns a worker that waits for the
 * engine mutex, runs its job and then raises a done flag. The worker list has its own mutex, which
 * is not held during a join.
 */
#include "shell/controller/EngineThreads.h"

#include <exception>

namespace shell {

EngineThreads::EngineThreads(ErrorSink onError)
    : m_onError(std::move(onError))
{
}

EngineThreads::~EngineThreads()
{
    joinAll();
}

void EngineThreads::start(Job job)
{
    reapFinished();
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([this, job = std::move(job), done] {
        try {
            const std::lock_guard<std::mutex> lock(m_engineMutex);
            job();
        } catch (const std::exception& e) {
            if (m_onError)
                m_onError(e.what());
        } catch (...) {
            if (m_onError)
                m_onError("unknown exception");
        }
        // Set after the catch blocks, so a job that threw counts as finished too and can be
        // reaped.
        done->store(true);
    });
    const std::lock_guard<std::mutex> lock(m_workersMutex);
    m_workers.push_back(Worker{std::move(thread), std::move(done)});
}

void EngineThreads::joinAll()
{
    // Swapping the list out lets the joins run unlocked; a worker added meanwhile lands in the
    // emptied list and is not waited for here.
    std::list<Worker> workers;
    {
        const std::lock_guard<std::mutex> lock(m_workersMutex);
        workers.swap(m_workers);
    }
    for (Worker& worker : workers)
        if (worker.thread.joinable())
            worker.thread.join();
}

bool EngineThreads::busy() const
{
    const std::lock_guard<std::mutex> lock(m_workersMutex);
    for (const Worker& worker : m_workers)
        if (!worker.done->load())
            return true;
    return false;
}

void EngineThreads::reapFinished()
{
    std::list<Worker> finished;
    {
        const std::lock_guard<std::mutex> lock(m_workersMutex);
        for (auto it = m_workers.begin(); it != m_workers.end();) {
            auto next = std::next(it);
            if (it->done->load())
                finished.splice(finished.end(), m_workers, it);
            it = next;
        }
    }
    for (Worker& worker : finished)
        worker.thread.join();
}

} // namespace shell
