#include "BlendTestFrames.h"

#include "render/blend/BakerQt.h"
#include "testsupport/RecordingLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using blendtest::Bgra;
using blendtest::frame;
using rendering::BakerQt;
using rendering::BlenderAbstract;
using Utilities::Types::Basic::pose2;

constexpr const char* kBakerTag = "./rendering/blending/Core.Blender.Baker";
// 0.1 mm pixels: 254 dpi.
constexpr double kPixel = 0.0001;
constexpr double kPi = 3.141592653589793;

core::uchar4 pixelAt(const BakerQt::Image& image, int x, int y)
{
    return *image.pixel(x, y);
}

// The box of frames of w x h pixels centred at the given poses (no turn).
BlenderAbstract::BoundingBox boxAround(std::initializer_list<pose2> poses, int w, int h)
{
    BlenderAbstract::BoundingBox box{1e9, 1e9, -1e9, -1e9};
    for (const pose2& p : poses) {
        box.minX = std::min(box.minX, p.x - 0.5 * w * kPixel);
        box.minY = std::min(box.minY, p.y - 0.5 * h * kPixel);
        box.maxX = std::max(box.maxX, p.x + 0.5 * w * kPixel);
        box.maxY = std::max(box.maxY, p.y + 0.5 * h * kPixel);
    }
    return box;
}

TEST(BakerQt, NativeResolutionIsTakenFromTheFirstFrame)
{
    testsupport::RecordingLog log;
    BakerQt baker;
    baker.setResolution(0);
    baker.addFrame(frame(20, 10, Bgra{1, 2, 3, 255}, kPixel, 1));
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Warning, kBakerTag, "use native camera resolution: 254.0"));
    EXPECT_EQ(baker.resolution(), 254);
    EXPECT_FLOAT_EQ(baker.scale(), 1.0f);
    EXPECT_EQ(baker.frameBytes(), 20 * 10 * 3) << "three colour bytes a pixel; the alpha is shared";
    EXPECT_EQ(baker.frameCount(), 1);
}

TEST(BakerQt, LowerResolutionKeepsShrunkFrames)
{
    BakerQt baker;
    baker.setResolution(300);
    const double pixel600 = 0.0254 / 600.0;
    baker.addFrame(frame(40, 20, Bgra{9, 9, 9, 255}, pixel600, 1));
    EXPECT_NEAR(baker.scale(), 2.0f, 1e-4);
    EXPECT_EQ(baker.frameBytes(), 40 * 20 * 3 / 4);
    // A second frame is shrunk by the same factor, whatever its size.
    baker.addFrame(frame(60, 30, Bgra{9, 9, 9, 255}, pixel600, 2));
    EXPECT_EQ(baker.frameCount(), 2);
}

TEST(BakerQt, FramesLandAtTheirPosesInsideTheBox)
{
    BakerQt baker;
    baker.setResolution(254);
    baker.addFrame(frame(20, 20, Bgra{0, 0, 255, 255}, kPixel, 1)); // red
    baker.addFrame(frame(20, 20, Bgra{0, 255, 0, 255}, kPixel, 2)); // green
    baker.addFrame(frame(20, 10, Bgra{255, 0, 0, 255}, kPixel, 3)); // blue, turned a quarter
    const pose2 p1{0.0, 0.0, 0.0};
    const pose2 p2{0.004, 0.0, 0.0};
    const pose2 p3{0.004, 0.003, kPi / 2};
    BlenderAbstract::BoundingBox box = boxAround({p1, p2}, 20, 20);
    box.maxY = 0.003 + 0.001; // the turned frame reaches 10 px below its centre
    const auto image = baker.bake({{1, p1}, {2, p2}, {3, p3}}, 0, box);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 60u);
    EXPECT_EQ(image->height(), 50u);

    auto expectColour = [&](int x, int y, std::uint8_t b, std::uint8_t g, std::uint8_t r) {
        const core::uchar4 p = pixelAt(*image, x, y);
        EXPECT_EQ(int(p.x), b) << x << ", " << y;
        EXPECT_EQ(int(p.y), g) << x << ", " << y;
        EXPECT_EQ(int(p.z), r) << x << ", " << y;
        EXPECT_EQ(int(p.w), 255) << x << ", " << y;
    };
    expectColour(10, 10, 0, 0, 255);
    expectColour(3, 17, 0, 0, 255);
    expectColour(50, 10, 0, 255, 0);
    // Turned about its centre: 10 wide and 20 high around (50, 40).
    expectColour(50, 40, 255, 0, 0);
    expectColour(47, 48, 255, 0, 0);
    EXPECT_EQ(pixelAt(*image, 30, 30).w, 0) << "nothing was painted between the frames";
    EXPECT_EQ(pixelAt(*image, 42, 40).w, 0) << "unturned, the blue frame would reach here";
    EXPECT_EQ(image->colorFormat(), core::EColorFormat_BGRA);
}

