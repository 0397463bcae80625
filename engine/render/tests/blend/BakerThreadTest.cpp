/*
 * Checks that BakerThread hands its calls to the baker it wraps on a thread of its own, without
 * changing their order or losing frames. RecordingBaker stands in as the wrapped baker where the
 * order, the thread or the timing matters, and its gate can hold the worker at a frame. One test
 * wraps a real BakerQt instead and compares its page with one baked directly.
 */
#include "BlendTestFrames.h"

#include "render/blend/BakerQt.h"
#include "render/blend/BakerThread.h"
#include "testsupport/Eventually.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using blendtest::Bgra;
using blendtest::frame;
using rendering::BakerBase;
using rendering::BakerQt;
using rendering::BakerThread;
using rendering::BlenderAbstract;
using Utilities::Types::Basic::pose2;

// Metres per pixel; 0.0254 / 0.0001 = 254 dpi, the resolution set in the bake test, so frames are
// baked at their own scale.
constexpr double kPixel = 0.0001;

// Writes down what it is asked, in order, and on which thread frames are
// kept; holds every frame while it is closed.
class RecordingBaker : public BakerBase {
public:
    void addFrame(const Utilities::Types::Basic::ImageWithTransform& frame) override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The wait gives up the mutex while the gate is closed, so open, calls and frameCount can
        // still be used from the test's thread.
        m_open.wait(lock, [this] { return m_isOpen; });
        m_calls.push_back("add " + std::to_string(frame.tagA()));
        m_keptOn = std::this_thread::get_id();
    }
    void reset() override { record("reset"); }
    void removeLast(int count) override { record("removeLast " + std::to_string(count)); }
    std::shared_ptr<Image> bake(const Poses&, unsigned, const BlenderAbstract::BoundingBox&) override
    {
        record("bake");
        return nullptr;
    }
    int frameBytes() const override { return 0; }
    // Counts the frames ever added, from the call list; a recorded removeLast or reset does not
    // lower it.
    int frameCount() const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        int count = 0;
        for (const std::string& call : m_calls)
            count += call.rfind("add ", 0) == 0;
        return count;
    }
    void setResolution(int dpi) override { record("setResolution " + std::to_string(dpi)); }
    int resolution() const override { return 0; }
    void initialize(BlenderAbstract&) override { }
    bool isReady() const override { return true; }

    void open(bool isOpen)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_isOpen = isOpen;
        }
        // Notified after the lock is released, so the woken thread need not wait for this one to
        // let go of the mutex.
        m_open.notify_all();
    }
    std::vector<std::string> calls() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }
    std::thread::id keptOn() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_keptOn;
    }

private:
    void record(const std::string& call)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(call);
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_open;
    bool m_isOpen = true;
    std::vector<std::string> m_calls;
    // Until a frame is kept this equals a default id, which stands for no thread.
    std::thread::id m_keptOn;
};

TEST(BakerThread, FramesAreKeptOnItsOwnThreadWhileTheCallerGoesOn)
{
    auto recording = std::make_shared<RecordingBaker>();
    BakerThread baker(recording);
    // Closed before the first frame is queued; otherwise the worker could keep it before the
    // counts below are compared.
    recording->open(false);
    // The baker is held at the first frame; the caller is not.
    baker.addFrame(frame(4, 4, Bgra{1, 2, 3, 255}, kPixel, 1));
    baker.addFrame(frame(4, 4, Bgra{1, 2, 3, 255}, kPixel, 2));
    EXPECT_EQ(baker.frameCount(), 2) << "queued frames count as kept";
    // Stays 0 however the threads are scheduled, as no add is recorded until the gate opens.
    EXPECT_EQ(recording->frameCount(), 0);
    recording->open(true);
    // The worker catches up in its own time, so the count is polled rather than read once.
    ASSERT_TRUE(testsupport::eventually([&] { return recording->frameCount() == 2; }));
    EXPECT_EQ(baker.frameCount(), 2);
    EXPECT_NE(recording->keptOn(), std::this_thread::get_id());
    // Rules out the default id, which would also differ from the caller's and let the check above
    // pass with no frame kept.
    EXPECT_NE(recording->keptOn(), std::thread::id());
}

