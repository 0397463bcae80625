/*
 * These tests drive BlenderQt through its command queue and inspect the graphics items it leaves
 * in a scene. addCommand only queues; processCommands applies the queue on the scene's thread, and
 * bake applies what is waiting as well. Poses are given in metres and inserts are relative to the
 * frame before, while item positions come out in live pixels, so a 10 mm step is 10 pixels at full
 * resolution. The baker keeps its own count of frames, which may differ from the items shown.
 */
#include "QtBlendTestFrames.h"

#include "config/ConfigCore.h"
#include "config/ConfigManager.h"
#include "render/blend/BlenderFactory.h"
#include "render/blend/BlenderQtBuilder.h"
#include "scans/blend/BlenderQt.h"
#include "scans/blend/CustomItemGroup.h"
#include "scans/blend/CustomPixmapItem.h"
#include "scans/blend/GlowItem.h"
#include "scans/blend/RegisterBlenderQt.h"
#include "testsupport/Eventually.h"
#include "testsupport/RecordingLog.h"

#include <QGraphicsScene>

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

using namespace qtblendtest;
using rendering::BlenderQt;
using rendering::Command;

namespace {

// The log category under which the tests look for the blender's messages.
constexpr const char* kTag = "./rendering/blending/Core.BlenderQt";

// The setting lives in the ConfigManager singleton, so it reaches beyond the test that makes it.
// The fixture writes it before any blender is built.
void setMaxConsecutiveReplace(int count)
{
    Utilities::ConfigManager::instance()->getConfigCore()->set(
        Utilities::ConfigCore::keys().maximalBlenderConsecutiveDiscard, count, true);
}

class BlenderQtTest : public ::testing::Test {
protected:
    // Every frame gets its own item unless a test allows replacement.
    explicit BlenderQtTest(int maxConsecutiveReplace = 0) { setMaxConsecutiveReplace(maxConsecutiveReplace); }
    // Puts 30 in place again, so the 0 used by most tests here does not carry over to later tests
    // in the process.
    ~BlenderQtTest() override { setMaxConsecutiveReplace(30); }

    std::unique_ptr<BlenderQt> makeBlender(bool extended = false, bool highlighting = false)
    {
        // Items appear only once the extension has a scene; without one, frames go to the baker
        // alone.
        auto blender = std::make_unique<BlenderQt>(extended, highlighting);
        blender->extension()->setScene(&m_scene);
        return blender;
    }

    // Frames 1..count, each 10 mm to the right of the one before.
    void insertRow(BlenderQt& blender, int first, int last)
    {
        // Only the very first frame gets an empty pose. A row added to a blender that already has
        // frames starts one step after the newest of them.
        for (int id = first; id <= last; ++id)
            blender.addCommand(insert(frame(id), id == first && blender.frameCount() == 0 ? pose2{} : kStep));
        blender.processCommands();
    }

    std::vector<int> indices(const BlenderQt& blender) const
    {
        std::vector<int> result;
        for (const auto& entry : blender.items())
            result.push_back(entry.first);
        return result;
    }

    static QPointF at(const BlenderQt& blender, int index) { return blender.items().at(index)->pos(); }

    const pose2 kStep{0.01, 0.0, 0.0};
    QGraphicsScene m_scene;
};

// Allows up to 30 replacements in a row, so near-duplicate frames can take the place of the newest
// item.
class BlenderQtReplacing : public BlenderQtTest {
protected:
    BlenderQtReplacing()
        : BlenderQtTest(30)
    {
    }
};

} // namespace

