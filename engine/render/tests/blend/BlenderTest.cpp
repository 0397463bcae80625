/*
 * Drives the blender through its command queue and checks item poses, texture sharing, bounding
 * boxes and the baked and drawn pixels. Posted commands take effect when processCommands, draw or
 * unfreeze runs, so tests read the state only after one of these. The blender keeps items and
 * textures for the live image and passes the frames to a BakerQt for the final one, which is why
 * both counts are checked. A frame of 20 pixels of 0.0001 m covers 0.002 m, or 0.001 m to each
 * side of its centre; most expected numbers follow from that.
 */
#include "../gl/ShaderRenderTarget.h"
#include "BlendTestFrames.h"

#include "foundation/exceptions/InvalidSettingException.h"
#include "render/blend/BakerQt.h"
#include "render/blend/Blender.h"
#include "testsupport/RecordingLog.h"

#include <QMatrix4x4>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <set>
#include <thread>
#include <vector>

namespace {

using blendtest::Bgra;
using blendtest::frame;
using rendering::Blender;
using rendering::Command;
using Utilities::Types::Basic::pose2;

constexpr double kPixel = 0.0001; // 254 dpi
constexpr int kSize = 20;
constexpr double kPi = 3.141592653589793;

// The members run b, g, r, a, so red is the third value.
const Bgra kRed{0, 0, 255, 255};
const Bgra kGreen{0, 255, 0, 255};
const Bgra kBlue{255, 0, 0, 255};

// The pose is relative to the frame before it. The id goes into the command and into the image's
// own tag, which have to agree.
Command insert(std::int32_t id, const pose2& relative, Bgra colour = kRed, int size = kSize, int channels = 4)
{
    Command command;
    command.kind = Command::EType_InsertImage;
    command.id = id;
    command.image = frame(size, size, colour, kPixel, id, channels);
    command.pose = relative;
    return command;
}

Command batch(std::vector<Command::PoseUpdate> updates)
{
    return Command::poseUpdateBatch(boost::make_shared<Command::PoseUpdates>(std::move(updates)));
}

// Unlike the pose of insert, this one is absolute in the scan plane.
Command::PoseUpdate at(std::uint64_t id, double x, double y, double phi = 0.0)
{
    return Command::PoseUpdate{id, x, y, phi, 0};
}

class BlenderTest : public testsupport::GlTest {
protected:
    void TearDown() override
    {
        m_blender.reset(); // its textures go while the context is current
        testsupport::GlTest::TearDown();
    }

    // Frames of kSize pixels of kPixel; a large minimum translation makes
    // nearby frames replace one another, a small one keeps every frame.
    Blender& make(double minimumTranslation = 0.0, int maxReplace = 100, bool debugItems = false,
        bool highlighting = false, bool colours = true)
    {
        // A second call destroys the earlier blender, so a reference returned before it must no
        // longer be used.
        m_baker = std::make_shared<rendering::BakerQt>();
        // 0.0254 m / 254 is 0.0001 m, the size of kPixel, so one baked pixel matches one frame
        // pixel and bakedAt can index by kPixel.
        m_baker->setResolution(254);
        m_blender = std::make_unique<Blender>(m_baker, kSize, kSize, colours, maxReplace, kPixel, kPixel,
            minimumTranslation, 0.5, debugItems, highlighting);
        // Factor 1 keeps the live textures at full frame size, so drawn pixels can be compared one
        // to one.
        m_blender->setLiveSubsamplingFactor(1.0);
        return *m_blender;
    }

    std::vector<std::uint64_t> ids() const
    {
        std::vector<std::uint64_t> result;
        for (const Blender::Item& item : m_blender->items())
            result.push_back(item.id);
        return result;
    }

    // The reference points into the blender's own items, so fetch it again after commands have
    // been processed. An unknown id throws and thereby fails the test.
    const Blender::Item& item(std::uint64_t id) const
    {
        for (const Blender::Item& item : m_blender->items()) {
            if (item.id == id)
                return item;
        }
        throw std::runtime_error("no item");
    }

    // The colour at a point of the scan plane (metres) in the baked image.
    core::uchar4 bakedAt(const rendering::BakerBase::Image& image, double x, double y) const
    {
        // The box's minimum corner is pixel (0, 0) of the baked image. With minX at -0.001, x =
        // 0.004 falls on column 50, or 49 if the division lands just below, so callers pick points
        // well inside a colour. The box is read now and not at bake time: no frame may move
        // between the bake and this call, and at least one must be held.
        const auto box = m_blender->boundingBox();
        return *image.pixel(int((x - box->minX) / kPixel), int((y - box->minY) / kPixel));
    }

