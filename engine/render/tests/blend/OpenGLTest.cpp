/*
 * Draws frames of known colours through the painter and reads pixels back to check channel order,
 * border fading, highlighting, placement, the reuse of textures and grids, refused input and the
 * GL state left behind. Each test first calls painter(), which makes the object that copy() and
 * drawInto() work on. copy() turns a frame into a texture reference, and drawInto() draws that
 * reference in a single pass, where pass 0 is opaque and pass 1 blends. Colour frames are given as
 * BGRA, while target pixels are read as RGBA.
 */
#include "PainterTestSupport.h"

#include "render/blend/DebugItem.h"
#include "render/blend/OpenGL.h"
#include "testsupport/RecordingLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using gltest::RenderTarget;
using gltest::Rgba;
using painttest::Bgra;
using painttest::frame;
using painttest::ImageWithTransform;
using painttest::near;
using rendering::OpenGL;
using rendering::TextureRef;
using Utilities::Types::Basic::pose2;

constexpr const char* kPainterTag = "./rendering/blending/Core.Blender.OpenGL";
constexpr double kPi = 3.14159265358979323846;

// Holds the painter and every reference copied through it. m_painter is null until painter() is
// called, so copy() and drawInto() must not come first.
class OpenGLPainterTest : public testsupport::GlTest {
protected:
    void TearDown() override
    {
        // Textures and programs go while the context is still current.
        for (TextureRef::Pointer& reference : m_references) {
            // copy() also stores the null reference it gets for a refused frame.
            if (reference)
                reference->unload();
        }
        m_references.clear();
        m_painter.reset();
        testsupport::GlTest::TearDown();
    }

    // Calling this again within a test replaces the painter, while references from the earlier one
    // stay in m_references until TearDown. A maxTextureSize of 0 leaves the painter's own limit in
    // place.
    OpenGL& painter(int width, int height, bool colour, bool nonPowerOfTwo, int maxTextureSize = 0)
    {
        m_painter = std::make_unique<OpenGL>(width, height, colour, nonPowerOfTwo);
        if (maxTextureSize > 0)
            m_painter->setMaxTextureSize(maxTextureSize);
        return *m_painter;
    }

    TextureRef::Pointer copy(const ImageWithTransform& image)
    {
        m_references.push_back(m_painter->copyImage(image));
        return m_references.back();
    }

    // Draws one texture in one pass into a fresh target of width x height.
    void drawInto(RenderTarget& target, int width, int height, const TextureRef::Pointer& reference,
        const pose2& position, int pass, const rendering::DebugItem* debugItem = nullptr)
    {
        target.render([&] {
            m_painter->beginPass(pass);
            m_painter->drawTexture(
                reference, position, painttest::pixelProjection(width, height), pass, debugItem);
            m_painter->endPass();
        });
    }

    std::unique_ptr<OpenGL> m_painter;
    std::vector<TextureRef::Pointer> m_references;
};