TEST_F(BlenderQtTest, FramesBecomeItemsAtTheirPoses)
{
    auto blender = makeBlender();
    blender->addCommand(insert(frame(1), {0.5, 0.5, 0.3}));
    blender->addCommand(insert(frame(2), kStep));
    blender->addCommand(insert(frame(3), {0.0, 0.01, M_PI / 2}));
    EXPECT_EQ(blender->frameCount(), 0) << "commands wait for the scene thread";
    blender->processCommands();

    ASSERT_EQ(indices(*blender), (std::vector<int>{1, 2, 3}));
    // The first frame sits at the group origin whatever its pose.
    EXPECT_EQ(at(*blender, 1), QPointF(0, 0));
    EXPECT_EQ(blender->items().at(1)->rotation(), 0.0);
    // 1 mm pixels: 10 mm is 10 live pixels.
    EXPECT_NEAR(at(*blender, 2).x(), 10.0, 1e-9);
    // Frame 3 steps 10 mm in y from frame 2, which is not turned, so it lands at (10, 10); its own
    // quarter turn does not move its origin.
    EXPECT_NEAR(at(*blender, 3).x(), 10.0, 1e-9);
    EXPECT_NEAR(at(*blender, 3).y(), 10.0, 1e-9);
    EXPECT_NEAR(blender->items().at(3)->rotation(), 90.0, 1e-9);
    EXPECT_EQ(blender->items().at(3)->zValue(), 3.0);
    EXPECT_EQ(blender->group()->scene(), &m_scene);
    EXPECT_EQ(blender->bakerFrameCount(), 3);
    EXPECT_EQ(blender->liveFrameBytes(), 40 * 30 * 4);
    EXPECT_EQ(blender->textureFrameCount(), 0) << "painter type 2";
    EXPECT_EQ(blender->memoryFrameCount(), 3);

    // Frames turn about their own origin (here their centre), as in the
    // final image: frame 3 stands upright, 30 mm wide and 40 mm high.
    const auto box = blender->boundingBox();
    ASSERT_TRUE(box);
    // In millimetres, frame 1 spans -20 to 20 by -15 to 15 and frame 2 reaches x = 30. Frame 3,
    // centred at (10, 10) and upright, covers -5 to 25 by -10 to 30 and so sets the largest y.
    EXPECT_NEAR(box->minX, -0.020, 1e-9);
    EXPECT_NEAR(box->maxX, 0.030, 1e-9);
    EXPECT_NEAR(box->minY, -0.015, 1e-9);
    EXPECT_NEAR(box->maxY, 0.030, 1e-9);
    const auto pixels = blender->pixelBoundingBox();
    ASSERT_TRUE(pixels);
    // The pixel box names the last pixel inside it, so an edge at 30 mm gives 29.
    EXPECT_EQ(pixels->minX, -20);
    EXPECT_EQ(pixels->maxX, 29);
    EXPECT_EQ(pixels->maxY, 29);
}

TEST_F(BlenderQtTest, ThreeChannelFramesAreShownToo)
{
    auto blender = makeBlender();
    blender->addCommand(insert(frame(1, 8, 6, {255, 0, 0, 255}, 3), {}));
    blender->processCommands();
    ASSERT_EQ(blender->frameCount(), 1);
    const QImage shown = blender->items().at(1)->pixmap().toImage();
    EXPECT_EQ(shown.pixelColor(3, 3), QColor(Qt::blue)) << "frames are stored blue first";
}

// The command carries the same target in both its batch list and its single pose, so a kind that
// acted on either would move frame 2 from y = 0 to 20. EType_UpdatePose leaves it where it was.
TEST_F(BlenderQtTest, OnlyTheBatchKindsMoveItems)
{
    struct Case {
        Command::EType kind;
        bool moves;
    };
    for (const Case& c : {Case{Command::EType_UpdatePoses, true}, Case{Command::EType_UpdatePosesAlt, true},
             Case{Command::EType_UpdatePose, false}}) {
        auto blender = makeBlender();
        insertRow(*blender, 1, 3);
        Command command = poses({{2, 0.0, 0.02, 0.0, 0}}, c.kind);
        command.updatePose = {0.0, 0.02, 0.0};
        command.id = 2;
        blender->addCommand(command);
        blender->processCommands();
        EXPECT_EQ(std::abs(at(*blender, 2).y() - 20.0) < 1e-9, c.moves) << int(c.kind);
    }
}

// Updates carry absolute poses. Frame 4 moves to (30, 5), and frames 5 and 6 keep their 10 mm
// steps from it, reaching (40, 5) and (50, 5); frame 3, before the update, stays put.
TEST_F(BlenderQtTest, SingleUpdateRechainsTheFramesAfterIt)
{
    auto blender = makeBlender();
    insertRow(*blender, 1, 6);
    blender->addCommand(poses({{4, 0.03, 0.005, 0.0, 0}}));
    blender->processCommands();
    EXPECT_NEAR(at(*blender, 3).x(), 20.0, 1e-9);
    EXPECT_NEAR(at(*blender, 4).y(), 5.0, 1e-9);
    EXPECT_NEAR(at(*blender, 5).y(), 5.0, 1e-9);
    EXPECT_NEAR(at(*blender, 6).x(), 50.0, 1e-9);
    EXPECT_NEAR(at(*blender, 6).y(), 5.0, 1e-9);
}

