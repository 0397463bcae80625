#include "KitFixture.h"

#include "testsupport/RecordingLog.h"

#include <future>

namespace kittest {
namespace {

using namespace velmor;
using Reports = std::vector<std::string>;

// The preview machine's draw step against a scripted core. No OpenGL context
// is current: the clear is a no-op and the step's decisions are what counts.
class MachineGLTest : public KitFixture {
protected:
    void SetUp() override
    {
        data->machine.start();
        startScanning();
        initGl();
        takeReports();
    }

    void initGl() { data->glMachine.processEvent(EvInitializeOpenGL(SurfaceSize{640, 480}, &glListener)); }
    void draw() { data->glMachine.processEvent(EvOpenGLDraw()); }

    RecordingGlListener glListener;
};

TEST_F(MachineGLTest, InitialisationOpensScanningAndCleanupClosesIt)
{
    EXPECT_EQ(glListener.reports.entries(), std::vector<std::string>({"gl 2"}));
    EXPECT_TRUE(data->glInitialized);

    testsupport::RecordingLog log;
    initGl();
    EXPECT_EQ(log.errors(),
        std::vector<std::string>(
            {"Unconsumed event found: velmor::EvInitializeOpenGL", "In state: velmor::OpenGLInitialized"}));
    EXPECT_EQ(glListener.reports.entries().size(), 1U);

    data->glMachine.processEvent(EvCleanupOpenGL());
    EXPECT_FALSE(data->glInitialized);
    EXPECT_TRUE(core->calls.waitFor("cleanupGl"));

    log.clear();
    draw();
    EXPECT_EQ(log.errors(),
        std::vector<std::string>(
            {"Unconsumed event found: velmor::EvOpenGLDraw", "In state: velmor::OpenGLIdle"}));
}

TEST_F(MachineGLTest, RunningLoopIsDrawnAndFirstValidImageResumes)
{
    core->firstValidImage = true;
    draw();
    EXPECT_TRUE(core->calls.waitFor("drawPreview 640x480 1 true"));
    EXPECT_FALSE(core->firstValidImage);
    ASSERT_TRUE(listener.reports.waitFor("core 10"));
    EXPECT_EQ(takeReports(), Reports({"core 9", "event 104", "core 10"}));

    draw();
    EXPECT_EQ(takeReports(), Reports());
}

TEST_F(MachineGLTest, StoppedLoopReportsOneConditionOncePerInitialisation)
{
    struct Case {
        int lastError;
        bool connectionLost;
        Reports reports;
    };
    const std::vector<Case> cases = {
        {4009, false, {"event 102", "core 5", "event 107"}},
        {4009, true, {"event 102", "core 5", "event 107"}},
        {3003, false, {"event 102", "core 5", "event 106"}},
        // The last frame of a replayed recording: the page is complete.
        {3006, false, {"event 102", "core 5", "event 107"}},
        {0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastError);
        rebuild();
        SetUp();
        core->loopRunning = false;
        core->lastError = c.lastError;
        core->connectionLost = c.connectionLost;
        draw();
        EXPECT_EQ(takeReports(), c.reports);
        draw();
        EXPECT_EQ(takeReports(), Reports()) << "reported once";
    }
}

TEST_F(MachineGLTest, ViewCallingBackFromItsReportIsRefusedNotDeadlocked)
{
    data->glMachine.processEvent(EvCleanupOpenGL());
    glListener.onState = [this] { data->glMachine.processEvent(EvCleanupOpenGL()); };
    testsupport::RecordingLog log;
    auto done = std::async(std::launch::async, [this] { initGl(); });
    ASSERT_EQ(done.wait_for(kWaitBound), std::future_status::ready);
    glListener.onState = nullptr;
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, kMachineGlLogTag, "refused"));
    EXPECT_TRUE(data->glInitialized);
}

TEST_F(MachineGLTest, LostConnectionStopsAndDisconnects)
{
    core->loopRunning = false;
    core->connectionLost = true;
    draw();
    ASSERT_TRUE(listener.reports.waitFor("core 3"));
    EXPECT_EQ(takeReports(), Reports({"event 102", "core 5", "event 101", "core 3"}));
}

} // namespace
} // namespace kittest
