/*
 * Drives the listener's callbacks directly, with no engine, and checks what waitFor(), snapshot()
 * and takeImage() give back.
 */
#include <scanpage/ScanListener.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Reports = scanpage::ScanListener::Reports;

TEST(ScanListenerTest, WaitEndsWhenTheAwaitedReportArrivesFromAnEngineThread)
{
    scanpage::ScanListener listener;
    // The reports may come before or during the wait; both work, as waitFor() tests the condition
    // before it sleeps.
    std::thread engine([&] {
        listener.coreStateChanged(velmor::ECoreState_Connected);
        listener.coreStateChanged(velmor::ECoreState_EngineIdle);
    });
    const bool idle = listener.waitFor(
        [](const Reports& reports) { return reports.reached(velmor::ECoreState_EngineIdle); }, 5s);
    // Joined before the checks, since the thread uses the listener by reference.
    engine.join();
    EXPECT_TRUE(idle);
    EXPECT_EQ(listener.snapshot().states,
        (std::vector<velmor::ECoreState>{velmor::ECoreState_Connected, velmor::ECoreState_EngineIdle}));
}

TEST(ScanListenerTest, WaitGivesUpAtItsBoundAndKeepsRunningTheWakeWork)
{
    scanpage::ScanListener listener;
    int wakes = 0;
    const bool done = listener.waitFor(
        [](const Reports& reports) { return !reports.errors.empty(); }, 120ms, [&] { ++wakes; }, 10ms);
    EXPECT_FALSE(done);
    // Nothing is reported, so the wakes come from polling: up to about 12 in 120 ms. Asking for
    // just two tolerates a slow machine.
    EXPECT_GT(wakes, 1);
}

TEST(ScanListenerTest, KeepsItsOwnCopyOfTheScannedPage)
{
    scanpage::ScanListener listener;
    {
        std::vector<std::uint8_t> pixels(2 * 3 * 4, 7);
        const velmor::Image image(pixels.data(), 2, 3, 300, velmor::Rect{1, 2, 3, 4}, 1.5F);
        listener.scanReady(image);
        // Overwrites the source pixels: byte 23, the last of 2 x 3 x 4, still reads 7 only if the
        // listener's copy has its own.
        pixels.assign(pixels.size(), 0);
    }
    const std::optional<velmor::Image> page = listener.takeImage();
    ASSERT_TRUE(page);
    ASSERT_EQ(page->getSize(), 24U);
    EXPECT_EQ(page->getData()[23], 7);
    EXPECT_EQ(page->getSelection(), (velmor::Rect{1, 2, 3, 4}));
    EXPECT_FALSE(listener.takeImage());
}

} // namespace