// An update for a frame that has not arrived is kept under its id. While it waits, frames 5 and 6
// are not chained to the moved frame 4.
TEST_F(BlenderQtTest, UpdatesForLaterFramesWaitForThem)
{
    auto blender = makeBlender();
    insertRow(*blender, 1, 6);
    blender->addCommand(poses({{4, 0.03, 0.005, 0.0, 0}, {9, 0.2, 0.1, 0.0, 0}}));
    blender->processCommands();
    EXPECT_NEAR(at(*blender, 4).y(), 5.0, 1e-9);
    EXPECT_NEAR(at(*blender, 5).y(), 0.0, 1e-9) << "an update was still pending while 5 was walked";
    EXPECT_NEAR(at(*blender, 6).y(), 0.0, 1e-9);
    ASSERT_EQ(blender->pendingPoses().count(9), 1u);

    blender->addCommand(insert(frame(9), kStep));
    blender->processCommands();
    EXPECT_TRUE(blender->pendingPoses().empty());
    // The stored pose wins over the insert's own step, which would have put frame 9 at x = 60.
    EXPECT_NEAR(at(*blender, 9).x(), 200.0, 1e-9);
    EXPECT_NEAR(at(*blender, 9).y(), 100.0, 1e-9);
}

// Frame flags keep one entry per inserted frame: removed frames turn false but keep their place,
// so frame 6 becomes the sixth entry although only two items were left.
TEST_F(BlenderQtTest, RollBackRemovesTheNewestFrames)
{
    auto blender = makeBlender();
    insertRow(*blender, 1, 5);
    blender->removeLastFrames(3);
    blender->processCommands();
    EXPECT_EQ(indices(*blender), (std::vector<int>{1, 2}));
    EXPECT_EQ(blender->frameFlags(), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(blender->bakerFrameCount(), 2);

    blender->addCommand(insert(frame(6), kStep));
    blender->processCommands();
    EXPECT_EQ(indices(*blender), (std::vector<int>{1, 2, 6}));
    EXPECT_EQ(blender->frameFlags().size(), 6u);
    // Frame 2 stands at 10, and the new step adds 10.
    EXPECT_NEAR(at(*blender, 6).x(), 20.0, 1e-9) << "chained to the frame that is newest now";

    // Zero removes nothing, and a count beyond the number of frames stops short of the first one.
    blender->removeLastFrames(0);
    blender->removeLastFrames(1000);
    blender->processCommands();
    EXPECT_EQ(indices(*blender), (std::vector<int>{1})) << "the first frame is never rolled back";
    EXPECT_EQ(blender->bakerFrameCount(), 1) << "the baker keeps the first frame too";
}

// Ids 1 and 17 have no effect: the first frame is protected and 17 was never inserted. Only 3 and
// 4 go.
TEST_F(BlenderQtTest, RemovalByIdKeepsTheFirstFrame)
{
    auto blender = makeBlender();
    insertRow(*blender, 1, 4);
    testsupport::RecordingLog log;
    for (int id : {1, 3, 4, 17}) {
        Command command;
        command.kind = Command::EType_Remove;
        command.id = id;
        blender->addCommand(command);
    }
    blender->processCommands();
    EXPECT_EQ(indices(*blender), (std::vector<int>{1, 2}));
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Info, kTag, "Deleting item with index 4"));
    EXPECT_EQ(blender->bakerFrameCount(), 4) << "removal by id leaves the baker alone";

    const auto outline = blender->currentFrameOutline();
    ASSERT_EQ(outline.corners.size(), 4u);
    // Frame 2 is centred at x = 10 and measures 40 by 30, so it spans -10 to 30 and -15 to 15.
    EXPECT_EQ(outline.corners[0], cv::Point(-10, -15)) << "frame 2 is the newest now";
    EXPECT_EQ(outline.corners[1], cv::Point(-10, 15));
    EXPECT_EQ(outline.corners[2], cv::Point(30, 15));
    EXPECT_EQ(outline.maxX, 30);
}

