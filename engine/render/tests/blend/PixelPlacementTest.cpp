// Where a frame's pixels land, baked and live, against a page whose features
// are known to a fraction of a pixel. The frames are cut from a page of dark
// round dots at generic sub-pixel positions: frame pixel (i, j) shows the page
// at pose * (t * (i, j)), t being the frame's pixel-to-frame transform (the
// centre of pixel (i, j) is at t * (i, j), as the simulator and the tracking
// have it). Each dot's centroid in the baked image and in the live image must
// be where the page puts it.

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
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using rendering::BakerQt;
using rendering::Blender;
using rendering::BlenderAbstract;
using rendering::Command;
using Utilities::Types::Basic::affine2;
using Utilities::Types::Basic::ImageWithTransform;
using Utilities::Types::Basic::pose2;
using Utilities::Types::Basic::SharedIplImage;

constexpr double kPi = 3.14159265358979323846;
constexpr double kPixel = 0.0001; // metres a camera pixel, 254 dpi
constexpr int kWidth = 128;
constexpr int kHeight = 96;
constexpr double kSigma = 3.0; // the dots' radius, camera pixels
constexpr double kDepth = 200.0; // darkness of a dot's centre on the white page
constexpr double kTolerance = 0.05; // output pixels

// The pipeline's transform (pixel (i, j) at s * (i + 1/2, j + 1/2)) and one
// with the frame's centre at the origin, as other callers give.
const affine2 kPipelineTransform{kPixel, 0.0, 0.0, kPixel, kPixel / 2, kPixel / 2};
const affine2 kCentredTransform{kPixel, 0.0, 0.0, kPixel, -0.5 * kWidth* kPixel, -0.5 * kHeight* kPixel};

struct Point {
    double x, y;
};

// A slanted lattice of dots 27 pixels apart, none on a pixel's centre.
const std::vector<Point>& pageDots()
{
    static const std::vector<Point> dots = [] {
        std::vector<Point> result;
        for (int m = -10; m <= 10; ++m) {
            for (int n = -10; n <= 10; ++n)
                result.push_back(
                    {(m * 27.3 + n * 3.1 + 0.37) * kPixel, (n * 26.9 - m * 2.7 + 0.61) * kPixel});
        }
        return result;
    }();
    return dots;
}

double pageDarkness(const Point& p)
{
    double darkness = 0.0;
    for (const Point& dot : pageDots()) {
        const double dx = (p.x - dot.x) / kPixel;
        const double dy = (p.y - dot.y) / kPixel;
        const double d2 = dx * dx + dy * dy;
        if (d2 < 64.0 * kSigma * kSigma)
            darkness += kDepth * std::exp(-d2 / (2.0 * kSigma * kSigma));
    }
    return darkness;
}

Point apply(const affine2& t, double i, double j)
{
    return {t.a00 * i + t.a01 * j + t.tx, t.a10 * i + t.a11 * j + t.ty};
}

Point toPage(const pose2& pose, const Point& f)
{
    const double c = std::cos(pose.phi);
    const double s = std::sin(pose.phi);
    return {c * f.x - s * f.y + pose.x, s * f.x + c * f.y + pose.y};
}

// The frame pixel (as a fractional index) that shows page point p.
Point toFramePixel(const pose2& pose, const affine2& t, const Point& p)
{
    const double c = std::cos(pose.phi);
    const double s = std::sin(pose.phi);
    const double dx = p.x - pose.x;
    const double dy = p.y - pose.y;
    const double fx = c * dx + s * dy - t.tx;
    const double fy = -s * dx + c * dy - t.ty;
    const double det = t.a00 * t.a11 - t.a01 * t.a10;
    return {(t.a11 * fx - t.a01 * fy) / det, (-t.a10 * fx + t.a00 * fy) / det};
}

ImageWithTransform cutFrame(const pose2& pose, const affine2& t, std::int32_t id)
{
    SharedIplImage image = SharedIplImage::create(kWidth, kHeight, IPL_DEPTH_8U, 4);
    for (int j = 0; j < kHeight; ++j) {
        std::uint8_t* row = image.data() + j * image.bytesPerLine();
        for (int i = 0; i < kWidth; ++i) {
            const double value = 255.0 - pageDarkness(toPage(pose, apply(t, i, j)));
            const auto level = std::uint8_t(std::lround(std::clamp(value, 0.0, 255.0)));
            row[4 * i] = row[4 * i + 1] = row[4 * i + 2] = level;
            row[4 * i + 3] = 255;
        }
    }
    return ImageWithTransform(image, t, id, 0);
}

// The dots a frame shows whole, away from its edges.
std::vector<Point> dotsInside(const pose2& pose, const affine2& t)
{
    const double margin = 5.0 * kSigma;
    std::vector<Point> inside;
    for (const Point& dot : pageDots()) {
        const Point f = toFramePixel(pose, t, dot);
        if (f.x >= margin && f.x <= kWidth - 1 - margin && f.y >= margin && f.y <= kHeight - 1 - margin)
            inside.push_back(dot);
    }
    return inside;
}