// A striped frame: blue counts every third row, green the columns, red
// tells the frame.
Utilities::Types::Basic::ImageWithTransform stripedFrame(
    int width, int height, std::uint8_t red, std::int32_t id)
{
    auto striped = frame(width, height, Bgra{0, 0, red, 255}, kPixel, id);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = striped.image().data() + y * striped.image().bytesPerLine();
        for (int x = 0; x < width; ++x) {
            row[4 * x] = std::uint8_t(y / 3);
            row[4 * x + 1] = std::uint8_t(x);
        }
    }
    return striped;
}

TEST(BakerQt, TallPageIsPaintedWholeAcrossItsBands)
{
    // Two frames taller than the bands the page is painted in, the later one
    // over the lower part of the earlier: every row of the page comes from
    // the frame on top, where the bands meet too. The painter may put a
    // frame a row or column off where its place rounds (by the floating
    // point of its transform), and blends the frames' edges.
    constexpr int kWidth = 30;
    constexpr int kHeight = 700;
    constexpr int kOffset = 300;
    BakerQt baker;
    baker.setResolution(254);
    baker.addFrame(stripedFrame(kWidth, kHeight, 10, 1));
    baker.addFrame(stripedFrame(kWidth, kHeight, 20, 2));
    const pose2 upper{0.5 * kWidth * kPixel, 0.5 * kHeight * kPixel, 0.0};
    const pose2 lower{upper.x, upper.y + kOffset * kPixel, 0.0};
    const BlenderAbstract::BoundingBox box{0.0, 0.0, kWidth * kPixel, (kHeight + kOffset) * kPixel};
    const auto image = baker.bake({{1, upper}, {2, lower}}, 0, box);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width(), std::uint32_t(kWidth));
    ASSERT_EQ(image->height(), std::uint32_t(kHeight + kOffset));
    const auto near = [](int value, int expected) { return std::abs(value - expected) <= 1; };
    int wrong = 0;
    for (int y = 1; y + 1 < kHeight + kOffset; ++y) {
        if (std::abs(y - kOffset) <= 1)
            continue;
        const bool onTop = y > kOffset;
        const int row = onTop ? y - kOffset : y;
        for (int x = 1; x + 1 < kWidth; ++x) {
            const core::uchar4 p = pixelAt(*image, x, y);
            const bool right = near(p.x, row / 3) && near(p.y, x) && p.z == (onTop ? 20 : 10) && p.w == 255;
            if (!right && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << ", " << y << " is " << int(p.x) << " " << int(p.y) << " "
                              << int(p.z) << " " << int(p.w);
        }
    }
    EXPECT_EQ(wrong, 0);
}

// A frame with soft borders as the blender gives them (alpha rising over
// `ramp` pixels from each side) over a fine pattern, so that where a pixel
// is sampled shows in its colour.
Utilities::Types::Basic::ImageWithTransform softFrame(
    int width, int height, int ramp, double pixel, std::int32_t id)
{
    auto soft = frame(width, height, Bgra{0, 0, 0, 255}, pixel, id);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = soft.image().data() + y * soft.image().bytesPerLine();
        for (int x = 0; x < width; ++x) {
            const int edge = std::min({x, y, width - 1 - x, height - 1 - y});
            row[4 * x] = std::uint8_t(128 + 127 * std::sin(0.9 * x + 0.3 * id));
            row[4 * x + 1] = std::uint8_t(128 + 127 * std::cos(0.7 * y - 0.2 * id));
            row[4 * x + 2] = std::uint8_t((x * 7 + y * 13 + id * 29) % 256);
            row[4 * x + 3] = std::uint8_t(std::min(255, 255 * edge / ramp));
        }
    }
    return soft;
}