// Frame 3 lies only 0.5 mm from frame 2 and takes its place, in the items and in the baker. Its
// relative pose becomes 10 + 0.5 = 10.5 mm, now measured from frame 1, so a later re-chaining does
// not make it jump. Roll-back counts inserted frames: the last two are 3 and the already replaced
// 2, so one item disappears.
TEST_F(BlenderQtReplacing, NearDuplicateReplacesTheNewestItem)
{
    auto blender = makeBlender();
    blender->addCommand(insert(frame(1), {}));
    blender->addCommand(insert(frame(2), kStep));
    blender->addCommand(insert(frame(3), {0.0005, 0.0, 0.0}));
    blender->processCommands();
    EXPECT_EQ(indices(*blender), (std::vector<int>{1, 3}));
    EXPECT_EQ(blender->frameFlags(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(blender->bakerFrameCount(), 2);
    EXPECT_NEAR(blender->items().at(3)->relPose().x, 0.0105, 1e-12) << "keeps the replaced item's step";

    // Re-chaining after an update puts it where it was shown.
    blender->addCommand(poses({}));
    blender->processCommands();
    EXPECT_NEAR(at(*blender, 3).x(), 10.5, 1e-9);

    // Roll back two frames of which one was replaced: one item goes.
    blender->removeLastFrames(2);
    blender->processCommands();
    EXPECT_EQ(indices(*blender), (std::vector<int>{1}));
    EXPECT_EQ(blender->bakerFrameCount(), 1);

    // After a roll-back the next frame is kept.
    blender->addCommand(insert(frame(4), {0.0001, 0.0, 0.0}));
    blender->addCommand(insert(frame(5), {0.0001, 0.0, 0.0}));
    blender->processCommands();
    EXPECT_EQ(indices(*blender), (std::vector<int>{1, 5})) << "frame 4 is kept, then replaced by 5";
    EXPECT_EQ(blender->frameFlags().back(), true);
}

// The second command replaces the first set rather than adding to it, which is why frame 3 ends up
// unlit. With highlighting off, neither command lights an item.
TEST_F(BlenderQtTest, HighlightsOnlyWhenSwitchedOn)
{
    for (bool on : {false, true}) {
        auto blender = makeBlender(true, on);
        insertRow(*blender, 1, 3);
        blender->addCommand(
            Command::highlight(boost::make_shared<Command::HighlightIds>(Command::HighlightIds{2, 3})));
        blender->addCommand(
            Command::highlight(boost::make_shared<Command::HighlightIds>(Command::HighlightIds{1, 2})));
        blender->processCommands();
        EXPECT_EQ(blender->items().at(1)->isHighlighted(), on);
        EXPECT_EQ(blender->items().at(2)->isHighlighted(), on);
        EXPECT_FALSE(blender->items().at(3)->isHighlighted());
        EXPECT_EQ(blender->textureFrameCount(), 3) << "painter type 3";
    }
}

// Frame 2 exists, so the refusal comes from the kind of command and not from an unknown id.
TEST_F(BlenderQtTest, DebugInfoIsRefused)
{
    auto blender = makeBlender();
    insertRow(*blender, 1, 2);
    testsupport::RecordingLog log;
    Command command;
    command.kind = Command::EType_DebugInfo;
    command.id = 2;
    blender->addCommand(command);
    blender->processCommands();
    EXPECT_TRUE(
        log.has(BaseLogger::ELevel_Error, kTag, "Debug items not supported yet for BlenderQt. Ignoring"));
    EXPECT_EQ(blender->frameCount(), 2);
    EXPECT_FALSE(blender->debugItemsEnabled());
}

// The factor is set before any frame arrives. At 2, a 40 by 30 frame becomes a 20 by 15 pixmap and
// a 10 mm step becomes 5 live pixels, while the pixel box still counts full frame pixels: -20 to
// 29 across and up to 14 down.
TEST_F(BlenderQtTest, SubsamplingShrinksPixmapsButNotThePixelBox)
{
    auto blender = makeBlender();
    blender->setLiveSubsamplingFactor(2.0);
    insertRow(*blender, 1, 2);
    EXPECT_EQ(blender->items().at(1)->pixmap().size(), QSize(20, 15));
    EXPECT_NEAR(at(*blender, 2).x(), 5.0, 1e-9);
    const auto pixels = blender->pixelBoundingBox();
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->minX, -20);
    EXPECT_EQ(pixels->maxX, 29);
    EXPECT_EQ(pixels->maxY, 14);
    EXPECT_NEAR(blender->boundingBox()->maxX, 0.03, 1e-9);
}

TEST_F(BlenderQtTest, PixmapPixelsLieWhereTheirFramePutsThem)
{
    // A frame's transform maps a pixel's index to its centre; a pixmap pixel
    // (u, v) shrunk by f covers frame indices from (u f - 1/2) to
    // ((u + 1) f - 1/2). Checked at the corners of every frame, turned too.
    for (const float subsampling : {1.0F, 2.0F}) {
        auto blender = makeBlender();
        blender->setLiveSubsamplingFactor(subsampling);
        blender->addCommand(insert(frame(1), {0.0, 0.0, 0.0}));
        blender->addCommand(insert(frame(2), kStep));
        blender->addCommand(insert(frame(3), {0.0, 0.01, M_PI / 2}));
        blender->addCommand(insert(frame(4), {0.004, -0.002, -0.3}));
        blender->processCommands();
        // This frame is never inserted; it only lends its pixel-to-metre transform, which the
        // inserted frames of the same default size share.
        const ImageWithTransform shape = frame(0);
        const affine2& t = shape.transform();
        for (const auto& [index, item] : blender->items()) {
            const QSize size = item->pixmap().size();
            const pose2 pose = item->absPose();
            for (const QPoint u : {QPoint(0, 0), QPoint(size.width() - 1, 0), QPoint(0, size.height() - 1),
                     QPoint(size.width() - 1, size.height() - 1)}) {
                // Half a pixel is added to reach the pixel's centre, and the bounding rectangle's
                // corner brings in the offset at which the item draws its pixmap.
                const QPointF shown
                    = item->mapToParent(item->boundingRect().topLeft() + QPointF(u) + QPointF(0.5, 0.5));
                // At a factor of 2, pixmap column 0 maps to index 0.5, midway between the frame
                // pixels 0 and 1 that it covers.
                const double i = (u.x() + 0.5) * subsampling - 0.5;
                const double j = (u.y() + 0.5) * subsampling - 0.5;
                const double fx = t.a00 * i + t.a01 * j + t.tx;
                const double fy = t.a10 * i + t.a11 * j + t.ty;
                // The frame point is turned by the item's absolute pose and then shifted, all in
                // metres; dividing by pixel size and subsampling gives live pixels.
                const double px = std::cos(pose.phi) * fx - std::sin(pose.phi) * fy + pose.x;
                const double py = std::sin(pose.phi) * fx + std::cos(pose.phi) * fy + pose.y;
                EXPECT_NEAR(shown.x(), px / kPixelSize / subsampling, 1e-6)
                    << index << " at " << u.x() << ", " << u.y();
                EXPECT_NEAR(shown.y(), py / kPixelSize / subsampling, 1e-6)
                    << index << " at " << u.x() << ", " << u.y();
            }
        }
    }
}

// The glow pixmap is 80 pixels larger than the frame in both directions. Frame 3 is centred at x =
// 20, so its left edge is at 0 and its top at -15.
TEST_F(BlenderQtTest, GlowFramesTheNewestItem)
{
    auto blender = makeBlender();
    insertRow(*blender, 1, 3);
    rendering::qt::GlowItem* glow = blender->glow();
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->scene(), &m_scene);
    EXPECT_EQ(glow->level(), 0);
    EXPECT_EQ(glow->pixmap().size(), QSize(40 + 80, 30 + 80));
    EXPECT_EQ(glow->pos(), QPointF(0, -15)) << "at the newest frame's top-left corner";
    EXPECT_EQ(glow->zValue(), 3.0);

    blender->setGlowValue(0.8);
    EXPECT_EQ(glow->level(), 1);
    blender->setGlowVisible(false);
    EXPECT_FALSE(glow->isVisible());

    blender->setViewTransform(100.0f, 50.0f, 10.0f, 0.0f, 2.0f);
    // The scene offset is scaled before it is added: 100 + 2 * 10 = 120, and 50 + 2 * 0 = 50.
    EXPECT_EQ(blender->group()->pos(), QPointF(120, 50));
    EXPECT_DOUBLE_EQ(blender->group()->scale(), 2.0);
    EXPECT_EQ(glow->pos(), QPointF(120, 50 - 2 * 15)) << "the glow follows the group into the view";
    EXPECT_DOUBLE_EQ(glow->scale(), 2.0);
}