// The page's box around a frame (metres), a few pixels wider than it; its
// corner is a fraction of a pixel off the frame's grid, as a page's box is
// for all frames but the one or two that make it.
BlenderAbstract::BoundingBox footprint(const pose2& pose, const affine2& t, Point margin = {3.37, 2.71})
{
    BlenderAbstract::BoundingBox box{1e9, 1e9, -1e9, -1e9};
    for (const Point& corner : {Point{-0.5, -0.5}, Point{kWidth - 0.5, -0.5}, Point{-0.5, kHeight - 0.5},
             Point{kWidth - 0.5, kHeight - 0.5}}) {
        const Point p = toPage(pose, apply(t, corner.x, corner.y));
        box.minX = std::min(box.minX, p.x - margin.x * kPixel);
        box.minY = std::min(box.minY, p.y - margin.y * kPixel);
        box.maxX = std::max(box.maxX, p.x + 3 * kPixel);
        box.maxY = std::max(box.maxY, p.y + 3 * kPixel);
    }
    return box;
}

// The darkness-weighted centroid of the dot near `guess` (pixel indices, a
// pixel's centre at its index), in a window re-centred on each estimate.
Point centroid(const std::function<double(int x, int y)>& darkness, Point guess, double radius)
{
    Point c = guess;
    for (int pass = 0; pass < 4; ++pass) {
        double sum = 0.0;
        double sx = 0.0;
        double sy = 0.0;
        for (int y = int(std::ceil(c.y - radius)); y <= int(std::floor(c.y + radius)); ++y) {
            for (int x = int(std::ceil(c.x - radius)); x <= int(std::floor(c.x + radius)); ++x) {
                const double w = darkness(x, y);
                sum += w;
                sx += w * x;
                sy += w * y;
            }
        }
        if (!(sum > 0.0))
            return {NAN, NAN};
        c = {sx / sum, sy / sum};
    }
    return c;
}

// Every dot's centroid against where `expected` puts it; returns the largest
// error on either axis.
double checkDots(const std::vector<Point>& dots, const std::function<Point(const Point&)>& expected,
    const std::function<double(int, int)>& darkness, double outputPixelsPerCameraPixel)
{
    EXPECT_GE(dots.size(), 6u) << "the frame shows too few dots to tell";
    double worst = 0.0;
    for (const Point& dot : dots) {
        const Point truth = expected(dot);
        const Point found = centroid(darkness, truth, 4.0 * kSigma * outputPixelsPerCameraPixel);
        const double ex = found.x - truth.x;
        const double ey = found.y - truth.y;
        EXPECT_NEAR(ex, 0.0, kTolerance) << "x of the dot at (" << truth.x << ", " << truth.y << ")";
        EXPECT_NEAR(ey, 0.0, kTolerance) << "y of the dot at (" << truth.x << ", " << truth.y << ")";
        worst = std::max({worst, std::abs(ex), std::abs(ey)});
    }
    return worst;
}

struct BakeCase {
    const char* name;
    pose2 pose;
    int dpi; // 254 is the camera's own
    bool centred; // the centred transform instead of the pipeline's
    Point margin = {3.37, 2.71}; // of the box around the frame, camera pixels
};

TEST(PixelPlacement, BakedDotsLandWhereThePagePutsThem)
{
    const BakeCase cases[] = {
        {"unturned", {0.00123, -0.00071, 0.0}, 254, false},
        // Unturned at the camera's resolution the frame is only moved: the
        // box's corner a quarter, a half and a whole pixel off its grid.
        {"unturned, box a quarter off", {0.00123, -0.00071, 0.0}, 254, false, {3.25, 3.75}},
        {"unturned, box a half off", {0.00123, -0.00071, 0.0}, 254, false, {3.5, 2.5}},
        {"unturned, box on the grid in x", {0.00123, -0.00071, 0.0}, 254, false, {3.0, 2.71}},
        {"unturned, box 0.45 off in x", {-0.00211, 0.00093, 0.0}, 254, false, {3.45, 2.71}},
        {"unturned at half the dpi", {0.00123, -0.00071, 0.0}, 127, false, {3.5, 2.5}},
        {"quarter turn", {-0.00234, 0.00317, kPi / 2}, 254, false},
        {"half turn", {0.00311, 0.00052, kPi}, 254, false},
        {"0.3 rad", {0.00047, 0.00129, 0.3}, 254, false},
        {"0.3 rad, centred transform", {0.00047, 0.00129, 0.3}, 254, true},
        {"-0.3 rad at half the dpi", {-0.00113, 0.00201, -0.3}, 127, false},
        {"quarter turn at half the dpi", {0.00207, -0.00143, kPi / 2}, 127, false},
        {"1.2 rad at 110 dpi", {0.00133, 0.00089, 1.2}, 110, false},
        {"half turn at 110 dpi", {-0.00052, -0.00177, kPi}, 110, true},
    };
    for (const BakeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const affine2 t = c.centred ? kCentredTransform : kPipelineTransform;
        BakerQt baker;
        baker.setResolution(c.dpi);
        baker.addFrame(cutFrame(c.pose, t, 1));
        ASSERT_EQ(baker.frameCount(), 1);
        const BlenderAbstract::BoundingBox box = footprint(c.pose, t, c.margin);
        const auto image = baker.bake({{1, c.pose}}, 0, box);
        ASSERT_TRUE(image);

        // Baked pixel (x, y) covers the page from box corner + (x, y) to
        // + (x + 1, y + 1) output pixels.
        const double outputPixel = 0.0254 / c.dpi;
        const auto expected = [&](const Point& dot) {
            return Point{(dot.x - box.minX) / outputPixel - 0.5, (dot.y - box.minY) / outputPixel - 0.5};
        };
        const auto darkness = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= int(image->width()) || y >= int(image->height()))
                return 0.0;
            const core::uchar4 p = *image->pixel(x, y);
            return p.w == 255 ? 255.0 - p.y : 0.0;
        };
        const double worst = checkDots(dotsInside(c.pose, t), expected, darkness, kPixel / outputPixel);
        RecordProperty(std::string("worst ") + c.name, std::to_string(worst));
    }
}

