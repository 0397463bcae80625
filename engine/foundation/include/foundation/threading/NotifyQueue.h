#pragma once

#include "foundation/threading/LockedQueue.h"

#include <boost/circular_buffer.hpp>

#include <deque>
#include <functional>
#include <type_traits>

namespace core {

template <typename T, bool LatestOnly>
using NotifyQueueContainer = std::conditional_t<LatestOnly, boost::circular_buffer<T>, std::deque<T>>;

// An input of a node: a LockedQueue (a ring buffer when latest-only, else an
// unbounded FIFO) that also carries the push function its node binds. Calling
// the queue with an item pushes it through that function, which stores the item
// and wakes the node; push() alone stores it without waking anyone.
//
// A copy keeps the push function, so calling a copy still feeds the source
// queue and wakes the source node: a copy can serve as a signal's slot.
template <typename T, bool LatestOnly>
class NotifyQueue : public LockedQueue<T, NotifyQueueContainer<T, LatestOnly>> {
public:
    using PushFunction = std::function<void(const T&)>;

    explicit NotifyQueue(std::size_t capacity = 0)
        : LockedQueue<T, NotifyQueueContainer<T, LatestOnly>>(capacity)
    {
    }
    NotifyQueue(const NotifyQueue& other) = default;

    // Without a bound push function the item is dropped.
    void operator()(const T& item) const
    {
        if (m_pushFunction)
            m_pushFunction(item);
    }

    void setPushFunction(PushFunction pushFunction) { m_pushFunction = std::move(pushFunction); }
    bool hasPushFunction() const { return static_cast<bool>(m_pushFunction); }

private:
    PushFunction m_pushFunction;
};

} // namespace core
