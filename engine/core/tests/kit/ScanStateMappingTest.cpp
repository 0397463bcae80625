#include "KitFixture.h"

#include "core/kit/StateMachine.h"
#include "testsupport/RecordingLog.h"

namespace kittest {
namespace {

using namespace velmor;
using Reports = std::vector<std::string>;

class ScanStateMappingTest : public KitFixture {
protected:
    // A scan that is tracking, with the event thread running.
    void SetUp() override
    {
        data->machine.start();
        track();
        takeReports();
    }

    // Waits until the reports end with the given ones.
    bool waitForTail(const Reports& tail)
    {
        return listener.reports.waitUntil([&](const Reports& reports) {
            return reports.size() >= tail.size() && std::equal(tail.rbegin(), tail.rend(), reports.rbegin());
        });
    }
};

TEST_F(ScanStateMappingTest, CodesBecomeEngineEvents)
{
    struct Case {
        int code;
        Reports reports;
        const char* finalState;
    };
    const std::vector<Case> cases = {
        {2, {"event 4", "core 7"}, "velmor::ScanPaused"},
        {5, {"event 105", "core 7", "core 9"}, "velmor::Relocalizing"},
        {6, {"event 102", "core 5", "event 106"}, "velmor::EngineIdle"},
        {7, {"event 102", "core 5", "event 107"}, "velmor::EngineIdle"},
        {8, {"event 102", "core 5", "event 101", "core 3"}, "velmor::Disconnected"},
        {9, {"event 102", "core 5", "error 2"}, "velmor::EngineIdle"},
        {10, {"event 102", "core 5", "event 102"}, "velmor::EngineIdle"},
        {4, {"event 102", "core 5", "error 2"}, "velmor::EngineIdle"},
        {20, {"event 102", "core 5", "error 2"}, "velmor::EngineIdle"},
        {-3, {"event 102", "core 5", "error 2"}, "velmor::EngineIdle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        rebuild();
        SetUp();
        data->onScanStateChanged(c.code);
        ASSERT_TRUE(waitForTail(c.reports)) << ::testing::PrintToString(listener.all());
        EXPECT_EQ(takeReports(), c.reports);
        EXPECT_EQ(activeState(), c.finalState);
    }
}

TEST_F(ScanStateMappingTest, ResumeAfterPauseAndFirstValidImage)
{
    data->onScanStateChanged(2);
    data->onScanStateChanged(3);
    ASSERT_TRUE(waitForTail({"event 5", "core 9"}));
    takeReports();
    data->onScanStateChanged(1);
    ASSERT_TRUE(waitForTail({"event 104", "core 10"}));

    rebuild();
    data->machine.start();
    startScanning();
    takeReports();
    data->onScanStateChanged(12);
    ASSERT_TRUE(waitForTail({"core 9", "event 104", "core 10"}));
    EXPECT_EQ(takeReports(), Reports({"core 9", "event 104", "core 10"}));
}

TEST_F(ScanStateMappingTest, EachScanHearsItsFirstFrameAndItsStopOnce)
{
    testsupport::RecordingLog log;
    rebuild();
    data->machine.start();
    startScanning();
    takeReports();
    // The scan loop and the preview's draw step both learn them.
    core->reportScanState(12);
    data->onScanStateChanged(12);
    core->reportScanState(12);
    // A queued marker: nothing else was queued before it.
    data->onScanStateChanged(2);
    ASSERT_TRUE(waitForTail({"event 4", "core 7"}));
    EXPECT_EQ(takeReports(), Reports({"core 9", "event 104", "core 10", "event 4", "core 7"}));

    // Queued from the core's thread, processed at once from the draw step.
    core->reportScanState(7);
    data->onScanStateChanged(7);
    data->onScanStateChanged(6);
    ASSERT_TRUE(waitForTail({"event 102", "core 5", "event 107"}));
    EXPECT_EQ(activeState(), "velmor::EngineIdle");

    // The next scan is told its own.
    process(EvStartScan(ScanSettings(), false));
    takeReports();
    core->reportScanState(12);
    ASSERT_TRUE(waitForTail({"core 9", "event 104", "core 10"}));
    // A lost link told twice stops and disconnects once.
    core->reportScanState(8);
    data->onScanStateChanged(8);
    ASSERT_TRUE(waitForTail({"event 102", "core 5", "event 101", "core 3"}));
    EXPECT_TRUE(testsupport::keepsHolding([&] { return activeState() == "velmor::Disconnected"; }));
    EXPECT_EQ(takeReports(),
        Reports({"core 9", "event 104", "core 10", "event 102", "core 5", "event 101", "core 3"}));
    // No second stop or disconnect met a machine that had none to make.
    EXPECT_FALSE(log.has(BaseLogger::ELevel_Error, kMachineLogTag, "Unconsumed event found"));
}

TEST_F(ScanStateMappingTest, LowFrameRateGoesStraightToTheListener)
{
    // The direct report uses the facade's own copy of the configuration.
    data->storeConfig(configWithListener());
    data->onScanStateChanged(13);
    EXPECT_EQ(takeReports(), Reports({"event 111"}));
    EXPECT_EQ(activeState(), "velmor::Tracking");

    data->storeConfig(QuillpadConfig());
    data->onScanStateChanged(13);
    EXPECT_EQ(takeReports(), Reports());
}

TEST_F(ScanStateMappingTest, CodesWithoutMeaningChangeNothing)
{
    for (int code : {0, 11}) {
        SCOPED_TRACE(code);
        data->onScanStateChanged(code);
    }
    // A queued marker shows that nothing was queued before it.
    data->onScanStateChanged(2);
    ASSERT_TRUE(waitForTail({"event 4", "core 7"}));
    EXPECT_EQ(takeReports(), Reports({"event 4", "core 7"}));
}

TEST_F(ScanStateMappingTest, CoreReportsThroughTheRegisteredCallback)
{
    core->reportScanState(2);
    ASSERT_TRUE(waitForTail({"event 4", "core 7"}));
}

} // namespace
} // namespace kittest
