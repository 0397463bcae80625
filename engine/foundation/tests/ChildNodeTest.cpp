/*
 * Drives a node that owns a thread through starting, feeding, stopping, failing and restarting,
 * using a small recording subclass. The tests push items into the node's two inputs from the test
 * thread; the node's thread drains them in process() and records what it took under a mutex. A
 * test waits on the condition variable until the records show the expected state, and reads the
 * rest once the node is stopped. Log texts, thread names and the number of ended loops serve as
 * evidence from outside the node.
 */
#include "foundation/threading/ChildNode.h"

#include "testsupport/RecordingLog.h"
#include "testsupport/Threads.h"

#include <gtest/gtest.h>

#include <boost/signals2/signal.hpp>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <pthread.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const char* const kTag = core::kThreadNodeLogTag;

// Records what it takes from its inputs; can be made to block or throw.
class Worker : public core::ChildNode<core::Input<int>, core::Input<std::string, true>> {
public:
    // What process() does at the end of its next call. That call uses the fault up, so a restarted
    // node runs normally unless a fault is set again.
    enum EFault { EFault_None, EFault_StdException, EFault_Other, EFault_StopItself };

    explicit Worker(const std::string& name = "Worker") { setName(name); }
    // The thread is stopped here because process() and afterLoop() use members of this class,
    // which are gone by the time the base destructor runs.
    ~Worker() override
    {
        if (m_stopInDestructor)
            stop();
    }

    // Runs on the node's thread. Numbers are taken before the point where the node can be held and
    // texts after it, so a test can hold the node with a number already recorded and the text
    // input still unread.
    void process() override
    {
        std::unique_lock<std::mutex> lock(m_lock);
        ++m_calls;
        pthread_getname_np(pthread_self(), m_threadName, sizeof m_threadName);
        while (auto number = input1().tryPopFront())
            m_numbers.push_back(*number);
        // Notifies before the wait below, so that a test sees the numbers even while the node is
        // held.
        m_changed.notify_all();
        // The wait gives m_lock up, which lets waitFor() and setBlocked() in while the node is
        // held.
        m_changed.wait(lock, [this] { return !m_blocked; });
        while (auto text = input2().tryPopFront())
            m_texts.push_back(*text);
        const EFault fault = m_fault;
        m_fault = EFault_None;
        // The lock is given up first, so that neither stop() nor the handling of an exception runs
        // under a mutex that afterLoop() takes too.
        lock.unlock();

        if (fault == EFault_StdException)
            throw std::runtime_error("broken frame");
        if (fault == EFault_Other)
            throw 42;
        if (fault == EFault_StopItself)
            stop();
    }

    // Counts ended loops, those ended by an exception included. Tests wait for this count when
    // they need to know that the thread has left process() for good.
    void afterLoop() override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        ++m_loopsEnded;
        m_changed.notify_all();
    }

    // Gives false after ten seconds, so a node that never wakes fails its test instead of hanging
    // it. The predicate runs with m_lock held: it may read the records but must not call
    // setBlocked() or setFault(), which lock again.
    template <typename Predicate> bool waitFor(Predicate predicate)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return predicate(*this); });
    }

    void setBlocked(bool blocked)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_blocked = blocked;
        m_changed.notify_all();
    }

    void setFault(EFault fault)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_fault = fault;
    }

    // Read while holding the lock (inside waitFor) or once the node is stopped.
    int m_calls = 0;
    int m_loopsEnded = 0;
    std::vector<int> m_numbers;
    std::vector<std::string> m_texts;
    // Linux limits a thread name to 15 characters and the terminating null.
    char m_threadName[16] = {};
    bool m_stopInDestructor = true;

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_blocked = false;
    EFault m_fault = EFault_None;
};

} // namespace

TEST(ChildNode, StartAndStopTwiceAreReportedAndHarmless)
{
    testsupport::RecordingLog log;
    Worker worker;
    EXPECT_TRUE(worker.stop());
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Info, kTag, "Worker Already stopped, ignoring"));

    EXPECT_TRUE(worker.start());
    EXPECT_TRUE(worker.start());
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Info, kTag, "Worker: Already started, ignoring"));
    EXPECT_EQ(testsupport::threadsNamed("Worker"), 1);

    EXPECT_TRUE(worker.stop());
    EXPECT_TRUE(testsupport::threadsGone("Worker"));
    // The log keeps growing, so the size taken here marks where the message of the next stop()
    // begins.
    const std::size_t before = log.messages().size();
    EXPECT_TRUE(worker.stop());
    const std::vector<testsupport::RecordingLog::Message> messages = log.messages();
    ASSERT_EQ(messages.size(), before + 1);
    EXPECT_EQ(messages.back().text, "Worker Already stopped, ignoring");
}