    std::shared_ptr<rendering::BakerQt> m_baker;
    std::unique_ptr<Blender> m_blender;
};

// The tolerance of 1e-9 m is a hundred-thousandth of a pixel, which leaves room for rounding in
// chained poses only. Angles are compared as they are, without wrapping at a full turn.
void expectPose(const pose2& actual, const pose2& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.phi, expected.phi, 1e-9);
}

TEST_F(BlenderTest, PostedFramesLandAtTheirPosesInTheBakedImage)
{
    Blender& blender = make();
    blender.addCommand(insert(1, pose2{}, kRed));
    blender.addCommand(insert(2, pose2{0.004, 0.0, 0.0}, kGreen));
    blender.addCommand(insert(3, pose2{0.0, 0.004, kPi / 2}, kBlue));
    EXPECT_EQ(blender.frameCount(), 0) << "commands wait for the OpenGL thread";
    blender.processCommands();
    ASSERT_EQ(blender.frameCount(), 3);

    // Frame 3 is placed relative to frame 2 and turned a quarter.
    expectPose(item(3).absPose, pose2{0.004, 0.004, kPi / 2});
    // The centres lie between 0 and 0.004 on both axes, and half a frame of 0.001 on each side
    // gives -0.001 to 0.005. The quarter turn does not change the extent of a square.
    const auto box = blender.boundingBox();
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->minX, -0.001, 1e-9);
    EXPECT_NEAR(box->minY, -0.001, 1e-9);
    EXPECT_NEAR(box->maxX, 0.005, 1e-9);
    EXPECT_NEAR(box->maxY, 0.005, 1e-9);
    const auto pixels = blender.pixelBoundingBox();
    ASSERT_TRUE(pixels);
    // Half a pixel is added before truncation: -10 + 0.5 becomes -9, and 50 + 0.5 becomes 50.
    EXPECT_EQ(pixels->minX, -9) << "-9.5 truncated toward zero";
    EXPECT_EQ(pixels->maxY, 50);
    // The box is 0.006 m wide and high, which is 60 pixels each way at 4 bytes a pixel.
    EXPECT_EQ(blender.estimatedBakeBytes(), 4 * 60 * 60);

    const auto image = blender.bake(unsigned(blender.estimatedBakeBytes()));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 60u);
    // In uchar4, x, y, z and w hold blue, green, red and alpha.
    EXPECT_EQ(bakedAt(*image, 0.0, 0.0).z, 255);
    EXPECT_EQ(bakedAt(*image, 0.004, 0.0).y, 255);
    EXPECT_EQ(bakedAt(*image, 0.004, 0.004).x, 255);
    // This corner lies inside the box, but no frame covers it, so it stays transparent.
    EXPECT_EQ(bakedAt(*image, 0.0, 0.004).w, 0);
    EXPECT_EQ(m_baker->frameCount(), 3);
}