TEST(BakerThread, OperationsTakeEffectInTheOrderTheyWereCalled)
{
    auto recording = std::make_shared<RecordingBaker>();
    BakerThread baker(recording);
    for (int id = 1; id <= 6; ++id)
        baker.addFrame(frame(4, 4, Bgra{1, 2, 3, 255}, kPixel, id));
    baker.removeLast(2);
    baker.addFrame(frame(4, 4, Bgra{1, 2, 3, 255}, kPixel, 7));
    baker.setResolution(300);
    baker.addFrame(frame(4, 4, Bgra{1, 2, 3, 255}, kPixel, 8));
    baker.bake({}, 0, BlenderAbstract::BoundingBox{0, 0, 1, 1});
    baker.addFrame(frame(4, 4, Bgra{1, 2, 3, 255}, kPixel, 9));
    baker.reset();
    const std::vector<std::string> expected{"add 1", "add 2", "add 3", "add 4", "add 5", "add 6",
        "removeLast 2", "add 7", "setResolution 300", "add 8", "bake", "add 9", "reset"};
    // Compared without polling, so reset must have reached the recording baker by the time it
    // returns, with everything queued before it.
    EXPECT_EQ(recording->calls(), expected);
}

TEST(BakerThread, BakeRightAfterTheLastFrameHasEveryFrame)
{
    // The page baked at once after the frames came in holds all of them, as
    // the baker painting on the caller's thread would.
    auto threaded = std::make_shared<BakerThread>(std::make_shared<BakerQt>());
    BakerQt direct;
    std::map<std::int32_t, pose2> poses;
    // Both bakers get the same frames through the shared base; the second pass writes the same
    // poses again.
    for (BakerBase* baker : {static_cast<BakerBase*>(threaded.get()), static_cast<BakerBase*>(&direct)}) {
        baker->setResolution(254);
        for (int id = 1; id <= 12; ++id) {
            // The largest shade is 20 * 12 = 240, so it fits a byte and each frame has its own
            // value.
            const std::uint8_t shade = std::uint8_t(20 * id);
            baker->addFrame(frame(10, 10, Bgra{shade, 0, 0, 255}, kPixel, id));
            poses[id] = pose2{0.001 * id, 0.0, 0.0};
        }
    }
    // Frames are 1 mm wide and 1 mm apart, so they sit edge to edge from 0.5 mm to 12.5 mm, a page
    // of 120 by 10 pixels.
    const BlenderAbstract::BoundingBox box{0.0005, -0.0005, 0.0125, 0.0005};
    // No wait comes before this bake; a frame still in the queue would leave a gap in the page.
    const auto fromThread = threaded->bake(poses, 0, box);
    const auto fromCaller = direct.bake(poses, 0, box);
    ASSERT_TRUE(fromThread && fromCaller);
    EXPECT_EQ(threaded->frameCount(), 12);
    ASSERT_EQ(fromThread->width(), fromCaller->width());
    ASSERT_EQ(fromThread->height(), fromCaller->height());
    // Only the first channel is compared, as it alone carries the shade that tells the frames
    // apart.
    for (std::uint32_t y = 0; y < fromCaller->height(); ++y)
        for (std::uint32_t x = 0; x < fromCaller->width(); ++x)
            ASSERT_EQ(fromThread->pixel(int(x), int(y))->x, fromCaller->pixel(int(x), int(y))->x)
                << x << ", " << y;
}

TEST(BakerThread, QueuedFramesAreKeptBeforeItGoes)
{
    auto recording = std::make_shared<RecordingBaker>();
    {
        BakerThread baker(recording);
        for (int id = 1; id <= 3; ++id)
            baker.addFrame(frame(4, 4, Bgra{1, 2, 3, 255}, kPixel, id));
    }
    // Read once the BakerThread is destroyed, without polling: its destructor must finish the
    // queue first. The test's own shared pointer keeps the recording alive.
    EXPECT_EQ(recording->frameCount(), 3);
}

} // namespace
