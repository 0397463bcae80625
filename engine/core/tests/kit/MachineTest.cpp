/*
 * Checks how events enter the state machine. Synchronous events run in the caller's thread, while
 * posted ones wait in a queue that a thread begun by start() works off in order. The tests provoke
 * what can go wrong between the two: several producers, a listener that calls back in, posts made
 * too early, and a stop during an event. They judge the outcome by the listener's reports, and use
 * promises, futures and bounded waits to bring the threads to a known point.
 */
#include "KitFixture.h"

#include "testsupport/RecordingLog.h"

#include <boost/make_shared.hpp>

#include <future>

namespace kittest {
namespace {

using namespace velmor;
using Reports = std::vector<std::string>;

using MachineTest = KitFixture;

TEST_F(MachineTest, QueuedEventsRunOnTheEventThreadInPostingOrder)
{
    // The callback runs first in the test's thread and later in the event thread, so the list
    // needs a lock.
    std::mutex lock;
    std::vector<std::thread::id> threads;
    listener.onCoreState = [&](ECoreState) {
        std::lock_guard<std::mutex> guard(lock);
        threads.push_back(std::this_thread::get_id());
    };
    data->machine.start();
    initialize();
    ASSERT_EQ(threads.size(), 1U);
    EXPECT_EQ(threads[0], std::this_thread::get_id()) << "synchronous events run in the caller's thread";

    data->machine.post(boost::make_shared<const EvConnectToDevice>("a"));
    data->machine.post(boost::make_shared<const EvDisconnectFromDevice>());
    data->machine.post(boost::make_shared<const EvConnectToDevice>("b"));
    // One report comes from initialising, two from the first connect, one from the disconnect and
    // two from the second connect: six.
    ASSERT_TRUE(listener.reports.waitForCount(6));
    EXPECT_EQ(listener.all(), Reports({"core 2", "core 4", "core 5", "core 3", "core 4", "core 5"}));
    std::lock_guard<std::mutex> guard(lock);
    // Index 0 belongs to the synchronous initialise and was checked above; the rest must come from
    // the event thread.
    for (std::size_t i = 1; i < threads.size(); ++i)
        EXPECT_NE(threads[i], std::this_thread::get_id());
}

TEST_F(MachineTest, PostsFromTwoThreadsAreEachProcessedOnce)
{
    data->machine.start();
    connect();
    takeReports();
    // Pause and resume alternate: any interleaving of the two producers leaves
    // each event either taken or dropped, never lost or doubled.
    auto produce = [this](bool pause) {
        for (int i = 0; i < 50; ++i) {
            if (pause)
                data->machine.post(boost::make_shared<const EvPauseScan>(ENotif_LiftOff));
            else
                data->machine.post(boost::make_shared<const EvResumeScan>(ENotif_TouchDown));
        }
    };
    process(EvStartScan(ScanSettings(), false));
    std::thread pauser(produce, true);
    std::thread resumer(produce, false);
    pauser.join();
    resumer.join();
    // Posted after both joins, so it stands in the queue behind all 100 pauses and resumes.
    data->machine.post(boost::make_shared<const EvStopScan>());
    // The scan's last two reports are "event 102" and "core 5". Looking for the first in the place
    // before last makes sure that both have arrived.
    ASSERT_TRUE(listener.reports.waitUntil([](const Reports& reports) {
        return reports.size() >= 2 && reports[reports.size() - 2] == "event 102";
    }));
    const Reports reports = listener.all();
    const auto count
        = [&](const std::string& text) { return std::count(reports.begin(), reports.end(), text); };
    // A resume that is taken gives one of each report, so the counts agree however the two threads
    // interleave.
    EXPECT_EQ(count("event 5"), count("core 9"));
    EXPECT_EQ(count("event 4") + 1, count("core 7")) << "the start's own 7 plus one per pause taken";
    EXPECT_EQ(reports.back(), "core 5");
}

TEST_F(MachineTest, ListenerCallingBackSynchronouslyIsRefusedNotDeadlocked)
{
    data->machine.start();
    initialize();
    // A listener that breaks the rule and stops the scan from inside a report.
    listener.onCoreState = [this](ECoreState state) {
        if (state == ECoreState_EngineRunning)
            data->machine.processEvent(EvStopScan());
    };
    connect();
    testsupport::RecordingLog log;
    // The start runs in a thread of its own, so a deadlock shows as a wait that runs out.
    auto done = std::async(std::launch::async, [this] { process(EvStartScan(ScanSettings(), false)); });
    ASSERT_EQ(done.wait_for(kWaitBound), std::future_status::ready);
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, kMachineLogTag, "refused"));
    // The refused stop changes nothing: the machine is where a start normally leaves it.
    EXPECT_EQ(activeState(), "velmor::ScanPaused");
}

TEST_F(MachineTest, EventsPostedBeforeStartOrWithoutThreadAreDropped)
{
    initialize();
    takeReports();
    data->machine.post(boost::make_shared<const EvConnectToDevice>("a"));
    data->machine.post(EventPtr());
    data->machine.start();
    process(EvShutdown());
    // Had the early connect been kept, its reports would stand before the shutdown's "core 1".
    EXPECT_EQ(takeReports(), Reports({"core 1"}));
}

TEST_F(MachineTest, StopWhileAnEventIsBeingProcessedEndsCleanly)
{
    data->machine.start();
    initialize();
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    listener.onCoreState = [&](ECoreState state) {
        if (state == ECoreState_Connected) {
            // A promise can be set once; a second set_value would throw. The queue holds a single
            // connect, so this runs once.
            entered.set_value();
            released.wait_for(kWaitBound);
        }
    };
    data->machine.post(boost::make_shared<const EvConnectToDevice>("a"));
    data->machine.post(boost::make_shared<const EvDisconnectFromDevice>());
    ASSERT_EQ(entered.get_future().wait_for(kWaitBound), std::future_status::ready);

    // The stop may begin before or after the release on the next line, and it has to end in both
    // orders.
    auto stopped = std::async(std::launch::async, [this] { data->machine.stop(); });
    release.set_value();
    ASSERT_EQ(stopped.wait_for(kWaitBound), std::future_status::ready);
    // The callback refers to locals of this test, while the listener belongs to the fixture and
    // outlives them.
    listener.onCoreState = nullptr;
    EXPECT_TRUE(listener.reports.waitFor("core 5"));
    // Whatever was still queued is either done or dropped; the machine is whole.
    process(EvShutdown());
    EXPECT_EQ(listener.all().back(), "core 1");
}

TEST(EventsTest, StopEventsCarryOneCode)
{
    const EvStopScan failure = EvStopScan::forFailure(EError_EngineFailure);
    EXPECT_EQ(failure.notification, ENotif_None);
    EXPECT_EQ(failure.error, EError_EngineFailure);
    const EvStopScan reason = EvStopScan::forReason(ENotif_StopLiftOff);
    EXPECT_EQ(reason.notification, ENotif_StopLiftOff);
    EXPECT_EQ(reason.error, EError_None);
    // Without a factory function both codes are -1, which is distinct from the None values that
    // the factories put in the unused field.
    const EvStopScan plain;
    EXPECT_EQ(plain.notification, -1);
    EXPECT_EQ(plain.error, -1);
}

} // namespace
} // namespace kittest