TEST_F(BlenderTest, PoseBatchMovesFramesAndRechainsTheRest)
{
    Blender& blender = make();
    // Before the batch the frames stand at x = 0, 0.002, 0.004 and 0.006, all at y = 0.
    for (std::int32_t id = 1; id <= 4; ++id)
        blender.addCommand(insert(id, pose2{id == 1 ? 0.0 : 0.002, 0.0, 0.0}));
    blender.addCommand(batch({at(2, 0.002, 0.003)}));
    blender.processCommands();
    expectPose(item(1).absPose, pose2{0.0, 0.0, 0.0});
    expectPose(item(2).absPose, pose2{0.002, 0.003, 0.0});
    expectPose(item(3).absPose, pose2{0.004, 0.003, 0.0}); // later frames follow the moved one
    expectPose(item(4).absPose, pose2{0.006, 0.003, 0.0});
    // Frame 1 carries the mark although the batch names only frame 2. Frame 3, which moved only by
    // following, does not.
    EXPECT_TRUE(item(1).updated && item(2).updated);
    EXPECT_FALSE(item(3).updated);
    EXPECT_NEAR(blender.boundingBox()->maxY, 0.004, 1e-9);

    // Both batch kinds and the single update move frames the same way.
    Command alternative = batch({at(3, 0.0, -0.005)});
    // The same set of updates is sent under the other batch kind.
    alternative.kind = Command::EType_UpdatePosesAlt;
    blender.addCommand(alternative);
    Command single;
    single.kind = Command::EType_UpdatePose;
    single.id = 4;
    single.updatePose = pose2{0.01, 0.0, 0.0};
    blender.addCommand(single);
    blender.processCommands();
    // Moving frame 3 carries frame 4 along with it; the single update is processed later and then
    // sets frame 4 outright. Swapping the two commands would leave frame 4 hanging on frame 3's
    // new place.
    expectPose(item(3).absPose, pose2{0.0, -0.005, 0.0});
    expectPose(item(4).absPose, pose2{0.01, 0.0, 0.0});
    // Frame 3 at y = -0.005 now gives the lower bound and frame 4 at x = 0.01 the right one, each
    // with half a frame of 0.001 added outwards.
    EXPECT_NEAR(blender.boundingBox()->minY, -0.006, 1e-9);
    EXPECT_NEAR(blender.boundingBox()->maxX, 0.011, 1e-9);

    const auto image = blender.bake(0);
    ASSERT_TRUE(image);
    EXPECT_EQ(bakedAt(*image, 0.0, -0.005).w, 255) << "the bake follows the new poses";
    // Frame 3 stood here before. Frame 2 ends at x = 0.003, so nothing covers the point any more.
    EXPECT_EQ(bakedAt(*image, 0.004, 0.003).w, 0);
}

TEST_F(BlenderTest, UpdatesForFramesNotYetHeldWaitOrExpire)
{
    Blender& blender = make();
    blender.addCommand(insert(5, pose2{}));
    // Ids below the first item only wait.
    blender.addCommand(batch({at(2, 9.0, 9.0), at(3, 9.0, 9.0)}));
    blender.processCommands();
    EXPECT_EQ(blender.pendingPoses().size(), 2u);
    expectPose(item(5).absPose, pose2{});
    EXPECT_FALSE(item(5).updated);

    // The reset also drops the two waiting poses, so the next count starts from zero.
    blender.reset();
    blender.addCommand(batch({at(7, 0.001, 0.0), at(9, 0.003, 0.002)}));
    blender.processCommands();
    EXPECT_EQ(blender.pendingPoses().size(), 2u);
    EXPECT_TRUE(blender.currentFrameOutline().isEmpty()) << "no outline while updates wait";

    blender.addCommand(insert(7, pose2{}));
    blender.addCommand(insert(8, pose2{0.001, 0.0, 0.0}));
    blender.processCommands();
    // Frame 7 takes the pose that waited for it instead of its own, and frame 8 follows 0.001
    // further on. Id 9 has not arrived, so its update goes on waiting.
    expectPose(item(7).absPose, pose2{0.001, 0.0, 0.0});
    expectPose(item(8).absPose, pose2{0.002, 0.0, 0.0});
    EXPECT_EQ(blender.pendingPoses().count(9), 1u);

    // Frame 10 arrives without a frame 9 before it, so the update for 9 has nothing left to wait
    // for and its id moves to the expired ones.
    blender.addCommand(insert(10, pose2{0.001, 0.0, 0.0}));
    blender.processCommands();
    EXPECT_TRUE(blender.pendingPoses().empty());
    EXPECT_EQ(blender.expiredIds().count(9), 1u);
    // The batch mixes an expired id with a held one: the first is dropped and the second still
    // applied.
    blender.addCommand(batch({at(9, 5.0, 5.0), at(10, 0.004, 0.0)}));
    blender.processCommands();
    EXPECT_TRUE(blender.pendingPoses().empty()) << "updates for an expired id are ignored";
    expectPose(item(10).absPose, pose2{0.004, 0.0, 0.0});
    // No update waits any more, so the outline is back.
    EXPECT_FALSE(blender.currentFrameOutline().isEmpty());
}