// The two frames lie side by side, 40 mm apart, so the bake is 80 pixels wide and each colour
// fills one half. No processCommands call comes before the bake, so it has to apply the queue
// itself.
TEST_F(BlenderQtTest, BakePaintsTheFramesIntoOneImage)
{
    auto blender = makeBlender();
    blender->setResolution(0); // the camera's own resolution: one baked pixel per frame pixel
    blender->addCommand(insert(frame(1, 40, 30, {0, 0, 255, 255}), {}));
    blender->addCommand(insert(frame(2, 40, 30, {255, 0, 0, 255}), {0.04, 0.0, 0.0}));
    const auto image = blender->bake(0);
    ASSERT_TRUE(image) << "bake applies what is still queued";
    // About one baked pixel per frame pixel (the native resolution is a whole dpi).
    EXPECT_NEAR(image->width(), 80.0, 1.0);
    EXPECT_NEAR(image->height(), 30.0, 1.0);
    // Pixels are stored blue first, so z holds red and x holds blue. Both probes sit 10 pixels in
    // from the outer edges, well away from the seam.
    const core::uchar4 left = *image->pixel(10, 15);
    const core::uchar4 right = *image->pixel(70, 15);
    EXPECT_GT(left.z, 200);
    EXPECT_LT(left.x, 50);
    EXPECT_GT(right.x, 200);
    EXPECT_LT(right.z, 50);
    EXPECT_GT(blender->estimatedBakeBytes(), 0);
}

