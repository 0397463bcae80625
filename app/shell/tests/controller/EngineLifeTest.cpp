/*
 * Takes one engine through start, shutdown, a second start and the final detach, counting the
 * hooks that run on the way. The work happens on background threads, so the test waits on busy or
 * detach before it looks at results.
 */
#include "controller/EngineLife.h"

#include "core/kit/CallbackListenerQuillpad.h"
#include "core/kit/Quillpad.h"
#include "core/kit/QuillpadData.h"
#include "testsupport/Eventually.h"
#include "testsupport/RecordingAppender.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

class SilentListener : public velmor::CallbackListenerQuillpad {
public:
    void errorNotification(velmor::EError) override { }
    void eventNotification(velmor::ENotif) override { }
    void coreStateChanged(velmor::ECoreState) override { }
    void firmwareUpgradeProgress(std::uint8_t) override { }
    void scanReady(const velmor::Image&) override { }
    void ocrTextReady(std::string) override { }
    void logRecievedString(std::string) override { }
};

const velmor::CallbackListenerQuillpad* listenerOf(velmor::Quillpad& engine)
{
    // Works on a copy of the configuration; without a configuration the answer is null, the same
    // as for no listener.
    const auto config = engine.data().configCopy();
    return config ? config->listener : nullptr;
}

// The engine comes up on a thread of its own, reporting to the listener,
// with the monitor started after it; it goes down on another, the monitor
// stopped first; at the end it reports to nobody.
TEST(EngineLifeTest, TheEngineComesAndGoesOnItsOwnThreadsAndEndsReportingToNobody)
{
    testsupport::RecordedLogger log{"Ui.Demo.ControlWindow"};
    testsupport::TempDir dir{"qp-enginelife"};
    velmor::Quillpad engine;
    SilentListener listener;
    std::atomic<int> initialised{0};
    std::atomic<int> stopping{0};
    std::atomic<bool> onAnotherThread{false};
    const std::thread::id main = std::this_thread::get_id();
    shell::EngineLife life(engine, listener, QString::fromStdString((dir / "engine").string()),
        QString::fromStdString((dir / "program").string()),
        {[&] {
             // Stored before the counter rises, so a test that sees the count of 1 also sees this
             // flag.
             onAnotherThread = std::this_thread::get_id() != main;
             initialised.fetch_add(1);
         },
            [&] { stopping.fetch_add(1); }});

    life.startInitialising();
    // The hook runs while the job is still going. Waiting for busy to end as well gives the job
    // time to write its leaving line, which is checked below.
    ASSERT_TRUE(testsupport::eventually([&] { return initialised.load() == 1 && !life.busy(); }));
    EXPECT_TRUE(onAnotherThread.load());
    EXPECT_EQ(listenerOf(engine), &listener);
    EXPECT_TRUE(log.contains("Leaving void ControlWindow::initializingQuillpad()"));

    // Both are requested without a wait in between; neither may be dropped, as the counts of 1 and
    // 2 show.
    life.startShuttingDown();
    life.startInitialising();
    life.detach(); // waits for both
    EXPECT_EQ(stopping.load(), 1);
    EXPECT_EQ(initialised.load(), 2);
    EXPECT_EQ(listenerOf(engine), nullptr);
    // Must still be callable after detach.
    life.shutdownNow();
}

} // namespace
