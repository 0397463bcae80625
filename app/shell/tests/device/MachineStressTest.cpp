#include "device/MachineFixture.h"
#include "device/StateMachine.h"

#include "testsupport/Eventually.h"
#include "testsupport/RecordingAppender.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <typeinfo>

using namespace pb_statemachine;

namespace {

constexpr int kRounds = 1000;

// The scanner connects and drops a thousand times while the monitor keeps
// reporting on its own thread (the scanner stays connected at the Bluetooth
// level, so it attempts on every pass). Optionally a third thread stops and
// starts the monitor as the engine threads do.
class MachineStress : public MachineFixture {
protected:
    void SetUp() override
    {
        presence->setPowered(true);
        presence->setPaired({{"Quillpad 5X", "00:11:22:33:44:55", true}});
    }

    void churn(bool engineThreads)
    {
        Machine machine(&shared);
        shared.device.start(true);
        ASSERT_TRUE(testsupport::eventually([&] { return connects.size() >= 1; }))
            << "the monitor brings it to Connecting";
        reports.take();

        std::atomic<int> rounds{0};
        std::atomic<bool> finished{false};
        std::thread gui([&] {
            for (int round = 0; round < kRounds; ++round) {
                machine.postEvent(EvConnectSucess());
                machine.postEvent(EvConnectLost());
                ++rounds;
            }
        });
        std::thread engine([&] {
            while (engineThreads && !finished) {
                shared.device.stop(true);
                shared.device.start(true);
            }
        });
        // A generous safety net, not a measure: a deadlock never finishes.
        const bool done
            = testsupport::eventually([&] { return rounds == kRounds; }, std::chrono::seconds(120));
        finished = true;
        if (!done) {
            ADD_FAILURE() << "deadlocked after " << rounds << " rounds";
            std::fflush(nullptr);
            std::_Exit(EXIT_FAILURE); // the blocked threads cannot be joined
        }
        gui.join();
        engine.join();
        machine.stop();

        const Reports all = reports.take();
        Reports expected;
        for (int round = 0; round < kRounds; ++round)
            expected.insert(expected.end(), {10, 11, 8});
        expected.insert(expected.end(), {3, 1});
        EXPECT_EQ(all, expected);
    }
};

TEST_F(MachineStress, theConnectedEventWhileTheMonitorReportsNeverDeadlocks)
{
    testsupport::RecordedLogger warnings("Ui.Demo.PrivateMachine");
    churn(false);
    // Whatever the monitor still had to say when the scanner connected never
    // reached the connected state.
    const std::string inConnectedState = std::string("In state: ") + typeid(ReadyToScan).name();
    for (const std::string& line : warnings.warnings())
        ASSERT_NE(line, inConnectedState);
}

TEST_F(MachineStress, neitherWithTheEngineThreadsStoppingAndStartingTheMonitor)
{
    churn(true);
}

} // namespace