TEST_F(BlenderQtTest, WithoutSceneFramesReachOnlyTheBaker)
{
    // Built directly, because makeBlender would attach the scene. Frames still count in the baker,
    // but with no items there is no bounding box, and bake returns nothing and logs a warning.
    BlenderQt blender(false, false);
    testsupport::RecordingLog log;
    blender.addCommand(insert(frame(1), {}));
    blender.addCommand(insert(frame(2), kStep));
    blender.processCommands();
    EXPECT_EQ(blender.frameCount(), 0);
    EXPECT_EQ(blender.bakerFrameCount(), 2);
    EXPECT_FALSE(blender.boundingBox());
    EXPECT_EQ(blender.estimatedBakeBytes(), 0);
    EXPECT_FALSE(blender.bake(0));
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Warning, kTag, "No scene available."));
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Warning, kTag, "Cannot bake without geometry."));
    EXPECT_TRUE(blender.currentFrameOutline().isEmpty());
}

// Reset drops items, baker frames and queued commands and also detaches the scene, so setScene has
// to be called again before new frames show up. Frame 7 then counts as a first frame, and its
// given pose is ignored.
TEST_F(BlenderQtTest, ResetEmptiesTheSceneAndForgetsIt)
{
    auto blender = makeBlender();
    insertRow(*blender, 1, 3);
    blender->addCommand(insert(frame(4), kStep));
    blender->reset();
    EXPECT_TRUE(m_scene.items().isEmpty());
    EXPECT_EQ(blender->frameCount(), 0);
    EXPECT_EQ(blender->bakerFrameCount(), 0);
    EXPECT_FALSE(blender->boundingBox());
    blender->processCommands();
    EXPECT_EQ(blender->frameCount(), 0) << "queued commands went with the reset, and so did the scene";

    blender->extension()->setScene(&m_scene);
    blender->addCommand(insert(frame(7), {0.3, 0.3, 1.0}));
    blender->processCommands();
    EXPECT_EQ(at(*blender, 7), QPointF(0, 0)) << "a new first frame";
}