// Kept pixels at the camera's resolution and shrunk to half.
struct SoftPathCase {
    double pixel; // metres per camera pixel
    int dpi;
};
constexpr SoftPathCase kSoftPathCases[] = {{kPixel, 254}, {0.0254 / 600.0, 300}};

// Soft, turned frames a few pixels apart along a bent path, each over most
// of the one before, baked by the baker made ready by `prepare`.
template <class Prepare> std::shared_ptr<BakerQt::Image> bakeSoftPath(const SoftPathCase& c, Prepare prepare)
{
    BakerQt baker;
    prepare(baker);
    baker.setResolution(c.dpi);
    std::map<std::int32_t, pose2> poses;
    constexpr int kWidth = 60;
    constexpr int kHeight = 120;
    for (std::int32_t id = 1; id <= 40; ++id) {
        baker.addFrame(softFrame(kWidth, kHeight, 14, c.pixel, id));
        const double t = 0.1 * id;
        poses[id] = pose2{c.pixel * (6.0 * id + 10.0 * std::sin(t)), c.pixel * 30.0 * std::cos(1.3 * t),
            0.35 * std::sin(2.0 * t)};
    }
    const BlenderAbstract::BoundingBox box{
        -kHeight * c.pixel, -kHeight * c.pixel, (240 + kHeight) * c.pixel, kHeight * c.pixel};
    return baker.bake(poses, 0, box);
}

// How two bakes of one page differ: pixels where a colour shows in either.
struct PageDifference {
    int shown = 0;
    int opaque = 0; // opaque in the first
    int levelOff = 0; // a channel a level off, none more
    int moreOff = 0;
};

PageDifference compare(const BakerQt::Image& a, const BakerQt::Image& b, const std::string& label)
{
    PageDifference difference;
    for (std::uint32_t y = 0; y < a.height(); ++y)
        for (std::uint32_t x = 0; x < a.width(); ++x) {
            const core::uchar4 p = pixelAt(a, int(x), int(y));
            const core::uchar4 q = pixelAt(b, int(x), int(y));
            if (p.w == 0 && q.w == 0)
                continue; // no colour shows
            ++difference.shown;
            difference.opaque += p.w == 255;
            const int off = std::max(
                {std::abs(p.x - q.x), std::abs(p.y - q.y), std::abs(p.z - q.z), std::abs(p.w - q.w)});
            difference.levelOff += off == 1;
            if (off > 1 && ++difference.moreOff <= 5)
                ADD_FAILURE() << label << ": pixel " << x << ", " << y << " is " << int(p.x) << " "
                              << int(p.y) << " " << int(p.z) << " " << int(p.w) << " against " << int(q.x)
                              << " " << int(q.y) << " " << int(q.z) << " " << int(q.w);
        }
    return difference;
}

// Two bakes of the same frames: the same size, and the same pixels where they
// show, but for a few colours a level off (at most 0.2 %), none more.
void expectAtMostALevelOff(const std::shared_ptr<BakerQt::Image>& expected,
    const std::shared_ptr<BakerQt::Image>& baked, const std::string& label)
{
    ASSERT_TRUE(expected && baked) << label;
    ASSERT_EQ(baked->width(), expected->width()) << label;
    ASSERT_EQ(baked->height(), expected->height()) << label;
    const PageDifference difference = compare(*expected, *baked, label);
    EXPECT_GT(difference.opaque, 5000) << label;
    EXPECT_EQ(difference.moreOff, 0) << label;
    EXPECT_LE(difference.levelOff, difference.opaque / 500)
        << label << ": at most 0.2 % of the pixels a level off";
}

