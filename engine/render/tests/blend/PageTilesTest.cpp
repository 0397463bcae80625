// The live view drawn from page tiles: a new frame is drawn into the tiles it
// covers only, a frame that moves or leaves has only its tiles drawn again,
// and the picture is the one drawing every frame again gives.

#include "../gl/ShaderRenderTarget.h"

#include "foundation/frame/ImageWithTransform.h"
#include "foundation/frame/SharedIplImage.h"
#include "render/blend/BakerQt.h"
#include "render/blend/Blender.h"

#include <QMatrix4x4>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

using rendering::Blender;
using rendering::Command;
using rendering::PageTiles;
using Utilities::Types::Basic::affine2;
using Utilities::Types::Basic::ImageWithTransform;
using Utilities::Types::Basic::pose2;
using Utilities::Types::Basic::SharedIplImage;

constexpr double kPixel = 0.0001; // metres a live-image pixel

// Up and down between 0 and 255 without jumps.
std::uint8_t wave(int v)
{
    return std::uint8_t(std::abs(v % 510 - 255));
}

// A frame with its centre at the frame origin, of smooth colours that differ
// from frame to frame, so that misplaced or misordered frames show.
ImageWithTransform patterned(int width, int height, std::int32_t id)
{
    SharedIplImage image = SharedIplImage::create(width, height, IPL_DEPTH_8U, 4);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = image.data() + y * image.bytesPerLine();
        for (int x = 0; x < width; ++x) {
            row[4 * x + 0] = wave(37 * id + 2 * x);
            row[4 * x + 1] = wave(91 * id + 3 * y);
            row[4 * x + 2] = wave(53 * id + x + y);
            row[4 * x + 3] = 255;
        }
    }
    const affine2 centred{kPixel, 0.0, 0.0, kPixel, -0.5 * width * kPixel, -0.5 * height * kPixel};
    return ImageWithTransform(image, centred, id, 0);
}

Command insert(std::int32_t id, const pose2& relative, int width, int height)
{
    Command command;
    command.kind = Command::EType_InsertImage;
    command.id = id;
    command.image = patterned(width, height, id);
    command.pose = relative;
    return command;
}

Command batch(std::vector<Command::PoseUpdate> updates)
{
    return Command::poseUpdateBatch(boost::make_shared<Command::PoseUpdates>(std::move(updates)));
}

using Counts = std::map<PageTiles::Key, std::pair<std::uint64_t, std::uint64_t>>; // draws, rebuilds

Counts counts(const Blender& blender)
{
    Counts result;
    for (const auto& entry : blender.pageTiles()->tiles())
        result[entry.first] = {entry.second.draws, entry.second.rebuilds};
    return result;
}

// The tiles whose draw or rebuild counts changed from `before` to `after`.
std::vector<PageTiles::Key> changed(const Counts& before, const Counts& after)
{
    std::vector<PageTiles::Key> keys;
    for (const auto& entry : after) {
        const auto old = before.find(entry.first);
        if (old == before.end() || old->second != entry.second)
            keys.push_back(entry.first);
    }
    return keys;
}

class PageTilesTest : public testsupport::GlTest {
protected:
    void TearDown() override
    {
        m_blender.reset(); // its textures go while the context is current
        testsupport::GlTest::TearDown();
    }

    Blender& make(int width, int height, double subsampling, double minimumTranslation = 0.0)
    {
        m_blender = std::make_unique<Blender>(std::make_shared<rendering::BakerQt>(), width, height, true,
            100, kPixel, kPixel, minimumTranslation, 0.5, false, false);
        m_blender->setLiveSubsamplingFactor(subsampling);
        return *m_blender;
    }

    // The view as the core draws it: freeze, both passes, unfreeze, on black.
    void drawView(gltest::RenderTarget& target, const QMatrix4x4& projection)
    {
        target.render([&] {
            glClearColor(0.f, 0.f, 0.f, 1.f);
            glClear(GL_COLOR_BUFFER_BIT);
            glClearColor(0.f, 0.f, 0.f, 0.f);
            m_blender->processCommands();
            m_blender->freeze();
            m_blender->draw(0, projection);
            m_blender->draw(1, projection);
            m_blender->unfreeze();
        });
    }

    std::unique_ptr<Blender> m_blender;
};