TEST_F(BlenderTest, RollBackTakesFramesOutOfTheLiveAndFinalImage)
{
    Blender& blender = make();
    for (std::int32_t id = 1; id <= 5; ++id)
        blender.addCommand(insert(id, pose2{id == 1 ? 0.0 : 0.003, 0.0, 0.0}));
    // The inserts are still pending at this point, yet the roll back takes out frames 3 to 5,
    // because it is applied after them.
    blender.removeLastFrames(3);
    blender.processCommands();
    EXPECT_EQ(ids(), (std::vector<std::uint64_t>{1, 2}));
    // Rolled-back frames keep their entries, set to 0, so the list has one entry for each frame
    // ever inserted since the last reset.
    EXPECT_EQ(blender.frameFlags(), (std::vector<std::int32_t>{1, 1, 0, 0, 0}));
    EXPECT_EQ(blender.textureFrameCount(), 2);
    EXPECT_EQ(m_baker->frameCount(), 2);
    // Frame 2 is now the rightmost: 0.003 plus half a frame.
    EXPECT_NEAR(blender.boundingBox()->maxX, 0.004, 1e-9);
    EXPECT_TRUE(blender.replacement().rolledBack());

    // Nothing more to take: the zeroed entries count for nothing.
    blender.removeLastFrames(3);
    blender.removeLastFrames(0);
    blender.processCommands();
    EXPECT_EQ(ids(), (std::vector<std::uint64_t>{1, 2}));

    blender.addCommand(insert(6, pose2{0.003, 0.0, 0.0}));
    blender.processCommands();
    EXPECT_EQ(ids(), (std::vector<std::uint64_t>{1, 2, 6}));
    // Five old entries, three of them zeroed, plus one for frame 6.
    EXPECT_EQ(blender.frameFlags().size(), 6u);
}

TEST_F(BlenderTest, RollBackOverReplacedFramesRemovesThemToo)
{
    Blender& blender = make(1.0); // every small step replaces
    for (std::int32_t id = 1; id <= 4; ++id)
        blender.addCommand(insert(id, pose2{id == 1 ? 0.0 : 0.0001, 0.0, 0.0}));
    blender.processCommands();
    // 1 untested, 2 restarts the test, 3 and 4 replace in turn.
    EXPECT_EQ(blender.frameFlags(), (std::vector<std::int32_t>{1, 0, 0, 1}));
    // Frame 1 has a texture of its own, while 2, 3 and 4 share one that ends up with frame 4.
    EXPECT_EQ(blender.textureFrameCount(), 2);
    EXPECT_EQ(blender.frameCount(), 4);

    blender.removeLastFrames(2);
    blender.processCommands();
    EXPECT_EQ(ids(), (std::vector<std::uint64_t>{1, 2}));
    EXPECT_EQ(m_baker->frameCount(), 2);
    // The shared texture had passed on to frame 4 and goes with it. Frame 2 stays as an item
    // without a texture, though the baker still holds it.
    EXPECT_EQ(blender.textureFrameCount(), 1);
}

TEST_F(BlenderTest, RemovalByIdHangsTheFollowerOnThePredecessor)
{
    Blender& blender = make();
    blender.addCommand(insert(1, pose2{}));
    blender.addCommand(insert(2, pose2{0.002, 0.0, 0.0}));
    blender.addCommand(insert(3, pose2{0.002, 0.0, 0.0}));
    Command remove;
    remove.kind = Command::EType_Remove;
    remove.id = 2;
    blender.addCommand(remove);
    remove.id = 42; // unknown: nothing happens
    blender.addCommand(remove);
    blender.processCommands();
    EXPECT_EQ(ids(), (std::vector<std::uint64_t>{1, 3}));
    // Frame 3 takes over the step of the removed frame, 0.002 + 0.002, so its absolute place and
    // the right edge at 0.004 + 0.001 do not change.
    expectPose(item(3).relPose, pose2{0.004, 0.0, 0.0});
    EXPECT_EQ(blender.textureFrameCount(), 2);
    EXPECT_NEAR(blender.boundingBox()->maxX, 0.005, 1e-9);
}

TEST_F(BlenderTest, NearDuplicateFramesShareOneTexture)
{
    Blender& blender = make(0.001, 100);
    blender.addCommand(insert(1, pose2{}));
    blender.addCommand(insert(2, pose2{0.0002, 0.0, 0.0}));
    blender.addCommand(insert(3, pose2{0.0002, 0.0, 0.0}, kGreen));
    blender.processCommands();
    // Frame 2 first gets a texture of its own. Frame 3 lies only 0.0002 further on, under the
    // minimum of 0.001, so it takes the texture over and the flag moves with it.
    EXPECT_EQ(blender.frameFlags(), (std::vector<std::int32_t>{1, 0, 1}));
    EXPECT_FALSE(item(2).texture);
    EXPECT_TRUE(item(3).texture);
    EXPECT_EQ(blender.frameCount(), 3);
    EXPECT_EQ(blender.textureFrameCount(), 2);

    // The reversal gets its own texture however small the motion.
    blender.addCommand(insert(4, pose2{-0.0011, 0.0, 0.0}));
    blender.processCommands();
    EXPECT_EQ(blender.textureFrameCount(), 3);

    // Every replaced frame is still baked.
    EXPECT_EQ(m_baker->frameCount(), 4);
}