TEST(BakerQt, LeavingOutHiddenPixelsPaintsThePageAsPaintingEveryOne)
{
    // What a later frame covers opaquely is left out, the rest painted as
    // before. Only the part of a frame that reaches the pixels left is
    // drawn, and the painter's steps along its cut rows may round otherwise:
    // a few colours may be a level off, none more; so whether the hidden
    // pixels are left out at the rows' ends or wherever they lie.
    for (const SoftPathCase& c : kSoftPathCases)
        for (const BakerQt::HiddenCut cut : {BakerQt::HiddenCut::Everywhere, BakerQt::HiddenCut::RowEnds}) {
            const std::string label = std::to_string(c.dpi) + " dpi, hidden pixels left out "
                + (cut == BakerQt::HiddenCut::Everywhere ? "everywhere" : "at the rows' ends");
            const auto painted = bakeSoftPath(c, [](BakerQt& baker) { baker.setSkipHidden(false); });
            const auto skipped = bakeSoftPath(c, [cut](BakerQt& baker) { baker.setHiddenCut(cut); });
            expectAtMostALevelOff(painted, skipped, label);
        }
}

TEST(BakerQt, LeavingOutHiddenPixelsEverywhereBakesThePageOfTheRowsEnds)
{
    // The page as it was baked when only the rows' ends were left out, on
    // the same turned and shifted frames: the same pixels where they show,
    // a few colours a level off where a cut row is sampled afresh.
    for (const SoftPathCase& c : kSoftPathCases) {
        const std::string label = std::to_string(c.dpi) + " dpi";
        const auto rowEnds
            = bakeSoftPath(c, [](BakerQt& baker) { baker.setHiddenCut(BakerQt::HiddenCut::RowEnds); });
        const auto everywhere = bakeSoftPath(c, [](BakerQt&) {});
        expectAtMostALevelOff(rowEnds, everywhere, label);
    }
}

TEST(BakerQt, ColourFramesWithoutAlphaBakeAsOpaqueOnes)
{
    // A frame of three channels is shrunk without an alpha of its own; it
    // bakes as the same frame with an opaque alpha does.
    constexpr int kSide = 40;
    const double pixel600 = 0.0254 / 600.0;
    const auto baked = [&](int channels) {
        auto striped = frame(kSide, kSide, Bgra{0, 0, 0, 255}, pixel600, 1, channels);
        for (int y = 0; y < kSide; ++y) {
            std::uint8_t* row = striped.image().data() + y * striped.image().bytesPerLine();
            for (int x = 0; x < kSide; ++x) {
                row[channels * x] = std::uint8_t(6 * y);
                row[channels * x + 1] = std::uint8_t(6 * x);
                row[channels * x + 2] = std::uint8_t(3 * (x + y));
            }
        }
        BakerQt baker;
        baker.setResolution(300);
        baker.addFrame(striped);
        EXPECT_EQ(baker.frameCount(), 1) << channels << " channels";
        const double half = 0.5 * kSide * pixel600;
        return baker.bake(
            {{1, pose2{0.0, 0.0, 0.3}}}, 0, BlenderAbstract::BoundingBox{-half, -half, half, half});
    };
    const auto opaque = baked(4);
    const auto colourOnly = baked(3);
    ASSERT_TRUE(opaque && colourOnly);
    ASSERT_EQ(opaque->width(), colourOnly->width());
    ASSERT_EQ(opaque->height(), colourOnly->height());
    int differing = 0;
    for (std::uint32_t y = 0; y < opaque->height(); ++y)
        for (std::uint32_t x = 0; x < opaque->width(); ++x) {
            const core::uchar4 a = pixelAt(*opaque, int(x), int(y));
            const core::uchar4 b = pixelAt(*colourOnly, int(x), int(y));
            differing += a.x != b.x || a.y != b.y || a.z != b.z || a.w != b.w;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(pixelAt(*colourOnly, int(colourOnly->width() / 2), int(colourOnly->height() / 2)).w, 255);
}

TEST(BakerQt, PosesWithoutKeptFrameAndRepeatedIdsAreSkipped)
{
    BakerQt baker;
    baker.setResolution(254);
    baker.addFrame(frame(10, 10, Bgra{0, 0, 255, 255}, kPixel, 1));
    baker.addFrame(frame(10, 10, Bgra{0, 255, 0, 255}, kPixel, 1)); // same id: dropped
    EXPECT_EQ(baker.frameCount(), 1);
    const auto image = baker.bake({{1, pose2{}}, {7, pose2{0.002, 0, 0}}}, 0, boxAround({{}}, 10, 10));
    ASSERT_TRUE(image);
    EXPECT_EQ(pixelAt(*image, 5, 5).z, 255) << "the first frame of an id is kept";
}

TEST(BakerQt, SizeLimitLowersTheResolution)
{
    testsupport::RecordingLog log;
    BakerQt baker;
    baker.setResolution(254);
    baker.addFrame(frame(100, 100, Bgra{50, 60, 70, 255}, kPixel, 1));
    const auto box = boxAround({{}}, 100, 100);

    const auto unlimited = baker.bake({{1, pose2{}}}, 0, box);
    ASSERT_TRUE(unlimited);
    EXPECT_EQ(unlimited->width(), 100u) << "a limit of 0 never zooms";

    const auto ample = baker.bake({{1, pose2{}}}, 1000000, box);
    ASSERT_TRUE(ample);
    EXPECT_EQ(ample->width(), 100u);
    EXPECT_FALSE(log.contains("Emergency zoom"));

    const unsigned limit = 10000; // a quarter of the 40000 bytes asked for
    const auto zoomed = baker.bake({{1, pose2{}}}, limit, box);
    ASSERT_TRUE(zoomed);
    const double bytes = 4.0 * zoomed->width() * zoomed->height();
    EXPECT_LE(bytes, limit * 1.05);
    EXPECT_GE(bytes, limit * 0.9);
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Warning, kBakerTag, "Emergency zoom! Requested image size: 0 MB"));
    EXPECT_EQ(zoomed->width(), 50u);
    EXPECT_EQ(pixelAt(*zoomed, 25, 25).x, 50) << "the frame is painted at the lower resolution";
}

