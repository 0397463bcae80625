/*
 * Takes one scan from initialisation to shutdown through the facade's access object, with a
 * scripted factory in place of real stages. The steps build on each other: images must have
 * arrived before the preview is drawn, and the lost connection must have ended the loop before its
 * error is read.
 */
#include "CoreFixture.h"
#include "TestDrawTarget.h"

#include <core/core/CoreFacadeAccess.h>

namespace {

using namespace coretest;

// The facade drives a scan through its access: reports arrive as plain
// codes and the preview is drawn with the blender frozen.
TEST(CoreFacadeAccess, drivesAScanAndDrawsThePreviewFrozen)
{
    auto factory = std::make_shared<ScriptedFactory>();
    factory->recorderManager = std::make_shared<FakeRecorderManager>(0, 0);
    factory->blender->m_pixelBox = rendering::BlenderAbstract::PixelBoundingBox{0, 0, 100, 100};
    auto core = std::make_shared<::Core::Core>(std::make_shared<core::Configuration>());
    ::Core::CoreFacadeAccess access(core);
    // The callback runs on engine threads, so the codes are written and read under this lock.
    std::mutex mutex;
    std::vector<int> codes;
    access.setScanStateCallback([&](int code) {
        std::lock_guard<std::mutex> lock(mutex);
        codes.push_back(code);
    });
    ASSERT_EQ(core->initialize(dummyHalFactory(), factory, ::Core::Core::EMode_Device), 0);

    ASSERT_EQ(access.start(false), 0);
    ASSERT_TRUE(factory->blender->waitForInserted(2));
    EXPECT_TRUE(access.isLoopRunning());
    {
        // The target lives only in this block, so the draw after it runs without a framebuffer.
        coretest::DrawTarget target;
        if (target.ready()) {
            access.drawPreview(640, 480, 0, true);
            EXPECT_EQ(factory->blender->m_passes, (std::vector<int>{0, 1}));
            EXPECT_EQ(factory->blender->m_frozenWhileDrawing, (std::vector<bool>{true, true}));
        }
    }
    access.drawPreview(640, 480, 0, true); // without a framebuffer: frozen and thawed, nothing drawn
    EXPECT_FALSE(factory->blender->isFrozen());

    access.setConnectionLost(true);
    EXPECT_TRUE(access.isConnectionLost());
    // The loop notices the lost connection by itself; stop() comes only later and still has to
    // return 0.
    ASSERT_TRUE(waitForLoopEnd(*core));
    int lastError = 0;
    EXPECT_FALSE(access.isLoopRunning(lastError));
    EXPECT_EQ(lastError, Codes::CORE_IMAGE_TIMEOUT);
    EXPECT_EQ(access.stop(), 0);
    access.clearConnectionLost();
    EXPECT_FALSE(access.isConnectionLost());
    EXPECT_EQ(access.shutdown(), 0);

    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_NE(
        std::find(codes.begin(), codes.end(), int(::Core::ScanState::EScanState_Scanning)), codes.end());
}

} // namespace
