#include "CoreFixture.h"

#include "TestDrawTarget.h"
#include <core/core/CoreViewProjection.h>

#include <render/gl/GlHeaders.h>
#include <render/gl/OpenglContext.h>
#include <testsupport/RecordingLog.h>

namespace {

using namespace coretest;
using Core::Core;
using Box = rendering::BlenderAbstract::PixelBoundingBox;

TEST(CoreViewProjection, aSmallScanIsCentredAndFillsTheView)
{
    const ::Core::ViewProjection view = ::Core::viewProjectionFor(Box{0, 0, 4002, 2001}, 800, 400, {}, 0, 0);
    EXPECT_FALSE(view.zoomOutLimited);
    EXPECT_EQ(view.centreX, 2000);
    EXPECT_EQ(view.centreY, 1000);
    // The wider side fills 90 % of the view; the aspect keeps pixels square.
    EXPECT_NEAR(view.scaleX, 1.8 / 4002, 1e-9);
    EXPECT_NEAR(view.scaleY / view.scaleX, 2.0, 1e-9);
}

TEST(CoreViewProjection, zoomLimitsHold)
{
    // A tiny box would be blown up: the zoom-in limit caps the scale.
    const ::Core::ViewProjection tiny = ::Core::viewProjectionFor(Box{0, 0, 10, 10}, 500, 500, {}, 0, 0);
    EXPECT_NEAR(tiny.scaleX, 0.001, 1e-12);
    EXPECT_NEAR(tiny.scaleY, 0.001, 1e-12);

    // A huge scan no longer fits: the centre follows the newest frame.
    rendering::BlenderAbstract::FrameOutline outline;
    outline.corners = {{30000, 0}, {30100, 0}, {30100, 100}, {30000, 100}};
    const ::Core::ViewProjection huge
        = ::Core::viewProjectionFor(Box{0, 0, 40000, 400}, 1000, 1000, outline, 0, 0);
    EXPECT_TRUE(huge.zoomOutLimited);
    EXPECT_NEAR(huge.scaleX, 0.000213324, 1e-12);
    EXPECT_GT(huge.centreX, 0);
    EXPECT_EQ(huge.centreY, 0);
}

TEST(CoreLiveSubsampling, theLargerOfMemoryAndResolution)
{
    // 1200 dpi camera for a 300 dpi bake: 4.
    const double pixelSize1200 = 2.54 / 100.0 / 1200.0;
    EXPECT_NEAR(
        ::Core::liveSubsamplingFactorFor(100, 100, 10, std::int64_t(1) << 40, pixelSize1200, 300), 4.0, 1e-4);
    // Plenty of memory and a coarse camera: the memory side's lowest, 2.
    EXPECT_NEAR(::Core::liveSubsamplingFactorFor(100, 100, 10, std::int64_t(1) << 40, 1e-3, 300), 2.0, 1e-6);
    // Too little memory for the scan: capped at 4.
    EXPECT_NEAR(::Core::liveSubsamplingFactorFor(1000, 1000, 2000, 1 << 20, 1e-3, 300), 4.0, 1e-6);
}

TEST_F(CoreTest, withoutAFramebufferTheFramesAreTakenInButNothingIsDrawn)
{
    factory->blender->m_pixelBox = Box{0, 0, 100, 100};
    ASSERT_EQ(initializeScripted(), 0);
    ASSERT_EQ(core.start(false), 0);
    // No context on this thread at all, then one without a surface.
    EXPECT_EQ(core.draw({640, 480, 0}, true), 0);
    {
        oal::OpenglContext surfaceless{false};
        if (surfaceless.create()) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            EXPECT_EQ(core.draw({640, 480, 0}, true), 0);
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            surfaceless.destroy();
        }
    }
    EXPECT_TRUE(factory->blender->m_passes.empty());
    EXPECT_GE(factory->blender->m_processed, 1);
    {
        coretest::DrawTarget target;
        if (target.ready()) {
            EXPECT_EQ(core.draw({640, 480, 0}, true), 0);
            EXPECT_EQ(factory->blender->m_passes, (std::vector<int>{0, 1}));
        }
    }
    EXPECT_EQ(core.stop(), 0);
}

TEST_F(CoreTest, drawWithoutFramesDrawsNothing)
{
    ASSERT_EQ(initializeScripted(), 0);
    testsupport::RecordingLog log;
    EXPECT_EQ(core.draw({640, 480, 0}, true), 0);
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Info, "./desk/core/Core", "No bounding box, not drawing"));
    EXPECT_TRUE(factory->blender->m_passes.empty());
}

// Three slow draws in a row end the scan; a fast one in between starts the
// count again.
TEST_F(CoreTest, slowDrawsEndTheScan)
{
    // Every reading of the clock costs what a draw is scripted to take.
    core.setClock(&clock);
    factory->blender->m_pixelBox = Box{0, 0, 100, 100};
    coretest::DrawTarget target;
    if (!target.ready())
        GTEST_SKIP() << "no OpenGL context to draw into on this machine";
    ASSERT_EQ(initializeScripted(), 0);
    ASSERT_EQ(core.start(false), 0);

    const Core::Viewport viewport{640, 480, 0};
    for (std::int64_t cost : {300, 300, 0, 300, 300}) {
        clock.stepEveryReading(std::chrono::milliseconds(cost));
        EXPECT_EQ(core.draw(viewport, true), 0);
        clock.stepEveryReading(std::chrono::milliseconds(0));
    }
    EXPECT_FALSE(reports.contains(::Core::ScanState::EScanState_Error));
    EXPECT_EQ(factory->blender->m_passes.size(), 10U);

    clock.stepEveryReading(std::chrono::milliseconds(300));
    EXPECT_EQ(core.draw(viewport, false), 0);
    clock.stepEveryReading(std::chrono::milliseconds(0));
    EXPECT_TRUE(reports.contains(::Core::ScanState::EScanState_Error));
    ASSERT_TRUE(waitForLoopEnd(core));
    int lastError = 0;
    core.isLoopRunning(&lastError);
    EXPECT_EQ(lastError, Codes::CORE_GENERIC_ERROR);
    EXPECT_EQ(core.stop(), 0);
}

TEST_F(CoreTest, settersWorkOnlyInStandby)
{
    testsupport::RecordingLog log;
    core.setResolution(300);
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Warning, "./desk/core/Core",
        "Could not set resolution because of wrong Core state: 0"));
    ASSERT_EQ(initializeScripted(), 0);
    core.setResolution(0);
    EXPECT_TRUE(
        log.has(BaseLogger::ELevel_Warning, "./desk/core/Core", "resolution must be greater than 0!"));
    core.setResolution(300);
    EXPECT_EQ(core.getResolution(), 300);
    EXPECT_EQ(factory->blender->m_resolution, 300);
    core.setLiveSubsamplingFactor(2.5f, 300);
    EXPECT_EQ(core.getLiveSubsamplingFactor(), 2.5f);
    // No frame to bake: nothing, and the angle stays.
    EXPECT_EQ(core.bake(), nullptr);
    EXPECT_EQ(core.getRotationAngle(), 0.0f);
}

} // namespace