// Each producer inserts 20 frames with ids of its own, 2 to 61 in total, and replacement is off,
// so every frame must survive: 3 * 20 + 1 = 61. Frame 1 is queued before the threads start and
// therefore comes first.
TEST_F(BlenderQtTest, ProducersPostWhileTheSceneThreadApplies)
{
    auto blender = makeBlender();
    blender->addCommand(insert(frame(1), {}));
    std::vector<std::thread> producers;
    for (int t = 0; t < 3; ++t)
        producers.emplace_back([&blender, t] {
            for (int n = 0; n < 20; ++n)
                blender->addCommand(insert(frame(2 + t * 20 + n, 8, 6), {0.01, 0.0, 0.0}));
        });
    // These calls overlap with the producers and may find the queue empty or half filled.
    for (int n = 0; n < 50; ++n)
        blender->processCommands();
    for (std::thread& producer : producers)
        producer.join();
    // With the producers joined, one last pass picks up whatever they queued after the loop ended.
    blender->processCommands();
    EXPECT_EQ(blender->frameCount(), 61);
}

// The engine bakes and resets on its own thread while the view paints the
// items on the scene's thread: the items change only on the scene's thread.
TEST_F(BlenderQtTest, AnotherThreadBakesAndResetsThroughTheScenesThread)
{
    auto blender = makeBlender();
    blender->setResolution(0);
    insertRow(*blender, 1, 2);
    blender->addCommand(insert(frame(3), kStep));
    // Kept only to compare addresses later; after the reset it must not be dereferenced.
    QGraphicsItem* group = blender->group();
    ASSERT_NE(group, nullptr);

    // Written on the engine thread and read here only after join, so it needs no lock.
    std::shared_ptr<core::ImageRawManaged<core::uchar4>> baked;
    std::thread engineThread([&] {
        baked = blender->bake(0);
        blender->reset();
    });
    // The scene's thread keeps its event loop going, as the view's does.
    ASSERT_TRUE(
        testsupport::eventually([&] { return blender->frameCount() == 0 && m_scene.items().isEmpty(); }));
    // Joining earlier would block the scene's thread while the engine thread may be waiting for it
    // to carry out the bake or reset.
    engineThread.join();
    ASSERT_TRUE(baked) << "the frame still queued was brought in before the bake";
    // Three 40 mm frames 10 mm apart, one baked pixel per millimetre.
    EXPECT_NEAR(baked->width(), 60.0, 1.0);
    // Spans from -20 mm for frame 1 to 20 + 20 = 40 mm for frame 3 make up the 60 pixels above.
    EXPECT_EQ(m_scene.items().indexOf(group), -1);

    // A scene that goes first takes the items with it; the blender lets go of them.
    auto other = std::make_unique<QGraphicsScene>();
    blender->extension()->setScene(other.get());
    insertRow(*blender, 1, 2);
    // Destroying a QGraphicsScene deletes its items, so processCommands and reset below must not
    // touch the old pointers.
    other.reset();
    blender->addCommand(insert(frame(3), kStep));
    blender->processCommands();
    EXPECT_EQ(blender->group(), nullptr);
    blender->reset();
}

TEST(BlenderQtFactory, RegisteredBuilderMakesQtBlenders)
{
    // The builder is a process-wide setting, so the earlier one is saved and put back at the end
    // for other tests.
    const rendering::BlenderQtBuilder before = rendering::blenderQtBuilder();
    rendering::registerBlenderQt();
    struct Case {
        int painterType;
        bool hotspots;
    };
    // Painter types 2 and 3 both have to yield a Qt blender through the factory, the latter with
    // hotspots off as well as on.
    for (const Case& c : {Case{2, true}, Case{3, false}, Case{3, true}}) {
        const auto blender = rendering::BlenderFactory::create(
            c.painterType, 0.001, 0.001, 40, 30, true, 0.0075, 0.0785, 30, false, c.hotspots);
        ASSERT_TRUE(blender);
        EXPECT_TRUE(dynamic_cast<BlenderQt*>(blender.get()));
        EXPECT_EQ(blender->painterType(), c.painterType);
        EXPECT_TRUE(blender->extension());
        EXPECT_TRUE(blender->isFrozen());
    }
    rendering::setBlenderQtBuilder(before);
}
