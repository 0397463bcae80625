/*
 * Runs the presence monitor against a scripted Bluetooth stack and checks what it reports and how
 * its thread starts and stops. The first tests record a fixed number of passes and compare the
 * results, some with hooks that change the stack from one pass to the next. The later ones drive a
 * Device directly: its thread calls back into the test, which polls a recording shared by both and
 * then stops the device.
 */
#include "device/PassRecorder.h"

#include "presence/ScriptedPresence.h"
#include "shell/device/Device.h"
#include "testsupport/Eventually.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <set>
#include <thread>

using platform::presence::ScriptedPresenceSource;

namespace {

struct Situation {
    const char* name;
    bool powered;
    std::vector<ScriptedPresenceSource::Device> paired;
    Pass pass;
};

class MonitorPass : public ::testing::TestWithParam<Situation> { };

// Two passes stay below the limit of three attempts, so the row with a paired scanner repeats its
// result like the others.
TEST_P(MonitorPass, reportsWhatTheStackShows)
{
    auto source = std::make_shared<ScriptedPresenceSource>();
    source->setPowered(GetParam().powered);
    source->setPaired(GetParam().paired);
    PassRecorder recorder(source, 2);
    EXPECT_EQ(recorder.run(), (std::vector<Pass>{GetParam().pass, GetParam().pass}));
}

// The rows also settle what wins: a connected scanner counts for nothing with Bluetooth off, "My
// Quillpad" is no match although "Quillpad 5X" is, and a scanner is found behind another device in
// the list.
const Situation kSituations[] = {
    {"bluetoothOff", false, {{"Quillpad 5X", "00:00:00:00:00:01", true}}, kOff},
    {"nothingPaired", true, {}, kNoScanner},
    {"otherDevicesOnly", true, {{"Phone", "00:00:00:00:00:01"}, {"My Quillpad", "00:00:00:00:00:02"}},
        kNoScanner},
    {"nameWithoutName", true, {{"", "00:00:00:00:00:01"}}, kNoScanner},
    {"scannerPaired", true, {{"Phone", "00:00:00:00:00:01"}, {"Quillpad 5X", "00:00:00:00:00:02"}}, kAttempt},
};

INSTANTIATE_TEST_SUITE_P(Situations, MonitorPass, ::testing::ValuesIn(kSituations),
    [](const ::testing::TestParamInfo<Situation>& info) { return std::string(info.param.name); });

TEST(Monitor, attemptsThreeTimesThenOnlyWhileTheScannerIsConnected)
{
    auto source = std::make_shared<ScriptedPresenceSource>();
    source->setPowered(true);
    source->setPaired({{"Quillpad 5X", "00:00:00:00:00:02", false}});
    // A hook acts from the next pass on: connected at 5, the scanner gets attempts in passes 6 and
    // 7; disconnected at 7, it is out of reach from 8. Losing the connection does not renew the
    // three attempts.
    PassRecorder recorder(source, 9,
        {{5, [&] { source->setConnected("00:00:00:00:00:02", true); }},
            {7, [&] { source->setConnected("00:00:00:00:00:02", false); }}});
    const std::vector<Pass> expected{
        kAttempt, kAttempt, kAttempt, kOutOfReach, kOutOfReach, kAttempt, kAttempt, kOutOfReach, kOutOfReach};
    EXPECT_EQ(recorder.run(), expected);
}

TEST(Monitor, everyStartAllowsThreeAttemptsAgain)
{
    auto source = std::make_shared<ScriptedPresenceSource>();
    source->setPowered(true);
    source->setPaired({{"Quillpad 5X", "00:00:00:00:00:02", false}});
    // Four passes use up the limit: three attempts, then out of reach. The second recorder works
    // on the same source, so a count that outlived the first run there would show.
    PassRecorder first(source, 4);
    EXPECT_EQ(first.run().back(), kOutOfReach);
    PassRecorder second(source, 4);
    EXPECT_EQ(second.run(), (std::vector<Pass>{kAttempt, kAttempt, kAttempt, kOutOfReach}));
}

TEST(Monitor, keepsTheAddressOfTheFirstScannerFoundLast)
{
    auto source = std::make_shared<ScriptedPresenceSource>();
    source->setPowered(true);
    source->setPaired(
        {{"Quillpad A", "00:00:00:00:00:0A", false}, {"Quillpad B", "00:00:00:00:00:0B", false}});
    std::vector<std::string> addresses;
    // The hooks need the very recorder they are passed to, so they go through a pointer that is
    // set before run().
    PassRecorder* self = nullptr;
    PassRecorder recorder(source, 3,
        {{1, [&] { addresses.push_back(self->device().address()); }},
            {2,
                [&] {
                    // The address is noted before the list changes, so pass 2 still gives A, and
                    // the change shows at pass 3, which gives B.
                    addresses.push_back(self->device().address());
                    source->setPaired({{"Quillpad B", "00:00:00:00:00:0B", false}});
                }},
            {3, [&] { addresses.push_back(self->device().address()); }}});
    self = &recorder;
    EXPECT_EQ(recorder.device().address(), "") << "nothing found yet";
    recorder.run();
    EXPECT_EQ(
        addresses, (std::vector<std::string>{"00:00:00:00:00:0A", "00:00:00:00:00:0A", "00:00:00:00:00:0B"}));

    source->setPaired({});
    // A result other than 0 means that no scanner was found.
    EXPECT_NE(recorder.device().findPairedDevice(), 0);
    EXPECT_EQ(recorder.device().address(), "00:00:00:00:00:0B")
        << "a search that finds nothing keeps the address";
}

TEST(Monitor, withoutCallbackOnlyWaits)
{
    auto source = std::make_shared<ScriptedPresenceSource>();
    source->setPowered(true);
    Recorded<unsigned> waits;
    // The wait function records and returns at once, so three waits take no real seconds.
    Device device(source, [&](unsigned seconds) { waits.push(seconds); });
    device.start(true);
    ASSERT_TRUE(testsupport::eventually([&] { return waits.size() >= 3; }));
    device.stop(false);
    for (const unsigned wait : waits.values())
        EXPECT_EQ(wait, 1u);
}

// Real waits: a stop cuts them short, so none of this takes seconds.
TEST(Monitor, holdKeepsItStoppedAgainstStartsWithoutForce)
{
    auto source = std::make_shared<ScriptedPresenceSource>();
    Device device(source);
    Recorded<int> seen;
    device.setCallback([&](EDeviceState state) { seen.push(state); });

    device.stop(true);
    EXPECT_FALSE(device.isRunning()) << "a stop without a thread only sets the flags";
    // The hold set by stop(true) turns this start down; the start(true) that follows overrides and
    // lifts it.
    device.start(false);
    EXPECT_FALSE(device.isRunning());
    device.start(true);
    EXPECT_TRUE(device.isRunning());
    EXPECT_FALSE(device.isHeld());
    // The wait for a report matters: a stop that came earlier could leave this run without a pass
    // and the final count short.
    ASSERT_TRUE(testsupport::eventually([&] { return seen.size() >= 1; }));
    device.stop(true);
    EXPECT_FALSE(device.isRunning());

    device.stop(false);
    EXPECT_FALSE(device.isHeld()) << "a stop without hold clears the hold";
    device.start(false);
    EXPECT_TRUE(device.isRunning());
    ASSERT_TRUE(testsupport::eventually([&] { return seen.size() >= 2; }));
    device.stop(false);
    EXPECT_EQ(seen.values(), (Reports{1, 1})) << "one pass each, the waits cut short";
}

TEST(Monitor, aStartWhileRunningStartsNoSecondThread)
{
    auto source = std::make_shared<ScriptedPresenceSource>();
    std::atomic<int> inside{0};
    std::atomic<int> most{0};
    Recorded<int> seen;
    Device device(source, [](unsigned) { std::this_thread::yield(); });
    device.setCallback([&](EDeviceState state) {
        // The count goes up on entry and down on exit, so a second thread inside would make it 2;
        // the yield in between gives such a thread its chance.
        const int now = ++inside;
        most = std::max(most.load(), now);
        seen.push(state);
        std::this_thread::yield();
        --inside;
    });
    device.start(true);
    device.start(false);
    device.start(true);
    ASSERT_TRUE(testsupport::eventually([&] { return seen.size() >= 200; }));
    device.stop(false);
    EXPECT_EQ(most, 1);
}

TEST(Monitor, aStopFromInsideTheMonitorThreadEndsItWithoutJoiningItself)
{
    auto source = std::make_shared<ScriptedPresenceSource>();
    Recorded<int> seen;
    Device* self = nullptr;
    Device device(source, [](unsigned) { std::this_thread::yield(); });
    self = &device;
    device.setCallback([&](EDeviceState state) {
        seen.push(state);
        // This runs on the monitor's own thread, and a thread that joins itself would deadlock or
        // throw.
        if (seen.size() == 2)
            self->stop(false);
    });
    device.start(true);
    ASSERT_TRUE(testsupport::eventually([&] { return seen.size() >= 2; }));
    // The count staying at 2 shows that the loop has ended and makes no further pass.
    EXPECT_TRUE(testsupport::keepsHolding([&] { return seen.size() == 2; }));
    // A start without force is enough, as the stop in the callback set no hold.
    device.start(false);
    EXPECT_TRUE(testsupport::eventually([&] { return seen.size() >= 3; })) << "a new thread after it ended";
    device.stop(false);
}

} // namespace