TEST_F(PageTilesTest, AFrameTouchingOneTileRedrawsOnlyThatTile)
{
    // 20-pixel frames at full resolution: tiles of 254 live-image pixels.
    Blender& blender = make(20, 20, 1.0);
    const double tile = 254 * kPixel;
    blender.addCommand(insert(1, pose2{0.4 * tile, 0.4 * tile, 0.0}, 20, 20)); // tile (0, 0)
    blender.addCommand(insert(2, pose2{tile, tile, 0.0}, 20, 20)); // tile (1, 1)
    QMatrix4x4 projection;
    projection.ortho(0.f, 600.f, 0.f, 600.f, -1.f, 1.f);
    gltest::RenderTarget target(300, 300);
    drawView(target, projection);
    ASSERT_TRUE(blender.pageTiles());
    const Counts first = counts(blender);
    ASSERT_EQ(first.size(), 2u);

    // The next frame lies inside tile (1, 1): both passes go into it alone.
    blender.addCommand(insert(3, pose2{0.003, 0.002, 0.0}, 20, 20));
    drawView(target, projection);
    const Counts second = counts(blender);
    EXPECT_EQ(changed(first, second), (std::vector<PageTiles::Key>{{1, 1}}));
    EXPECT_EQ(second.at({1, 1}).first, first.at({1, 1}).first + 2) << "one frame, two passes";
    EXPECT_EQ(second.at({1, 1}).second, 0u) << "nothing is drawn again";

    // The pose graph moves frame 1 only: tile (0, 0) is drawn again from its
    // frames, tile (1, 1) is left alone.
    const pose2 two = blender.items()[1].absPose;
    const pose2 three = blender.items()[2].absPose;
    blender.addCommand(batch({{1, 0.4 * tile + 0.0005, 0.4 * tile, 0.0, 0}, {2, two.x, two.y, two.phi, 0},
        {3, three.x, three.y, three.phi, 0}}));
    drawView(target, projection);
    const Counts third = counts(blender);
    EXPECT_EQ(changed(second, third), (std::vector<PageTiles::Key>{{0, 0}}));
    EXPECT_EQ(third.at({0, 0}).second, 1u);

    // A move within a fraction of a pixel draws nothing again.
    blender.addCommand(batch({{1, 0.4 * tile + 0.0005 + 0.1 * kPixel, 0.4 * tile, 0.0, 0}}));
    drawView(target, projection);
    EXPECT_TRUE(changed(third, counts(blender)).empty());
}

TEST_F(PageTilesTest, AReplacedFrameHasOnlyItsTilesDrawnAgain)
{
    Blender& blender = make(20, 20, 1.0, 0.001);
    const double tile = 254 * kPixel;
    blender.addCommand(insert(1, pose2{0.4 * tile, 0.4 * tile, 0.0}, 20, 20));
    blender.addCommand(insert(2, pose2{tile, tile, 0.0}, 20, 20));
    QMatrix4x4 projection;
    projection.ortho(0.f, 600.f, 0.f, 600.f, -1.f, 1.f);
    gltest::RenderTarget target(300, 300);
    drawView(target, projection);
    blender.addCommand(insert(3, pose2{0.0003, 0.0, 0.0}, 20, 20));
    drawView(target, projection);
    ASSERT_TRUE(blender.items()[2].texture);
    const Counts before = counts(blender);
    blender.addCommand(insert(4, pose2{0.0002, 0.0, 0.0}, 20, 20)); // takes frame 3's texture
    drawView(target, projection);
    ASSERT_FALSE(blender.items()[2].texture);
    const Counts after = counts(blender);
    EXPECT_EQ(changed(before, after), (std::vector<PageTiles::Key>{{1, 1}}));
    EXPECT_EQ(after.at({1, 1}).second, before.at({1, 1}).second + 1) << "frame 3 leaves its tile";
}

struct PictureCase {
    const char* name;
    double subsampling;
    // Target pixels per live-image pixel and the view's offset (live pixels).
    double zoom;
    double offsetX, offsetY;
    double minimumTranslation; // large: near frames replace one another
    bool poseBatch; // the graph moves the frames after they were drawn
    int rollBack; // frames rolled back at the end
};