TEST_F(BlenderTest, DrawShowsTexturedItemsAtTheirPoses)
{
    Blender& blender = make(0.001);
    blender.addCommand(insert(1, pose2{}, kRed));
    blender.addCommand(insert(2, pose2{0.003, 0.0, 0.0}, kGreen));
    blender.addCommand(insert(3, pose2{0.0002, 0.0, 0.0}, kBlue)); // replaces the green frame

    // Live-image pixel (x, y) on target pixel (x + 20, y + 20).
    QMatrix4x4 projection;
    projection.ortho(-20.f, 60.f, -20.f, 60.f, -1.f, 1.f);
    gltest::RenderTarget target(80, 80);
    // No processCommands call comes first, because draw itself has to apply the three inserts.
    target.render([&] { blender.draw(0, projection); });
    EXPECT_EQ(blender.frameCount(), 3) << "draw applies pending commands";
    EXPECT_EQ(target.pixel(20, 20), (gltest::Rgba{255, 0, 0, 255}));
    // Frame 3 is centred on 0.0032 m, which is live pixel 32 and target pixel 52.
    EXPECT_EQ(target.pixel(52, 20), (gltest::Rgba{0, 0, 255, 255})) << "frame 3 in frame 2's texture";
    // The green frame would have covered this pixel too, so blue shows that its content was
    // replaced.
    EXPECT_EQ(target.pixel(48, 20), (gltest::Rgba{0, 0, 255, 255}));
    // Outside the frames the target keeps its background, white with alpha 0.
    EXPECT_EQ(target.pixel(70, 70), (gltest::Rgba{255, 255, 255, 0}));

    const auto outline = blender.currentFrameOutline();
    ASSERT_EQ(outline.corners.size(), 4u);
    // Frame 3's outer top-left corner (21.5, -10.5), rounded away from zero.
    EXPECT_EQ(outline.corners[0], cv::Point(22, -11));
    // The outline runs from 21.5 to 41.5 in x and from -10.5 to 9.5 in y, so 41.5 becomes 42 and
    // 9.5 becomes 10. The corners go along the left side first.
    EXPECT_EQ(outline.corners[1], cv::Point(22, 10));
    EXPECT_EQ(outline.corners[2], cv::Point(42, 10));
    EXPECT_EQ(outline.minX, 22);
    EXPECT_EQ(outline.maxY, 10);
}

TEST_F(BlenderTest, FrozenDrawShowsOnlyTheFramesFixedByFreeze)
{
    Blender& blender = make();
    for (std::int32_t id = 1; id <= 3; ++id)
        blender.addCommand(insert(id, pose2{id == 1 ? 0.0 : 0.002, 0.0, 0.0}, kGreen));
    blender.processCommands();
    blender.freeze();
    EXPECT_TRUE(blender.isFrozen());
    // The freeze fixes the number of frames that draw may show, here the three held ones.
    EXPECT_EQ(blender.freezeCount(), 3);
    for (std::int32_t id = 4; id <= 10; ++id)
        blender.addCommand(insert(id, pose2{0.002, 0.0, 0.0}, kGreen));
    blender.processCommands();
    EXPECT_EQ(blender.frameCount(), 3) << "no commands are applied while frozen";
    EXPECT_TRUE(blender.bake(0)) << "bake while frozen uses what is held";
    EXPECT_EQ(blender.frameCount(), 3);

    QMatrix4x4 projection;
    projection.ortho(-20.f, 140.f, -20.f, 140.f, -1.f, 1.f);
    gltest::RenderTarget target(160, 160);
    // Both draw passes run, so a late frame would show up whichever pass painted it.
    target.render([&] {
        blender.draw(0, projection);
        blender.draw(1, projection);
    });
    // Frame n is centred on live pixel 20 * (n - 1): frame 3 on 40 and frame 5 on 80, with 20
    // added for the margin of the target.
    EXPECT_EQ(target.pixel(20 + 40, 20), (gltest::Rgba{0, 255, 0, 255}));
    EXPECT_EQ(target.pixel(20 + 80, 20).a, 0) << "frame 5 arrived during the freeze";

    blender.unfreeze();
    EXPECT_FALSE(blender.isFrozen());
    // Unfreezing applies the seven queued inserts at once, with no processCommands call in
    // between: 3 + 7.
    EXPECT_EQ(blender.frameCount(), 10);
}

