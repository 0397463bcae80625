#pragma once

#include "foundation/logging/BaseLogger.h"
#include "foundation/threading/NotifyQueue.h"
#include "foundation/threading/ThreadNode.h"

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/locks.hpp>
#include <boost/thread/mutex.hpp>

#include <exception>

namespace core {

// Item type of the inputs a node does not use; nothing is pushed into them.
struct EmptyInputType { };

// One input slot of a child node: its item type and whether it keeps only the
// latest item (a ring buffer of capacity 1) or every item (an unbounded FIFO).
template <typename T, bool LatestOnly = false> struct Input {
    using Item = T;
    static constexpr bool latestOnly = LatestOnly;
    using Queue = NotifyQueue<T, LatestOnly>;
};

using NoInput = Input<EmptyInputType>;

// A thread node fed by up to four inputs. Calling an input with an item (from
// any thread) stores it and wakes the node, which then calls process() on its
// own thread; process() takes what it wants with the inputs' non-blocking
// takes. Pushes that arrive while process() runs cause one more call, however
// many they are. Items pushed before start, or left when the loop ends, are
// discarded.
//
//     class Machine : public core::ChildNode<core::Input<EventPtr>> {
//         Machine() { setName("Machine"); start(); }
//         ~Machine() { stop(); }
//         void process() override { while (auto event = input1().tryPopFront()) react(*event); }
//     };
//     machine.input1()(event);
//
// An exception escaping process() is logged and ends the loop; the node stays
// started until stop() is called.
template <class In1, class In2 = NoInput, class In3 = NoInput, class In4 = NoInput>
class ChildNode : public ThreadNode {
public:
    using Queue1 = typename In1::Queue;
    using Queue2 = typename In2::Queue;
    using Queue3 = typename In3::Queue;
    using Queue4 = typename In4::Queue;

    // A node still running is stopped here, while its loop can still be told
    // to end; the concrete node's own part is already gone by then, so owners
    // stop their nodes first.
    ~ChildNode() override { stopBeforeDestruction(); }

    Queue1& input1() { return m_input1; }
    Queue2& input2() { return m_input2; }
    Queue3& input3() { return m_input3; }
    Queue4& input4() { return m_input4; }

    // Where every input's call ends: stores the item, then wakes the node.
    template <typename Queue> void pushAndNotify(Queue& input, const typename Queue::Item& item)
    {
        input.push(item);
        boost::lock_guard<boost::mutex> lock(m_wakeLock);
        m_inputReady = true;
        m_wakeCondition.notify_one();
    }

protected:
    ChildNode()
        : m_input1(capacityOf<In1>())
        , m_input2(capacityOf<In2>())
        , m_input3(capacityOf<In3>())
        , m_input4(capacityOf<In4>())
    {
        bind(m_input1);
        bind(m_input2);
        bind(m_input3);
        bind(m_input4);
    }

    void requestStop() override
    {
        boost::lock_guard<boost::mutex> lock(m_wakeLock);
        m_stopRequested = true;
        m_wakeCondition.notify_one();
    }

    void loop() override
    {
        for (;;) {
            {
                boost::unique_lock<boost::mutex> lock(m_wakeLock);
                while (!m_stopRequested && !m_inputReady)
                    m_wakeCondition.wait(lock);
                m_inputReady = false;
                if (m_stopRequested)
                    return;
            }
            try {
                this->process();
            } catch (const std::exception& e) {
                LoggerSingleton::instance().logError(kThreadNodeLogTag,
                    "%s: ChildNode loop aborted via an exception: %s", this->name().c_str(), e.what());
                return;
            } catch (...) {
                LoggerSingleton::instance().logError(kThreadNodeLogTag,
                    "%s: ChildNode loop aborted via an unspecified exception", this->name().c_str());
                return;
            }
            boost::lock_guard<boost::mutex> lock(m_wakeLock);
            if (m_stopRequested)
                return;
        }
    }

    void resetState() override
    {
        boost::lock_guard<boost::mutex> lock(m_wakeLock);
        m_input1.clear();
        m_input2.clear();
        m_input3.clear();
        m_input4.clear();
        m_inputReady = false;
        m_stopRequested = false;
    }

private:
    template <class In> static constexpr std::size_t capacityOf() { return In::latestOnly ? 1 : 0; }

    template <typename Queue> void bind(Queue& input)
    {
        input.setPushFunction(
            [this, &input](const typename Queue::Item& item) { pushAndNotify(input, item); });
    }

    Queue1 m_input1;
    Queue2 m_input2;
    Queue3 m_input3;
    Queue4 m_input4;
    boost::condition_variable m_wakeCondition;
    boost::mutex m_wakeLock;
    bool m_inputReady = false;
    bool m_stopRequested = false;
};

} // namespace core