TEST(ChildNode, PushesWakeTheNodeAndArriveInOrderOnItsNamedThread)
{
    Worker worker("Machine");
    worker.start();
    for (int i = 0; i < 100; ++i)
        worker.input1()(i);
    ASSERT_TRUE(worker.waitFor([](const Worker& w) { return w.m_numbers.size() == 100; }));
    worker.stop();

    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(worker.m_numbers[i], i);
    // One call may drain several numbers, so the count of calls varies from run to run but cannot
    // exceed the pushes.
    EXPECT_LE(worker.m_calls, 100);
    EXPECT_STREQ(worker.m_threadName, "Machine");
}

TEST(ChildNode, LongNamesAreCutForTheThread)
{
    Worker worker("QualityTrackBackEnd");
    worker.start();
    worker.input1()(1);
    ASSERT_TRUE(worker.waitFor([](const Worker& w) { return w.m_calls == 1; }));
    worker.stop();
    // The name has 19 characters, of which the first 15 remain.
    EXPECT_STREQ(worker.m_threadName, "QualityTrackBac");
}

TEST(ChildNode, PlainPushDoesNotWakeTheNode)
{
    Worker worker;
    worker.start();
    // push() only stores the 1; the call operator stores the 2 and wakes the node, so a single
    // process() call finds both.
    worker.input1().push(1);
    worker.input1()(2);
    ASSERT_TRUE(worker.waitFor([](const Worker& w) { return w.m_calls == 1; }));
    worker.stop();
    EXPECT_EQ(worker.m_numbers, (std::vector<int>{1, 2}));
}

TEST(ChildNode, ItemsPushedBeforeStartAreDiscarded)
{
    Worker worker;
    worker.input1()(1);
    worker.input2()("early");
    // Starting empties both inputs, so only the 2 pushed afterwards reaches process().
    worker.start();
    worker.input1()(2);
    ASSERT_TRUE(worker.waitFor([](const Worker& w) { return w.m_calls == 1; }));
    worker.stop();
    EXPECT_EQ(worker.m_numbers, (std::vector<int>{2}));
    EXPECT_TRUE(worker.m_texts.empty());
    EXPECT_TRUE(worker.input1().empty());
}

TEST(ChildNode, LatestOnlyInputKeepsTheLastPushWhileTheNodeIsBusy)
{
    Worker worker;
    // Holds the node after it has recorded the 0, so that ten texts arrive while nothing reads the
    // second input. Each replaces the one before, which leaves "task 9".
    worker.setBlocked(true);
    worker.start();
    worker.input1()(0);
    ASSERT_TRUE(worker.waitFor([](const Worker& w) { return w.m_numbers.size() == 1; }));
    for (int i = 0; i < 10; ++i)
        worker.input2()("task " + std::to_string(i));
    worker.setBlocked(false);
    worker.input1()(1);
    ASSERT_TRUE(worker.waitFor([](const Worker& w) { return w.m_numbers.size() == 2; }));
    worker.stop();
    EXPECT_EQ(worker.m_texts, (std::vector<std::string>{"task 9"}));
}

TEST(ChildNode, StopRightAfterStartNeverProcesses)
{
    Worker worker;
    // The inputs stay empty and the stop follows at once, so each round ends one loop without a
    // call of process().
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(worker.start());
        EXPECT_TRUE(worker.stop());
    }
    EXPECT_EQ(worker.m_calls, 0);
    EXPECT_EQ(worker.m_loopsEnded, 20);
}