TEST_F(BlenderTest, LiveSubsamplingFactorShrinksTheTexturesOnly)
{
    Blender& blender = make();
    // The inner handler checks code and message and then throws again, so that EXPECT_THROW still
    // sees the exception and can check its type.
    EXPECT_THROW(
        try { blender.setLiveSubsamplingFactor(0.0); } catch (
            const Utilities::Exceptions::InvalidSettingException& e) {
            EXPECT_EQ(e.errorCode(), 6002);
            EXPECT_EQ(e.message(), "liveSubsamplingFactor factor out of bounds.");
            throw;
        },
        Utilities::Exceptions::InvalidSettingException);
    // Zero is refused with an exception, but a factor between 0 and 1 is accepted quietly and
    // leaves the value at 1, so textures are not enlarged.
    blender.setLiveSubsamplingFactor(0.5);
    EXPECT_EQ(blender.liveSubsamplingFactor(), 1.0);
    EXPECT_EQ(blender.liveFrameBytes(), kSize * kSize * 4);

    blender.setLiveSubsamplingFactor(2.0);
    EXPECT_EQ(blender.liveBufferSize(), cv::Size(10, 10));
    // 10 x 10 pixels of 4 bytes are 400 bytes, the same number as 20 x 20.
    EXPECT_EQ(blender.liveFrameBytes(), kSize * kSize);
    blender.addCommand(insert(1, pose2{}, kGreen));
    blender.processCommands();
    ASSERT_TRUE(item(1).texture);
    EXPECT_EQ(item(1).texture->dimensions().imageWidth, 10);

    QMatrix4x4 projection;
    projection.ortho(-20.f, 20.f, -20.f, 20.f, -1.f, 1.f);
    gltest::RenderTarget target(40, 40);
    target.render([&] { blender.draw(0, projection); });
    // Drawn at the full frame size (the alpha falls towards the borders).
    auto isGreen = [](const gltest::Rgba& c) { return c.r == 0 && c.g == 255 && c.b == 0 && c.a > 0; };
    // At full size the frame covers target pixels 10 to 30. Drawn at its texture size it would
    // cover only 15 to 25, and the two points near its corners would stay empty.
    EXPECT_TRUE(isGreen(target.pixel(11, 11))) << target.pixel(11, 11);
    EXPECT_TRUE(isGreen(target.pixel(28, 28))) << target.pixel(28, 28);
    EXPECT_EQ(target.pixel(20, 20), (gltest::Rgba{0, 255, 0, 255}));
    EXPECT_EQ(target.pixel(31, 31), (gltest::Rgba{255, 255, 255, 0}));

    struct Case {
        int width, height;
        double factor;
        cv::Size live;
    };
    // Sizes that do not divide evenly are cut down: 100 / 3 gives 33.
    for (const Case& c : {Case{640, 480, 2.0, {320, 240}}, Case{100, 100, 3.0, {33, 33}}}) {
        Blender sized(m_baker, c.width, c.height, true, 5, kPixel, kPixel, 0.0, 0.0, false, false);
        sized.setLiveSubsamplingFactor(c.factor);
        EXPECT_EQ(sized.liveBufferSize(), c.live) << c.width << " x " << c.height;
    }
}

