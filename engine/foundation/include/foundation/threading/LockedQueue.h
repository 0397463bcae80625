#pragma once

#include <boost/circular_buffer.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/optional.hpp>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/locks.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/thread_time.hpp>

#include <cstddef>
#include <deque>

namespace queue_detail {

// How each container is built from the count given to the queue: a ring
// buffer takes it as its capacity, a double-ended queue starts empty.
template <typename C> struct ContainerTraits {
    static C make(std::size_t) { return C(); }
};

template <typename T, typename A> struct ContainerTraits<boost::circular_buffer<T, A>> {
    static boost::circular_buffer<T, A> make(std::size_t capacity)
    {
        return boost::circular_buffer<T, A>(capacity);
    }
};

} // namespace queue_detail

// A thread-safe queue: items guarded by one lock, with non-blocking, blocking
// and timed takes. Over a std::deque it is an unbounded FIFO; over a
// boost::circular_buffer it holds at most its capacity and a push into a full
// queue drops the oldest item.
//
// Each push wakes one taker. Takers wait on their own condition, callers of
// waitUntilEmpty on another one that every removal leaving the queue empty
// (and clear) signals, and bounded pushers on a third that every removal
// signals, so no kind can swallow another's wake-up.
template <typename T, typename C = std::deque<T>> class LockedQueue {
public:
    using Item = T;
    using Container = C;

    explicit LockedQueue(std::size_t capacity = 0)
        : m_items(queue_detail::ContainerTraits<C>::make(capacity))
    {
    }

    // The copy has its own lock and conditions and a copy of the items.
    LockedQueue(const LockedQueue& other)
        : m_items(other.copyItems())
    {
    }
    LockedQueue& operator=(const LockedQueue&) = delete;

    virtual ~LockedQueue() = default;

    virtual void push(const T& item)
    {
        boost::lock_guard<boost::mutex> lock(m_lock);
        m_items.push_back(item);
        m_pushed.notify_one();
    }

    // Pushes only while fewer than `limit` items are queued, waiting at most
    // `timeout` for a taker to make room. False, with nothing queued, when
    // there was no room in time.
    virtual bool pushWithin(const T& item, std::size_t limit, const boost::posix_time::time_duration& timeout)
    {
        boost::unique_lock<boost::mutex> lock(m_lock);
        if (m_items.size() >= limit) {
            const boost::system_time deadline = boost::get_system_time() + timeout;
            while (m_items.size() >= limit)
                if (!m_taken.timed_wait(lock, deadline) && m_items.size() >= limit)
                    return false;
        }
        m_items.push_back(item);
        m_pushed.notify_one();
        return true;
    }

    virtual boost::optional<T> tryPopFront()
    {
        boost::lock_guard<boost::mutex> lock(m_lock);
        if (m_items.empty())
            return boost::none;
        return takeFrontLocked();
    }

    virtual boost::optional<T> tryPopBack()
    {
        boost::lock_guard<boost::mutex> lock(m_lock);
        if (m_items.empty())
            return boost::none;
        return takeBackLocked();
    }

    virtual boost::optional<T> tryBack() const
    {
        boost::lock_guard<boost::mutex> lock(m_lock);
        if (m_items.empty())
            return boost::none;
        return m_items.back();
    }

    virtual boost::optional<T> tryFront() const
    {
        boost::lock_guard<boost::mutex> lock(m_lock);
        if (m_items.empty())
            return boost::none;
        return m_items.front();
    }

    // Waits at most the duration for an item, counted afresh at every wake-up
    // that finds the queue still empty.
    virtual boost::optional<T> timedPopFront(const boost::posix_time::time_duration& timeout)
    {
        boost::unique_lock<boost::mutex> lock(m_lock);
        while (m_items.empty()) {
            const bool signalled = m_pushed.timed_wait(lock, timeout);
            if (!signalled && m_items.empty())
                return boost::none;
        }
        return takeFrontLocked();
    }

    virtual T waitPopFront()
    {
        boost::unique_lock<boost::mutex> lock(m_lock);
        while (m_items.empty())
            m_pushed.wait(lock);
        return takeFrontLocked();
    }

    virtual T waitPopBack()
    {
        boost::unique_lock<boost::mutex> lock(m_lock);
        while (m_items.empty())
            m_pushed.wait(lock);
        return takeBackLocked();
    }

    virtual void waitUntilEmpty()
    {
        boost::unique_lock<boost::mutex> lock(m_lock);
        while (!m_items.empty())
            m_drained.wait(lock);
    }

    virtual bool empty() const
    {
        boost::lock_guard<boost::mutex> lock(m_lock);
        return m_items.empty();
    }

    virtual std::size_t size() const
    {
        boost::lock_guard<boost::mutex> lock(m_lock);
        return m_items.size();
    }

    virtual void clear()
    {
        boost::lock_guard<boost::mutex> lock(m_lock);
        m_items.clear();
        m_drained.notify_all();
        m_taken.notify_all();
    }

private:
    C copyItems() const
    {
        boost::lock_guard<boost::mutex> lock(m_lock);
        return m_items;
    }

    T takeFrontLocked()
    {
        T item = m_items.front();
        m_items.pop_front();
        tookLocked();
        return item;
    }

    T takeBackLocked()
    {
        T item = m_items.back();
        m_items.pop_back();
        tookLocked();
        return item;
    }

    void tookLocked()
    {
        if (m_items.empty())
            m_drained.notify_all();
        m_taken.notify_one();
    }

    C m_items;
    mutable boost::mutex m_lock;
    boost::condition_variable m_pushed;
    boost::condition_variable m_drained;
    // Signalled by every removal, for pushers waiting for room.
    boost::condition_variable m_taken;
};