TEST(BakerQt, AlphaIsCleanedToOpaqueOrTransparent)
{
    struct Case {
        std::uint8_t alpha;
        core::uchar4 expected;
    };
    for (const Case& c : {Case{3, {0, 0, 0, 0}}, Case{6, {10, 20, 30, 255}}, Case{255, {10, 20, 30, 255}}}) {
        BakerQt baker;
        baker.setResolution(254);
        baker.addFrame(frame(10, 10, Bgra{10, 20, 30, c.alpha}, kPixel, 1));
        const auto image = baker.bake({{1, pose2{}}}, 0, boxAround({{}}, 10, 10));
        ASSERT_TRUE(image);
        const core::uchar4 p = pixelAt(*image, 5, 5);
        EXPECT_EQ(int(p.w), int(c.expected.w)) << "alpha " << int(c.alpha);
        if (c.expected.w == 255) {
            // The painter blends the colour by its alpha: only check it survived.
            EXPECT_GT(int(p.z), 0) << "alpha " << int(c.alpha);
        } else {
            EXPECT_EQ(int(p.x) + int(p.y) + int(p.z), 0) << "alpha " << int(c.alpha);
        }
    }
}

TEST(BakerQt, EveryFrameBakesWithItsOwnAlphaWhereFramesShareOrDifferInIt)
{
    // Frames side by side, each 10 px wide with 10 px between them; their
    // alpha alternates, and the last is transparent on its left half only.
    struct Case {
        std::uint8_t left; // alpha of the frame's left half
        std::uint8_t right;
    };
    const Case cases[] = {{255, 255}, {255, 255}, {3, 3}, {255, 255}, {3, 255}};
    BakerQt baker;
    baker.setResolution(254);
    std::map<std::int32_t, pose2> poses;
    std::vector<pose2> centres;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto f = frame(10, 10, Bgra{10, 20, 30, cases[i].left}, kPixel, std::int32_t(i + 1));
        for (int y = 0; y < 10; ++y)
            for (int x = 5; x < 10; ++x)
                f.image().data()[y * f.image().bytesPerLine() + 4 * x + 3] = cases[i].right;
        baker.addFrame(f);
        const pose2 at{0.002 * double(i), 0.0, 0.0};
        poses[std::int32_t(i + 1)] = at;
        centres.push_back(at);
    }
    const auto image = baker.bake(poses, 0, boxAround({centres.front(), centres.back()}, 10, 10));
    ASSERT_TRUE(image);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const int x0 = 20 * int(i);
        EXPECT_EQ(int(pixelAt(*image, x0 + 2, 5).w), cases[i].left == 255 ? 255 : 0) << "frame " << i + 1;
        EXPECT_EQ(int(pixelAt(*image, x0 + 7, 5).w), cases[i].right == 255 ? 255 : 0) << "frame " << i + 1;
        if (cases[i].right == 255) {
            EXPECT_EQ(int(pixelAt(*image, x0 + 7, 5).z), 30) << "frame " << i + 1 << " keeps its colour";
        }
    }
}