TEST_F(BlenderTest, OddFramesKeepTheirPixelsOrAreRefused)
{
    testsupport::RecordingLog log;
    Blender& blender = make();
    Command three = insert(1, pose2{}, kBlue, kSize, 3);
    // Whole rows are copied before the insert, to show afterwards that the blender wrote nothing
    // into an image that has no alpha channel for the mask.
    const std::vector<std::uint8_t> before(
        three.image.image().data(), three.image.image().data() + three.image.image().bytesPerLine() * kSize);
    blender.addCommand(three);
    // A default command is an insert; this one has no image, so it is refused with a log line and
    // takes no place among the items.
    Command empty;
    empty.id = 2;
    blender.addCommand(empty);
    blender.processCommands();
    EXPECT_EQ(std::vector<std::uint8_t>(three.image.image().data(),
                  three.image.image().data() + three.image.image().bytesPerLine() * kSize),
        before);
    EXPECT_EQ(blender.frameCount(), 1);
    EXPECT_EQ(blender.textureFrameCount(), 1) << "a three-channel frame is pasted in colour";
    EXPECT_TRUE(log.contains("Frame 2 not inserted"));

    // A four-channel frame gets the border mask in its alpha channel.
    Command four = insert(3, pose2{0.003, 0, 0}, kBlue);
    blender.addCommand(four);
    blender.processCommands();
    // The mask shows up in the caller's own command, so the queued copy shares its pixel buffer.
    // Whoever posts a four-channel frame must expect its alpha to be overwritten.
    EXPECT_EQ(four.image.image().data()[3], 0) << "corner";
    // Row 10, column 10, fourth byte. The index takes rows of exactly 80 bytes with no padding.
    EXPECT_EQ(four.image.image().data()[(10 * kSize + 10) * 4 + 3], 255) << "centre";
}

TEST_F(BlenderTest, HighlightAndDebugInfoReachTheDebugItems)
{
    Blender& blender = make(0.0, 100, true, true);
    blender.addCommand(insert(1, pose2{}));
    blender.addCommand(insert(2, pose2{0.003, 0, 0}));
    blender.addCommand(
        Command::highlight(boost::make_shared<Command::HighlightIds>(Command::HighlightIds{2})));
    Command debug;
    debug.kind = Command::EType_DebugInfo;
    debug.id = 1;
    debug.debugPoseA = pose2{1, 2, 3};
    debug.debugPoseB = pose2{4, 5, 6};
    blender.addCommand(debug);
    blender.processCommands();
    ASSERT_TRUE(item(1).debugItem && item(2).debugItem);
    // The command carries the set of highlighted ids, and an item outside it stays plain.
    EXPECT_FALSE(item(1).debugItem->highlighted);
    EXPECT_TRUE(item(2).debugItem->highlighted);
    expectPose(item(1).debugItem->debugPoseB, pose2{4, 5, 6});
    // The scale from metres to pixels is 1 / 0.0001, or 10000.
    EXPECT_NEAR(item(1).debugItem->frameToPixel.a00, 1.0 / kPixel, 1e-6);
    gltest::RenderTarget target(20, 20);
    target.render([&] { blender.draw(1, QMatrix4x4()); }); // debug lines draw without fault

    // This replaces the blender, so the reference above is dead from here on and the rest goes
    // through m_blender.
    make(0.0, 100, true, false);
    m_blender->addCommand(insert(1, pose2{}));
    m_blender->addCommand(
        Command::highlight(boost::make_shared<Command::HighlightIds>(Command::HighlightIds{1})));
    m_blender->processCommands();
    EXPECT_FALSE(item(1).debugItem->highlighted) << "highlighting is off";
}

TEST_F(BlenderTest, ResetEmptiesEverythingAndEmptyBakeGivesNothing)
{
    Blender& blender = make();
    EXPECT_FALSE(blender.bake(1000));
    EXPECT_FALSE(blender.boundingBox());
    EXPECT_EQ(blender.estimatedBakeBytes(), 0);
    EXPECT_TRUE(blender.currentFrameOutline().isEmpty());

    blender.addCommand(insert(1, pose2{}));
    // No frame 9 is held, so this leaves a waiting pose for the reset to clear.
    blender.addCommand(batch({at(9, 0, 0)}));
    blender.processCommands();
    blender.addCommand(insert(2, pose2{}));
    // At this point the blender has a held frame, a waiting pose and an unprocessed insert, and
    // all three have to go.
    blender.reset();
    EXPECT_EQ(blender.frameCount(), 0);
    EXPECT_EQ(blender.textureFrameCount(), 0);
    EXPECT_TRUE(blender.pendingPoses().empty());
    EXPECT_TRUE(blender.frameFlags().empty());
    EXPECT_FALSE(blender.boundingBox());
    EXPECT_EQ(m_baker->frameCount(), 0);
    blender.processCommands();
    EXPECT_EQ(blender.frameCount(), 0) << "pending commands went with the reset";
}