TEST_F(OpenGLPainterTest, OpaquePassShowsTheFrameInItsOwnChannelOrder)
{
    // The frame's alpha is the baker's weight mask (0 at the frame's edge):
    // the picture is opaque whatever it holds.
    for (const std::uint8_t weight : {std::uint8_t(255), std::uint8_t(40), std::uint8_t(0)}) {
        SCOPED_TRACE(int(weight));
        painter(10, 10, true, true);
        const TextureRef::Pointer reference = copy(frame(10, 10, Bgra{30, 60, 90, weight}));
        ASSERT_TRUE(reference);
        RenderTarget target(10, 10); // cleared to white, alpha 0
        drawInto(target, 10, 10, reference, pose2{}, 0);
        EXPECT_EQ(target.pixel(5, 5), (Rgba{90, 60, 30, 255}));
        EXPECT_EQ(target.pixel(0, 9), (Rgba{90, 60, 30, 255}));
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

TEST_F(OpenGLPainterTest, BlendingPassFadesTheBorderAndKeepsTheTargetAlpha)
{
    painter(10, 10, true, true);
    const TextureRef::Pointer reference = copy(frame(10, 10, Bgra{0, 0, 200, 255}));
    RenderTarget target(10, 10); // cleared to white, alpha 0
    drawInto(target, 10, 10, reference, pose2{}, 1);

    struct Case {
        int x, y;
        float alpha; // of the frame at the pixel's centre
    };
    // A pixel's centre is at s = (x + 0.5) / 10. Alpha grows with the distance to the border and
    // reaches 1 at 0.2, so 0.05 gives 0.25 and 0.15 gives 0.75. At the corner (9, 0) both
    // distances are 0.05 and alpha is still 0.25: the nearer edge decides, and the two fades are
    // not multiplied.
    const Case cases[] = {
        {9, 0, 0.25f}, // s = 0.95, t = 0.05
        {0, 4, 0.25f}, // s = 0.05, t = 0.45
        {1, 5, 0.75f}, // s = 0.15
        {8, 3, 0.75f}, // s = 0.85
        {5, 5, 1.0f}, // middle
        {2, 7, 1.0f}, // s = 0.25, t = 0.75
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        // Expected colour over the white target: a source of 200 at alpha 0.25 gives 50 + 191.25,
        // rounded to 241.
        const auto over = [&](float source) {
            return std::uint8_t(std::lround(source * c.alpha + 255.f * (1.f - c.alpha)));
        };
        EXPECT_PRED3(near, target.pixel(c.x, c.y), (Rgba{over(200.f), over(0.f), over(0.f), 0}), 2);
    }
}

TEST_F(OpenGLPainterTest, HighlightDimsRedAndGreenOnlyWhenEnabledAndMarked)
{
    painter(10, 10, true, true);
    // After the channel swap the frame is (0.9, 0.6, 0.3).
    const TextureRef::Pointer reference = copy(frame(10, 10, Bgra{77, 153, 230, 128}));
    struct Case {
        bool enabled, highlighted;
        Rgba expected;
    };
    // The highlight scales red and green to two thirds, 230 to 153 and 153 to 102, and leaves blue
    // at 77. Either flag alone changes nothing.
    const Case cases[] = {
        {true, true, Rgba{153, 102, 77, 255}},
        {false, true, Rgba{230, 153, 77, 255}},
        {true, false, Rgba{230, 153, 77, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enabled << c.highlighted);
        rendering::DebugItem item;
        item.highlightEnabled = c.enabled;
        item.highlighted = c.highlighted;
        RenderTarget target(10, 10);
        drawInto(target, 10, 10, reference, pose2{}, 0, &item);
        EXPECT_PRED3(near, target.pixel(5, 5), c.expected, 1);
    }
}

TEST_F(OpenGLPainterTest, FrameIsDrawnAtItsPoseFromItsTopLeftCorner)
{
    painter(10, 10, true, false); // a grid cell
    const TextureRef::Pointer reference = copy(frame(10, 10, Bgra{0, 255, 0, 255}));
    ASSERT_TRUE(reference && reference->isCell());
    RenderTarget target(40, 40);
    // A quarter turn about the corner at (20, 10): the frame covers x 10..20, y 10..20.
    drawInto(target, 40, 40, reference, pose2{20.0, 10.0, kPi / 2}, 0);
    const Rgba green{0, 255, 0, 255};
    const Rgba background{255, 255, 255, 0};
    // The turn takes a frame point (u, v) to (20 - v, 10 + u), so (5, 5) lands here and (7, 8)
    // lands at (12, 17).
    EXPECT_EQ(target.pixel(15, 15), green);
    EXPECT_EQ(target.pixel(12, 17), green);
    EXPECT_EQ(target.pixel(25, 15), background) << "unturned, the frame would lie here";
    EXPECT_EQ(target.pixel(15, 5), background);
    EXPECT_EQ(target.pixel(15, 25), background);
}

TEST_F(OpenGLPainterTest, NonPowerOfTwoFramesGetTexturesOfTheirOwn)
{
    OpenGL& p = painter(30, 20, true, true);
    const TextureRef::Pointer first = copy(frame(30, 20, Bgra{1, 1, 1, 255}));
    const TextureRef::Pointer second = copy(frame(30, 20, Bgra{2, 2, 2, 255}));
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(first->isCell());
    EXPECT_NE(first->textureId(), second->textureId());
    EXPECT_FALSE(p.grid()) << "no grid is ever made";
}

TEST_F(OpenGLPainterTest, FullGridIsReplacedWhileItsCellsKeepIt)
{
    OpenGL& p = painter(100, 200, true, false, 300); // 3 x 1 cells
    std::vector<TextureRef::Pointer> references;
    // The first three frames fill the only row of the first grid, and the fourth makes the painter
    // start a second one.
    for (int i = 0; i < 4; ++i)
        references.push_back(copy(frame(100, 200, Bgra{0, 0, 0, 255})));
    EXPECT_EQ(references[0]->grid(), references[2]->grid());
    EXPECT_NE(references[2]->grid(), references[3]->grid());
    EXPECT_EQ(p.grid(), references[3]->grid());
    // The painter has moved on to the newer grid; the full one is reached through the references
    // of its cells.
    const boost::shared_ptr<rendering::TextureGrid> old = references[0]->grid();
    EXPECT_TRUE(old->isFull());

    // A freed cell of the current grid is the next one handed out.
    const TextureRef::Pointer fifth = copy(frame(100, 200, Bgra{0, 0, 0, 255}));
    // This frees column 0 of the second grid, where the fifth frame already has column 1. The
    // sixth must take the freed cell, not the untouched column 2. TearDown calls unload() on this
    // reference once more.
    references[3]->unload();
    const TextureRef::Pointer sixth = copy(frame(100, 200, Bgra{0, 0, 0, 255}));
    EXPECT_EQ(fifth->column(), 1);
    EXPECT_EQ(sixth->grid(), fifth->grid());
    EXPECT_EQ(sixth->row(), 0);
    EXPECT_EQ(sixth->column(), 0);
}

TEST_F(OpenGLPainterTest, NewLiveSizeStartsANewGridOfThatCellSize)
{
    OpenGL& p = painter(100, 100, true, false, 512);
    const TextureRef::Pointer full = copy(frame(100, 100, Bgra{0, 0, 255, 255}));
    const TextureRef::Pointer half = copy(frame(50, 50, Bgra{0, 255, 0, 255}));
    ASSERT_TRUE(full && half);
    EXPECT_NE(full->grid(), half->grid());
    EXPECT_EQ(half->grid()->cellWidth(), 50);
    // The image size follows the latest frame, while the display size stays as given to the
    // constructor.
    EXPECT_EQ(p.dimensions().imageWidth, 50);
    EXPECT_EQ(p.dimensions().displayWidth, 100);
    EXPECT_TRUE(full->isLoaded()) << "older cells keep drawing from the old grid";

    // Both still draw at the full display size.
    RenderTarget target(100, 100);
    drawInto(target, 100, 100, full, pose2{}, 0);
    EXPECT_EQ(target.pixel(50, 50), (Rgba{255, 0, 0, 255}));
    drawInto(target, 100, 100, half, pose2{}, 0);
    // Pixel (90, 90) would lie outside a 50 x 50 picture, so green here shows that the smaller
    // frame is stretched to the display size.
    EXPECT_EQ(target.pixel(90, 90), (Rgba{0, 255, 0, 255}));
}

TEST_F(OpenGLPainterTest, FramesThatCannotBeHeldGiveNoTexture)
{
    struct Case {
        const char* name;
        bool colour;
        int maxTextureSize;
        ImageWithTransform image;
        const char* message;
    };
    const Case cases[] = {
        {"cell above the size limit", true, 64, frame(100, 100, Bgra{}),
            "Unable to allocate a cell in the grid?"},
        {"no pixels", true, 0, ImageWithTransform(), "the image has no pixels"},
        {"three channels for colour", true, 0,
            ImageWithTransform(Utilities::Types::Basic::SharedIplImage::create(8, 8, IPL_DEPTH_8U, 3),
                Utilities::Types::Basic::affine2::identity(), 1, 0),
            "colour frames need 4 channels"},
        {"four channels for grey", false, 0, frame(8, 8, Bgra{}), "grey frames need 1 channel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a new painter, since the colour mode is fixed when it is constructed.
        // The log is set up afterwards and so records the copy alone.
        painter(100, 100, c.colour, false, c.maxTextureSize);
        testsupport::RecordingLog log;
        EXPECT_FALSE(copy(c.image));
        EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, kPainterTag, c.message));
        // A refusal must not leave a GL error pending, or a later check would blame other work for
        // it.
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

TEST_F(OpenGLPainterTest, ErrorsLeftByOthersAreNamedBeforeThePaintersWork)
{
    painter(10, 10, true, false);
    testsupport::RecordingLog log;
    // This value is no GL capability, so the call raises GL_INVALID_ENUM, 0x0500, which stays
    // pending until someone reads it. The copy below must report it as coming from before its own
    // work and still succeed.
    glEnable(GLenum(0xFFFF));
    EXPECT_TRUE(copy(frame(10, 10, Bgra{})));
    EXPECT_EQ(log.errors(),
        std::vector<std::string>{"OpenGL error before TextureRef::Pointer rendering::OpenGL::copyImage(const "
                                 "ImageType &): 0x0500"});
}

TEST_F(OpenGLPainterTest, UpdateReplacesPixelsAndRefusesAnotherSize)
{
    painter(10, 10, true, false);
    const TextureRef::Pointer reference = copy(frame(10, 10, Bgra{0, 0, 255, 255}));
    m_painter->update(frame(10, 10, Bgra{255, 0, 0, 255}), reference);
    RenderTarget target(10, 10);
    drawInto(target, 10, 10, reference, pose2{}, 0);
    EXPECT_EQ(target.pixel(5, 5), (Rgba{0, 0, 255, 255}));

    testsupport::RecordingLog log;
    m_painter->update(frame(20, 20, Bgra{0, 255, 0, 255}), reference);
    // The message gives the size of the existing texture. The refused update leaves its pixels
    // alone, so the next draw still shows the blue of the first update.
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, kPainterTag, "Cannot update a 10 x 10 texture"));
    drawInto(target, 10, 10, reference, pose2{}, 0);
    EXPECT_EQ(target.pixel(5, 5), (Rgba{0, 0, 255, 255}));
    m_painter->update(frame(10, 10, Bgra{}), TextureRef::Pointer()); // no reference: nothing
}

TEST_F(OpenGLPainterTest, GreyFramesWithPaddedRowsKeepTheirRows)
{
    painter(6, 4, false, true);
    // Rows of a 6-pixel grey image are padded to 8 bytes.
    Utilities::Types::Basic::SharedIplImage image
        = Utilities::Types::Basic::SharedIplImage::create(6, 4, IPL_DEPTH_8U, 1);
    ASSERT_GT(image.bytesPerLine(), 6);
    for (int y = 0; y < 4; ++y) {
        // The four rows hold 40, 100, 160 and 220, and the padding holds 255. If rows were read as
        // 6 bytes each, the padding of row 0 would turn up at the start of row 1 and shift all
        // that follows.
        for (int x = 0; x < image.bytesPerLine(); ++x)
            image.data()[y * image.bytesPerLine() + x] = std::uint8_t(x < 6 ? 40 + 60 * y : 255);
    }
    const TextureRef::Pointer reference
        = copy(ImageWithTransform(image, Utilities::Types::Basic::affine2::identity(), 1, 0));
    ASSERT_TRUE(reference);
    RenderTarget target(6, 4);
    drawInto(target, 6, 4, reference, pose2{}, 0);
    for (int y = 0; y < 4; ++y) {
        const std::uint8_t level = std::uint8_t(40 + 60 * y);
        // Column 5 is the last real pixel, right beside the padding.
        EXPECT_EQ(target.pixel(5, y), (Rgba{level, level, level, 255})) << "row " << y;
    }
}

TEST_F(OpenGLPainterTest, ProgramIsRebuiltAfterCleanup)
{
    OpenGL& p = painter(10, 10, true, true);
    const TextureRef::Pointer reference = copy(frame(10, 10, Bgra{0, 0, 255, 255}));
    RenderTarget target(10, 10);
    drawInto(target, 10, 10, reference, pose2{}, 0);
    EXPECT_TRUE(p.isProgramInitialised());
    // Cleanup drops the program but not the frame's texture: the next draw builds the program
    // again and uses the same reference.
    p.cleanupGl();
    EXPECT_FALSE(p.isProgramInitialised());
    drawInto(target, 10, 10, reference, pose2{}, 0);
    EXPECT_TRUE(p.isProgramInitialised());
    EXPECT_EQ(target.pixel(5, 5), (Rgba{255, 0, 0, 255}));
}

TEST_F(OpenGLPainterTest, DebugItemShowsItsPosesAsColouredLines)
{
    OpenGL& p = painter(10, 10, true, true);
    rendering::DebugItem item;
    // Poses A and B are relative to this one: A ends at (20, 30) and B at (20, 10). The pixels
    // read at (20, 28) and (20, 12) therefore lie on the lines just short of those ends.
    item.absPose = pose2{20.0, 20.0, 0.0};
    item.debugPoseA = pose2{0.0, 10.0, 0.0};
    item.debugPoseB = pose2{0.0, -10.0, 0.0};
    RenderTarget target(40, 40);
    target.render([&] {
        glClearColor(0.f, 0.f, 0.f, 0.f);
        glClear(GL_COLOR_BUFFER_BIT);
        p.drawDebugItem(&item, painttest::pixelProjection(40, 40));
        p.drawDebugItem(nullptr, painttest::pixelProjection(40, 40)); // no item: nothing
    });
    // The lines change the colour only: the target keeps its alpha.
    EXPECT_PRED3(near, target.pixel(20, 28), (Rgba{179, 0, 0, 0}), 3) << "red towards A";
    EXPECT_PRED3(near, target.pixel(20, 12), (Rgba{54, 54, 179, 0}), 3) << "blue towards B";
    EXPECT_PRED3(near, target.pixel(23, 20), (Rgba{0, 179, 0, 0}), 3) << "green cross-bar";
    EXPECT_EQ(target.pixel(5, 5), (Rgba{0, 0, 0, 0}));
    // This and the write mask below start with the opposite of the expected value, so a query that
    // writes nothing fails the test.
    GLboolean blending = GL_TRUE;
    glGetBooleanv(GL_BLEND, &blending);
    EXPECT_FALSE(blending);
    GLboolean writes[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
    glGetBooleanv(GL_COLOR_WRITEMASK, writes);
    EXPECT_TRUE(writes[0] && writes[1] && writes[2] && writes[3]) << "all channels writable again";
}

} // namespace