struct LiveCase {
    const char* name;
    pose2 pose;
    double subsampling;
    bool nonPowerOfTwo;
};

class PixelPlacementLive : public testsupport::GlTest {
protected:
    void TearDown() override
    {
        m_blender.reset(); // its textures go while the context is current
        testsupport::GlTest::TearDown();
    }

    std::unique_ptr<Blender> m_blender;
};

TEST_F(PixelPlacementLive, LiveDotsLandWhereThePagePutsThem)
{
    const LiveCase cases[] = {
        {"unturned", {0.00123, -0.00071, 0.0}, 1.0, false},
        {"quarter turn", {-0.00234, 0.00317, kPi / 2}, 1.0, false},
        {"half turn", {0.00311, 0.00052, kPi}, 1.0, true},
        {"0.3 rad", {0.00047, 0.00129, 0.3}, 1.0, false},
        {"0.3 rad, subsampled by 2", {0.00047, 0.00129, 0.3}, 2.0, true},
        {"-1.2 rad, subsampled as at start-up", {-0.00113, 0.00201, -1.2}, 2.2212212, false},
    };
    for (const LiveCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_blender = std::make_unique<Blender>(
            std::make_shared<BakerQt>(), kWidth, kHeight, true, 100, kPixel, kPixel, 0.0, 0.5, false, false);
        m_blender->setLiveSubsamplingFactor(c.subsampling);
        if (c.nonPowerOfTwo)
            m_blender->setNonPowerOfTwoTextures(true);
        Command insert;
        insert.kind = Command::EType_InsertImage;
        insert.id = 1;
        insert.image = cutFrame(c.pose, kPipelineTransform, 1);
        insert.pose = c.pose;
        m_blender->addCommand(insert);
        m_blender->processCommands();
        ASSERT_EQ(m_blender->frameCount(), 1);

        // Live-image coordinates are page metres over the pixel size; target
        // pixel (x, y) covers live (x0 + x, y0 + y) to (x0 + x + 1, y0 + y + 1).
        const BlenderAbstract::BoundingBox box = footprint(c.pose, kPipelineTransform);
        const int x0 = int(std::floor(box.minX / kPixel));
        const int y0 = int(std::floor(box.minY / kPixel));
        const int width = int(std::ceil(box.maxX / kPixel)) - x0;
        const int height = int(std::ceil(box.maxY / kPixel)) - y0;
        QMatrix4x4 projection;
        projection.ortho(float(x0), float(x0 + width), float(y0), float(y0 + height), -1.f, 1.f);
        gltest::RenderTarget target(width, height);
        target.render([&] { m_blender->draw(0, projection); });
        const auto pixels = target.fbo().getImage(width, height, 4, 0, 0);
        ASSERT_TRUE(pixels);
        const auto& rgba = static_cast<const core::ImageRawManagedUChar4&>(*pixels);

        const auto expected = [&](const Point& dot) {
            return Point{dot.x / kPixel - x0 - 0.5, dot.y / kPixel - y0 - 0.5};
        };
        const auto darkness = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= width || y >= height)
                return 0.0;
            const core::uchar4 p = *rgba.pixel(x, y);
            return p.w == 255 ? 255.0 - p.y : 0.0;
        };
        const double worst = checkDots(dotsInside(c.pose, kPipelineTransform), expected, darkness, 1.0);
        RecordProperty(std::string("worst ") + c.name, std::to_string(worst));
        m_blender.reset();
    }
}

} // namespace
