/*
 * Checks how a large texture is divided into equal cells, how those cells are handed out and
 * returned, and which quad and texture coordinates a reference to a cell yields. The layout
 * arithmetic is tested on its own, while the other tests build real textures under the GL fixture.
 * A reference shares ownership of its grid and gives back its cell when unloaded, so the grid's
 * occupancy and use count show whether the two stay in step. The last test covers a reference that
 * has a texture to itself and no grid.
 */
#include "PainterTestSupport.h"

#include "render/blend/TextureGrid.h"
#include "render/blend/TextureRef.h"
#include "testsupport/RecordingLog.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <vector>

namespace {

using rendering::Dimensions;
using rendering::Options;
using rendering::TextureGrid;
using rendering::TextureRef;

TEST(TextureGridLayoutTest, CellsPerSideHalvedWhileEven)
{
    struct Case {
        int cellWidth, cellHeight, maxTextureSize;
        std::int64_t columns, rows;
    };
    // Each side is the limit divided by the cell size, rounded down, then halved as long as it is
    // even: 2048 / 10 = 204, then 102, then 51. Zero is even too, so a side with no cells has to
    // end the halving rather than loop on it.
    const Case cases[] = {
        {288, 216, 2048, 7, 9},
        {512, 512, 4096, 1, 1}, // 8 halves down to 1
        {640, 480, 2048, 3, 1}, // 2048 / 480 = 4
        {100, 100, 512, 5, 5},
        {3000, 10, 2048, 0, 51}, // wider than the limit: no cells
        {0, 10, 2048, 0, 51},
        {10, 10, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            testing::Message() << c.cellWidth << " x " << c.cellHeight << " in " << c.maxTextureSize);
        const TextureGrid::Layout layout = TextureGrid::layout(c.cellWidth, c.cellHeight, c.maxTextureSize);
        EXPECT_EQ(layout.columns, c.columns);
        EXPECT_EQ(layout.rows, c.rows);
    }
}

class TextureGridTest : public testsupport::GlTest { };

TEST_F(TextureGridTest, TextureIsThePowerOfTwoAboveItsCells)
{
    // Stands ahead of the grid so that it also records what the constructor logs.
    testsupport::RecordingLog log;
    const TextureGrid grid(Options{true, false}, 640, 480, 2048);
    EXPECT_EQ(grid.columns(), 3);
    EXPECT_EQ(grid.rows(), 1);
    // Three cells of 640 take 1920 texels, rounded up to 2048; one row of 480 is rounded up to
    // 512.
    EXPECT_EQ(grid.textureWidth(), 2048);
    EXPECT_EQ(grid.textureHeight(), 512);
    EXPECT_TRUE(grid.isLoaded());
    float s = 0.f;
    float t = 0.f;
    grid.textureScale(s, t);
    EXPECT_FLOAT_EQ(s, 640.f / 2048.f);
    EXPECT_FLOAT_EQ(t, 480.f / 512.f);
    int x = 0;
    int y = 0;
    grid.cellOrigin(0, 2, x, y);
    EXPECT_EQ(x, 1280);
    EXPECT_EQ(y, 0);
    // The message gives rows before columns, the same order cellOrigin takes.
    EXPECT_EQ(log.infos(), std::vector<std::string>{"Building a 1 x 3 grid."});
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(TextureGridTest, CellsAreHandedOutFirstFitAndReused)
{
    TextureGrid grid(Options{true, false}, 100, 60, 300); // 3 x 5 cells
    // The loop below counts on exactly 15 cells, so a different layout stops the test here.
    ASSERT_EQ(grid.columns(), 3);
    ASSERT_EQ(grid.rows(), 5);
    std::vector<std::pair<int, int>> cells;
    for (int i = 0; i < 15; ++i) {
        int row = 0;
        int column = 0;
        ASSERT_TRUE(grid.allocate(row, column));
        cells.emplace_back(row, column);
    }
    EXPECT_EQ(cells.front(), std::make_pair(0, 0));
    EXPECT_EQ(cells[1], std::make_pair(0, 1));
    EXPECT_EQ(cells[3], std::make_pair(1, 0)) << "a row fills before the next";
    EXPECT_EQ(cells.back(), std::make_pair(4, 2));
    EXPECT_TRUE(grid.isFull());

    int row = 0;
    int column = 0;
    EXPECT_FALSE(grid.allocate(row, column));
    // A failed allocation overwrites both outputs with -1, so the zeros set above don't survive to
    // pass for cell (0, 0).
    EXPECT_EQ(row, -1);
    EXPECT_EQ(column, -1);

    // In row-major order these are cells 3 and 1, freed in that order; handing cells back out in
    // order of release would give (1, 0) instead.
    grid.release(1, 0);
    grid.release(0, 1);
    EXPECT_EQ(grid.usedCells(), 13);
    ASSERT_TRUE(grid.allocate(row, column));
    EXPECT_EQ(std::make_pair(row, column), std::make_pair(0, 1)) << "lowest free row-major cell first";
    grid.release(7, 7); // outside the grid: ignored
    EXPECT_EQ(grid.usedCells(), 14);
}

TEST_F(TextureGridTest, UnloadingAReferenceFreesItsCellAndLetsGoOfTheGrid)
{
    auto grid = boost::make_shared<TextureGrid>(Options{true, false}, 8, 8, 16);
    // 16 / 8 = 2 halves to 1, so with a single cell isFull and isEmpty turn on this one reference.
    ASSERT_EQ(grid->cellCount(), 1);
    const painttest::ImageWithTransform image = painttest::frame(8, 8, painttest::Bgra{1, 2, 3, 255});
    int row = 0;
    int column = 0;
    ASSERT_TRUE(grid->allocate(row, column));
    TextureRef reference(
        image.image().data(), Dimensions{8, 8, 8, 8}, grid, row, column, Options{true, false}, false);
    EXPECT_TRUE(reference.isLoaded());
    EXPECT_TRUE(reference.isCell());
    // One owner is the test's pointer, the other the reference.
    EXPECT_EQ(grid.use_count(), 2);

    reference.unload();
    EXPECT_FALSE(reference.isLoaded());
    EXPECT_TRUE(grid->isEmpty());
    EXPECT_EQ(grid.use_count(), 1);
    reference.unload(); // a second unload does nothing
    EXPECT_TRUE(grid->isEmpty());
}

TEST_F(TextureGridTest, CellGeometryStaysOneDisplayPixelInsideTheCell)
{
    // 20 x 10 display frames uploaded at half size into 10 x 5 cells.
    auto grid = boost::make_shared<TextureGrid>(Options{true, false}, 10, 5, 64); // 3 x 3 of 32 x 16
    ASSERT_EQ(grid->columns(), 3);
    ASSERT_EQ(grid->rows(), 3);
    // Sized by the uploaded 10 x 5 pixels at four bytes each, not by the 20 x 10 display size.
    std::vector<std::uint8_t> pixels(10 * 5 * 4, 0);
    const Dimensions dimensions{20, 10, 10, 5};
    TextureRef reference(pixels.data(), dimensions, grid, 1, 0, Options{true, false}, false);

    rendering::TileRect quad;
    rendering::TexRect coords;
    reference.drawGeometry(rendering::kWholeFrame, quad, coords);
    EXPECT_EQ(quad.x0, 1);
    EXPECT_EQ(quad.y0, 1);
    EXPECT_EQ(quad.x1, 19);
    EXPECT_EQ(quad.y1, 9);
    // One display pixel is half a texel here, so the inset is 0.5 / 32 across and 0.5 / 16 down.
    const float ds = 10.f / 20.f / 32.f;
    const float dt = 5.f / 10.f / 16.f;
    EXPECT_FLOAT_EQ(coords.s0, ds);
    // Row 1 starts 5 texels down the 16-texel texture, and the inset is added to that.
    EXPECT_FLOAT_EQ(coords.t0, 5.f / 16.f + dt);
    EXPECT_FLOAT_EQ(coords.s1, 10.f / 32.f - ds);
    EXPECT_FLOAT_EQ(coords.t1, 10.f / 16.f - dt);

    // A part of the frame maps to the same part of the cell.
    reference.drawGeometry(rendering::TileRect{0, 0, 10, 10}, quad, coords);
    // An explicit part gets no inset: 10 display pixels across are 5 texels, and the full height
    // of 10 runs from texel 5 to texel 10.
    EXPECT_EQ(quad.x1, 10);
    EXPECT_FLOAT_EQ(coords.s0, 0.f);
    EXPECT_FLOAT_EQ(coords.s1, 5.f / 32.f);
    EXPECT_FLOAT_EQ(coords.t0, 5.f / 16.f);
    EXPECT_FLOAT_EQ(coords.t1, 10.f / 16.f);
    reference.unload();
}

TEST_F(TextureGridTest, OwnTextureCoversTheWholeDisplaySize)
{
    std::vector<std::uint8_t> pixels(6 * 4 * 4, 0);
    TextureRef reference(pixels.data(), Dimensions{12, 8, 6, 4}, Options{true, true}, false);
    EXPECT_TRUE(reference.isLoaded());
    EXPECT_FALSE(reference.isCell());
    rendering::TileRect quad;
    rendering::TexRect coords;
    reference.drawGeometry(rendering::kWholeFrame, quad, coords);
    // Unlike a cell, a texture of its own has no neighbours, and the quad reaches the full 12 x 8
    // with coordinates up to 1.
    EXPECT_EQ(quad.x1, 12);
    EXPECT_EQ(quad.y1, 8);
    EXPECT_FLOAT_EQ(coords.s1, 1.f);
    EXPECT_FLOAT_EQ(coords.t1, 1.f);

    testsupport::RecordingLog log;
    EXPECT_FALSE(reference.getImage());
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, "./rendering/blending/Core.Blender.OpenGLES",
        "Not implemented yet for OpenGL ES"));
    reference.unload();
    // GL holds an error until it is read, so one raised earlier in the test and not yet read shows
    // up here as well.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

} // namespace