TEST(BakerQt, RemoveLastForgetsTheHighestIds)
{
    struct Case {
        int remove;
        int left;
        int highestLeft;
    };
    for (const Case& c : {Case{0, 4, 4}, Case{1, 3, 3}, Case{3, 1, 1}, Case{10, 0, 0}}) {
        BakerQt baker;
        baker.setResolution(254);
        for (int id : {3, 1, 4, 2})
            baker.addFrame(frame(4, 4, Bgra{0, 0, 255, 255}, kPixel, id));
        baker.removeLast(c.remove);
        EXPECT_EQ(baker.frameCount(), c.left) << "removeLast " << c.remove;
        if (c.left == 0)
            continue;
        // The highest id left still bakes; the one above it is gone.
        const auto kept = baker.bake({{c.highestLeft, pose2{}}}, 0, boxAround({{}}, 4, 4));
        ASSERT_TRUE(kept);
        EXPECT_EQ(pixelAt(*kept, 2, 2).w, 255);
        if (c.highestLeft < 4) {
            const auto gone = baker.bake({{c.highestLeft + 1, pose2{}}}, 0, boxAround({{}}, 4, 4));
            ASSERT_TRUE(gone);
            EXPECT_EQ(pixelAt(*gone, 2, 2).w, 0);
        }
    }
}

TEST(BakerQt, ResetForgetsFramesAndResolution)
{
    BakerQt baker;
    baker.setResolution(300);
    baker.addFrame(frame(40, 20, Bgra{9, 9, 9, 255}, 0.0254 / 600.0, 1));
    baker.reset();
    EXPECT_EQ(baker.frameCount(), 0);
    EXPECT_EQ(baker.frameBytes(), 0);
    EXPECT_EQ(baker.resolution(), -1);
    baker.setResolution(0);
    baker.addFrame(frame(40, 20, Bgra{9, 9, 9, 255}, kPixel, 1));
    EXPECT_FLOAT_EQ(baker.scale(), 1.0f) << "the next first frame sets the scale anew";
}

TEST(BakerQt, UnusableFramesAndEmptyOutputAreRefusedWithoutCrash)
{
    testsupport::RecordingLog log;
    BakerQt baker;
    baker.setResolution(254);
    baker.addFrame(frame(10, 10, Bgra{1, 1, 1, 1}, kPixel, 1, 1)); // grey
    baker.addFrame(Utilities::Types::Basic::ImageWithTransform(2)); // no pixels
    EXPECT_EQ(baker.frameCount(), 0);
    EXPECT_EQ(log.warnings().size(), 2u);

    baker.addFrame(frame(10, 10, Bgra{1, 2, 3, 255}, kPixel, 3, 3)); // three channels are kept
    EXPECT_EQ(baker.frameCount(), 1);
    const auto image = baker.bake({{3, pose2{}}}, 0, boxAround({{}}, 10, 10));
    ASSERT_TRUE(image);
    EXPECT_EQ(int(pixelAt(*image, 5, 5).w), 255);

    EXPECT_FALSE(baker.bake({{3, pose2{}}}, 0, BlenderAbstract::BoundingBox{0, 0, 0, 0}));
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Error, kBakerTag, "Cannot bake an image of"));
}

TEST(BakerQt, FrameShrunkToNothingIsRefused)
{
    testsupport::RecordingLog log;
    BakerQt baker;
    baker.setResolution(1); // a 254th of the camera's resolution
    baker.addFrame(frame(200, 200, Bgra{1, 2, 3, 255}, kPixel, 1));
    EXPECT_EQ(baker.frameCount(), 1) << "200 pixels shrink to one";
    baker.addFrame(frame(200, 20, Bgra{1, 2, 3, 255}, kPixel, 2));
    EXPECT_EQ(baker.frameCount(), 1);
    EXPECT_TRUE(log.has(BaseLogger::ELevel_Warning, kBakerTag, "Frame 2 not kept: shrunk by 254"));
    const auto image = baker.bake({{1, pose2{}}, {2, pose2{}}}, 0, boxAround({{}}, 200, 200));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 1u);
}

} // namespace