TEST_F(PageTilesTest, PictureEqualsAFullRedraw)
{
    const PictureCase cases[] = {
        {"full resolution, one to one", 1.0, 1.0, 0.0, 0.0, 0.0, false, 0},
        {"full resolution, zoomed out", 1.0, 0.37, 13.3, -7.9, 0.0, false, 0},
        {"subsampled as at start-up, zoomed out", 2.2212212, 0.41, -3.7, 5.1, 0.0, false, 0},
        {"subsampled by 2, a little magnified", 2.0, 0.55, 1.3, 2.7, 0.0, false, 0},
        {"replacing near frames", 1.0, 0.5, 0.0, 0.0, 0.002, false, 0},
        {"poses moved by the graph", 2.2212212, 0.45, 0.0, 0.0, 0.0, true, 0},
        {"rolled back", 1.0, 0.5, 0.0, 0.0, 0.0, true, 5},
    };
    constexpr int kWidth = 160;
    constexpr int kHeight = 120;
    constexpr int kFrames = 40;
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        Blender& blender = make(kWidth, kHeight, c.subsampling, c.minimumTranslation);
        blender.setTileRebuildsPerDraw(1000);
        const int side = int(1000 * c.zoom);
        QMatrix4x4 projection;
        projection.ortho(float(-c.offsetX - 200), float(-c.offsetX - 200 + side / c.zoom),
            float(-c.offsetY - 200), float(-c.offsetY - 200 + side / c.zoom), -1.f, 1.f);
        gltest::RenderTarget tiled(side, side);
        // A serpentine of turned frames over several tiles, drawn as it grows.
        for (std::int32_t id = 1; id <= kFrames; ++id) {
            const int row = (id - 1) / 10;
            const double step = (row % 2 == 0 ? 1 : -1) * 0.0061;
            const pose2 relative = id == 1 ? pose2{0.0, 0.0, 0.05}
                : (id - 1) % 10 == 0       ? pose2{0.0, 0.0093, -0.02}
                                           : pose2{step, 0.0002 * (id % 3), 0.013 * ((id % 5) - 2)};
            blender.addCommand(insert(id, relative, kWidth, kHeight));
            if (c.minimumTranslation > 0.0 && id % 4 == 0)
                blender.addCommand(insert(1000 + id, pose2{0.0003, 0.0001, 0.0}, kWidth, kHeight));
            drawView(tiled, projection);
        }
        if (c.poseBatch) {
            std::vector<Command::PoseUpdate> updates;
            for (const Blender::Item& item : blender.items()) {
                // The graph bends the later rows by a few pixels.
                const double shift = item.id > 20 ? 0.0004 * double(item.id - 20) / 20.0 : 0.0;
                updates.push_back(
                    {item.id, item.absPose.x + shift, item.absPose.y - shift, item.absPose.phi, 0});
            }
            blender.addCommand(batch(updates));
            drawView(tiled, projection);
        }
        if (c.rollBack > 0) {
            blender.removeLastFrames(c.rollBack);
            drawView(tiled, projection);
        }
        ASSERT_TRUE(blender.pageTiles());
        EXPECT_GT(blender.pageTiles()->tiles().size(), 3u) << "the frames span several tiles";
        drawView(tiled, projection); // what rebuilds the last draw left
        EXPECT_EQ(blender.pageTiles()->dirtyCount(), 0u);

        gltest::RenderTarget full(side, side);
        blender.setTiledView(false);
        drawView(full, projection);

        const auto a = tiled.fbo().getImage(side, side, 4, 0, 0);
        const auto b = full.fbo().getImage(side, side, 4, 0, 0);
        ASSERT_TRUE(a && b);
        const auto& ta = static_cast<const core::ImageRawManagedUChar4&>(*a);
        const auto& tb = static_cast<const core::ImageRawManagedUChar4&>(*b);
        // A frame's edge may fall on the neighbouring pixel: each pixel is
        // measured against the range of the full redraw's 3 x 3 pixels around.
        // The few left over lie on frames' edges, as they do between two full
        // redraws a third of a pixel apart.
        int worst = 0;
        long long off = 0;
        long long covered = 0;
        for (int y = 1; y + 1 < side; ++y) {
            for (int x = 1; x + 1 < side; ++x) {
                const core::uchar4 p = *ta.pixel(x, y);
                int d = 0;
                for (int channel = 0; channel < 4; ++channel) {
                    int low = 255;
                    int high = 0;
                    for (int v = y - 1; v <= y + 1; ++v) {
                        for (int u = x - 1; u <= x + 1; ++u) {
                            const int q = (&tb.pixel(u, v)->x)[channel];
                            low = std::min(low, q);
                            high = std::max(high, q);
                        }
                    }
                    const int value = (&p.x)[channel];
                    d = std::max({d, low - value, value - high});
                }
                worst = std::max(worst, d);
                off += d > 3 ? 1 : 0;
                const core::uchar4 q = *tb.pixel(x, y);
                covered += q.x || q.y || q.z ? 1 : 0;
            }
        }
        EXPECT_GT(covered, side * side / 10) << "the frames show";
        RecordProperty(std::string("worst ") + c.name, worst);
        RecordProperty(std::string("off ") + c.name, int(off));
        EXPECT_LE(double(off), 0.002 * double(covered)) << "pixels more than 3 levels off; worst " << worst;
        m_blender.reset();
    }
}

} // namespace
