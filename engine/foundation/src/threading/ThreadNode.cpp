#include "foundation/threading/ThreadNode.h"

#include "foundation/logging/BaseLogger.h"

#include <pthread.h>
#include <sched.h>

namespace core {

namespace {

// Linux keeps 15 characters of a thread's name.
void nameCurrentThread(const std::string& name)
{
    pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
}

} // namespace

ThreadNode::~ThreadNode()
{
    stopBeforeDestruction();
}

void ThreadNode::stopBeforeDestruction()
{
    bool running;
    {
        boost::lock_guard<boost::mutex> lock(m_startStopLock);
        running = m_thread != nullptr;
    }
    if (running) {
        LoggerSingleton::instance().logError(
            kThreadNodeLogTag, "%s: You have to call stop() before destructing a Node !!!", name().c_str());
        stop();
    }
    waitUntilOutOfRun();
}

bool ThreadNode::start()
{
    boost::lock_guard<boost::mutex> startStop(m_startStopLock);
    if (m_thread) {
        LoggerSingleton::instance().logInfo(
            kThreadNodeLogTag, "%s: Already started, ignoring", name().c_str());
        return true;
    }

    boost::unique_lock<boost::mutex> started(m_startedLock);
    // A thread that stopped its own node may still be finishing run().
    while (m_threadsInRun > 0)
        m_startedCondition.wait(started);

    const std::uint64_t announcementsBefore = m_announcements;
    ++m_threadsInRun;
    try {
        // Stored before the thread can look for it: run() takes the started
        // lock first, which this thread holds until it waits below.
        m_thread = std::make_unique<boost::thread>([this] { run(); });
    } catch (...) {
        --m_threadsInRun;
        throw;
    }
    // Also ends when the thread announced itself and has already left run().
    while (m_announcements == announcementsBefore)
        m_startedCondition.wait(started);
    onStarted();
    return true;
}

bool ThreadNode::stop()
{
    boost::lock_guard<boost::mutex> startStop(m_startStopLock);
    if (!m_thread) {
        LoggerSingleton::instance().logInfo(
            kThreadNodeLogTag, "%s Already stopped, ignoring", name().c_str());
        return true;
    }

    std::unique_ptr<boost::thread> thread;
    {
        // Taken out first, so the priority calls never touch a joined thread.
        boost::lock_guard<boost::mutex> started(m_startedLock);
        thread = std::move(m_thread);
    }
    requestStop();
    if (thread->get_id() == boost::this_thread::get_id())
        thread->detach();
    else
        thread->join();
    return true;
}

void ThreadNode::run()
{
    bool createdByStart;
    std::int32_t pendingPriority = -1;
    {
        boost::lock_guard<boost::mutex> started(m_startedLock);
        createdByStart = m_thread && m_thread->get_id() == boost::this_thread::get_id();
        if (createdByStart)
            std::swap(pendingPriority, m_pendingPriority);
    }
    if (createdByStart) {
        if (pendingPriority != -1)
            applyPriority(pthread_self(), pendingPriority);
        nameCurrentThread(name());
    }

    resetState();
    {
        boost::lock_guard<boost::mutex> started(m_startedLock);
        m_started = true;
        ++m_announcements;
        m_startedCondition.notify_all();
    }

    loop();
    afterLoop();
    resetState();

    boost::lock_guard<boost::mutex> started(m_startedLock);
    m_started = false;
    if (createdByStart)
        --m_threadsInRun;
    m_startedCondition.notify_all();
}

bool ThreadNode::getPriority(std::int32_t& priority)
{
    boost::lock_guard<boost::mutex> started(m_startedLock);
    if (!m_thread) {
        LoggerSingleton::instance().logError(
            kThreadNodeLogTag, "%s: Cannot query thread priority before it was started!", name().c_str());
        return false;
    }
    int policy;
    sched_param parameters{};
    if (pthread_getschedparam(m_thread->native_handle(), &policy, &parameters) != 0) {
        LoggerSingleton::instance().logError(kThreadNodeLogTag, "Error getting thread priority");
        return false;
    }
    priority = parameters.sched_priority;
    return true;
}

bool ThreadNode::setPriority(std::int32_t priority)
{
    boost::lock_guard<boost::mutex> started(m_startedLock);
    if (!m_thread) {
        m_pendingPriority = priority;
        return true;
    }
    return applyPriority(m_thread->native_handle(), priority);
}

bool ThreadNode::applyPriority(pthread_t thread, std::int32_t priority)
{
    int policy;
    sched_param parameters{};
    if (pthread_getschedparam(thread, &policy, &parameters) != 0) {
        LoggerSingleton::instance().logError(kThreadNodeLogTag, "Error getting thread priority");
        return false;
    }
    parameters.sched_priority = priority;
    if (pthread_setschedparam(thread, policy, &parameters) != 0) {
        LoggerSingleton::instance().logError(kThreadNodeLogTag, "Error setting thread priority");
        return false;
    }
    return true;
}

void ThreadNode::waitUntilOutOfRun()
{
    boost::unique_lock<boost::mutex> started(m_startedLock);
    while (m_threadsInRun > 0)
        m_startedCondition.wait(started);
}

} // namespace core