TEST_F(BlenderTest, CommandsWithoutTheirPartsOrOfUnknownKindChangeNothing)
{
    Blender& blender = make(0.0, 100, true, true);
    blender.addCommand(insert(1, pose2{}));
    blender.processCommands();
    const pose2 before = item(1).absPose;
    for (int kind : {2, 3, 5, 7, 99, -1}) {
        Command command; // no batch, no highlight set
        command.kind = static_cast<Command::EType>(kind);
        // Frame 1 is held, so a command that acted on it by mistake would show in its pose or in
        // the frame count.
        command.id = 1;
        blender.addCommand(command);
    }
    // A batch that is present but empty must do as little as one that is absent.
    blender.addCommand(batch({}));
    blender.processCommands();
    EXPECT_EQ(blender.frameCount(), 1);
    expectPose(item(1).absPose, before);
    EXPECT_FALSE(item(1).debugItem->highlighted);
    EXPECT_TRUE(blender.pendingPoses().empty());
}

TEST_F(BlenderTest, GreyBlenderPastesLuminance)
{
    Blender& blender = make(0.0, 100, false, false, false);
    blender.addCommand(insert(1, pose2{}, Bgra{200, 200, 200, 255}));
    blender.processCommands();
    ASSERT_TRUE(item(1).texture);
    EXPECT_FALSE(item(1).texture->options().enableColors);
    // One byte a pixel, where a colour blender takes four.
    EXPECT_EQ(blender.liveFrameBytes(), kSize * kSize);
}

TEST_F(BlenderTest, CommandsFromSeveralThreadsWhileDrawingAreAppliedOnceEach)
{
    // Steps of 0.0001 stay under this minimum, so texture replacement is exercised under load as
    // well.
    Blender& blender = make(0.0005);
    constexpr int kProducers = 3;
    constexpr int kFramesEach = 60;
    // Counts the three producers and the thread that posts pose updates. The reader and the draw
    // loop run until it reaches zero.
    std::atomic<int> running{kProducers + 1};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            const Command base = insert(0, pose2{0.0001, 0.0, 0.0});
            for (int i = 0; i < kFramesEach; ++i) {
                Command command = base;
                // Each producer has its own range of ids, 1 to 60, 1001 to 1060 and 2001 to 2060,
                // so a repeated id can only come from a command applied twice.
                command.id = 1 + p * 1000 + i;
                command.image.setTagA(command.id);
                blender.addCommand(command);
            }
            --running;
        });
    }
    // These updates race with the inserts of frames 1 to 40, so they may arrive before or after
    // their frame.
    producers.emplace_back([&] {
        for (std::uint64_t id = 1; id <= 40; ++id)
            blender.pushCommand(batch({at(id, 0.0, 0.0)}));
        --running;
    });
    // The scan loop reads the statistics meanwhile.
    std::atomic<long> statistics{0};
    std::thread reader([&] {
        while (running > 0) {
            statistics += blender.frameCount() + blender.textureFrameCount() + blender.bakerFrameCount()
                + blender.bakerFrameBytes() + blender.liveFrameBytes() + blender.estimatedBakeBytes();
            if (blender.boundingBox())
                ++statistics;
        }
    });

    QMatrix4x4 projection;
    projection.ortho(-20.f, 20.f, -20.f, 20.f, -1.f, 1.f);
    gltest::RenderTarget target(40, 40);
    // Drawing stays on this thread, where the context is current. Each round freezes, draws both
    // passes on the same frames and unfreezes, which lets queued commands in.
    while (running > 0) {
        target.render([&] {
            blender.freeze();
            blender.draw(0, projection);
            blender.draw(1, projection);
            blender.unfreeze();
        });
    }
    // Commands may still be queued after the last round, so all threads are joined before the
    // final processCommands; only then are the totals fixed.
    for (std::thread& thread : producers)
        thread.join();
    reader.join();
    blender.processCommands();

    ASSERT_EQ(blender.frameCount(), kProducers * kFramesEach);
    std::set<std::uint64_t> seen;
    for (const Blender::Item& item : blender.items())
        seen.insert(item.id);
    // The count alone would miss one frame lost and another doubled; 180 different ids rule that
    // out.
    EXPECT_EQ(seen.size(), std::size_t(kProducers * kFramesEach)) << "no frame applied twice";
    EXPECT_EQ(m_baker->frameCount(), kProducers * kFramesEach);
    EXPECT_EQ(blender.frameFlags().size(), std::size_t(kProducers * kFramesEach));
}

} // namespace