TEST(ChildNode, ExceptionFromProcessIsLoggedAndEndsTheLoopCleanly)
{
    testsupport::RecordingLog log;
    Worker worker;
    worker.setFault(Worker::EFault_StdException);
    worker.start();
    worker.input1()(1);
    // Waiting for m_calls would be too early, as it is already 1 before the exception is thrown.
    ASSERT_TRUE(worker.waitFor([](const Worker& w) { return w.m_loopsEnded == 1; }));
    EXPECT_TRUE(log.has(
        BaseLogger::ELevel_Error, kTag, "Worker: ChildNode loop aborted via an exception: broken frame"));

    // The loop has ended: pushes are kept but not processed until a new start.
    worker.input1()(2);
    EXPECT_TRUE(worker.stop());
    EXPECT_EQ(worker.m_calls, 1);

    worker.setFault(Worker::EFault_Other);
    worker.start();
    // This start discarded the 2 that was pushed after the loop had ended, hence the final records
    // 1 and 3.
    EXPECT_TRUE(worker.input1().empty());
    worker.input1()(3);
    ASSERT_TRUE(worker.waitFor([](const Worker& w) { return w.m_loopsEnded == 2; }));
    EXPECT_TRUE(log.has(
        BaseLogger::ELevel_Error, kTag, "Worker: ChildNode loop aborted via an unspecified exception"));
    worker.stop();
    EXPECT_EQ(worker.m_numbers, (std::vector<int>{1, 3}));
}

TEST(ChildNode, NodeCanStopItselfAndStartAgain)
{
    Worker worker;
    worker.setFault(Worker::EFault_StopItself);
    worker.start();
    worker.input1()(1);
    ASSERT_TRUE(worker.waitFor([](const Worker& w) { return w.m_loopsEnded == 1; }));

    // The stop came from the node's own thread; start() must work without another stop() from
    // outside.
    worker.start();
    worker.input1()(2);
    ASSERT_TRUE(worker.waitFor([](const Worker& w) { return w.m_numbers.size() == 2; }));
    worker.stop();
    EXPECT_EQ(worker.m_loopsEnded, 2);
}

TEST(ChildNode, DestroyingARunningNodeStopsItsThread)
{
    testsupport::RecordingLog log;
    {
        Worker worker("Orphan");
        // Without the call in ~Worker(), ending the thread falls to the base class, which logs an
        // error as well.
        worker.m_stopInDestructor = false;
        worker.start();
        worker.input1()(1);
        ASSERT_TRUE(worker.waitFor([](const Worker& w) { return w.m_calls == 1; }));
        EXPECT_EQ(testsupport::threadsNamed("Orphan"), 1);
    }
    EXPECT_TRUE(log.has(
        BaseLogger::ELevel_Error, kTag, "Orphan: You have to call stop() before destructing a Node !!!"));
    EXPECT_TRUE(testsupport::threadsGone("Orphan"));
}

TEST(ChildNode, CopyOfAnInputAsSignalSlotFeedsTheNode)
{
    Worker worker;
    worker.start();
    boost::signals2::signal<void(const int&)> tasks;
    // The signal stores a copy of the input, so a copy must feed the same queue as the original.
    tasks.connect(worker.input1());
    for (int i = 0; i < 3; ++i)
        tasks(i);
    ASSERT_TRUE(worker.waitFor([](const Worker& w) { return w.m_numbers.size() == 3; }));
    worker.stop();
}

TEST(ThreadNode, PriorityBeforeStartIsKeptAndAppliedByTheThread)
{
    testsupport::RecordingLog log;
    Worker worker;
    // A value the thread will not report, so the 0 seen later is known to come from getPriority().
    std::int32_t priority = -5;
    EXPECT_FALSE(worker.getPriority(priority));
    EXPECT_TRUE(log.has(
        BaseLogger::ELevel_Error, kTag, "Worker: Cannot query thread priority before it was started!"));

    EXPECT_TRUE(worker.setPriority(0));
    worker.start();
    EXPECT_TRUE(worker.getPriority(priority));
    EXPECT_EQ(priority, 0);
    // The default policy has no priorities beside 0.
    EXPECT_FALSE(worker.setPriority(5));
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, kTag, "Error setting thread priority"));
    worker.stop();

    log.messages();
    // Before the start the value is merely kept, so the call succeeds; the thread tries to apply
    // it once it runs, and the failure shows in the log alone.
    EXPECT_TRUE(worker.setPriority(5));
    worker.start();
    worker.stop();
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, kTag, "Error setting thread priority"));
}
