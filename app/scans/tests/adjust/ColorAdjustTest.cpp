/*
 * These tests pin down the arithmetic of ScanManager::applyFilter and the hue matrix behind it.
 * Most cases filter a single pixel whose four bytes are written and read directly in memory, so
 * that rounding, clamping and alpha show up exactly. The rest cover in-place use, shared image
 * data, premultiplied formats and images that the filter has to turn down.
 */
#include "scans/adjust/ColorMatrix.h"
#include "scans/store/ScanManager.h"

#include <gtest/gtest.h>

#include <QImage>

#include <array>

namespace {

using Bytes = std::array<int, 4>; // blue, green, red, alpha as in memory

// Writing raw bytes avoids the conversion that setPixel would make for a premultiplied format. The
// format must use four bytes per pixel.
QImage onePixel(const Bytes& b, QImage::Format format = QImage::Format_ARGB32)
{
    QImage image(1, 1, format);
    uchar* p = image.bits();
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uchar>(b[i]);
    return image;
}

Bytes bytesOf(const QImage& image, int x = 0, int y = 0)
{
    const uchar* p = image.constScanLine(y) + 4 * x;
    return {p[0], p[1], p[2], p[3]};
}

ColorSettings settings(float hue, float saturation, float brightness, float contrast)
{
    return ColorSettings{hue, saturation, brightness, contrast, QColor(Qt::white)};
}

} // namespace

// Saturation 255 and contrast 100 are the neutral settings. The saturation rows fit grey weights
// of 0.299, 0.587 and 0.114: blue 200, green 100, red 50 give 96.45, stored as 96. Contrast turns
// about 127: at 50 percent, black becomes 63.5 and rounds to the even 64, while at 200 percent,
// 128 becomes 256 - 127 = 129. Hue 120 sends 0.6992 of red 255 to green, which is 178, and clamps
// the negative red and blue to 0.
TEST(ColorAdjust, SettingsMoveThePixelsAsExpected)
{
    const struct {
        const char* what;
        ColorSettings settings;
        Bytes in, out;
    } cases[] = {
        {"neutral", ColorSettings::neutral(), {200, 100, 50, 255}, {200, 100, 50, 255}},
        {"neutral keeps alpha", ColorSettings::neutral(), {3, 250, 77, 12}, {3, 250, 77, 12}},
        {"saturation 0 greys", settings(0, 0, 0, 100), {200, 100, 50, 255}, {96, 96, 96, 255}},
        {"saturation 510 doubles", settings(0, 510, 0, 100), {100, 100, 120, 255}, {94, 94, 134, 255}},
        {"brightness lifts black", settings(0, 255, 50, 100), {0, 0, 0, 255}, {50, 50, 50, 255}},
        {"brightness saturates white", settings(0, 255, 50, 100), {255, 255, 255, 255}, {255, 255, 255, 255}},
        {"brightness fraction truncates", settings(0, 255, -0.5f, 100), {10, 10, 10, 255}, {10, 10, 10, 255}},
        {"contrast halves, tie to even", settings(0, 255, 0, 50), {0, 0, 0, 255}, {64, 64, 64, 255}},
        {"contrast halves white", settings(0, 255, 0, 50), {255, 255, 255, 255}, {191, 191, 191, 255}},
        {"contrast doubles", settings(0, 255, 0, 200), {128, 128, 128, 255}, {129, 129, 129, 255}},
        {"hue 120 turns red green", settings(120, 255, 0, 100), {0, 0, 255, 255}, {0, 178, 0, 255}},
        {"hue 120 keeps grey", settings(120, 255, 0, 100), {90, 90, 90, 255}, {90, 90, 90, 255}},
        {"hue 120 keeps white", settings(120, 255, 0, 100), {255, 255, 255, 255}, {255, 255, 255, 255}},
        {"hue 180", settings(180, 255, 0, 100), {0, 0, 255, 255}, {157, 157, 0, 255}},
    };
    for (const auto& c : cases) {
        const QImage source = onePixel(c.in);
        // The target starts with odd values, so a filter that wrote nothing would fail even in the
        // neutral cases.
        QImage target = onePixel({1, 2, 3, 4});
        ScanManager::applyFilter(source, target, c.settings);
        EXPECT_EQ(bytesOf(target), c.out) << c.what;
        EXPECT_EQ(bytesOf(source), c.in) << c.what << ": source changed";
    }
}

// Hue and contrast are cut towards zero, not rounded: 179.9 acts as 179, -30.7 as -30 rather than
// -31, and 150.9 as 150.
TEST(ColorAdjust, FractionsOfHueAndContrastAreDropped)
{
    const struct {
        ColorSettings fractional, whole;
    } cases[] = {
        {settings(179.9f, 255, 0, 100), settings(179, 255, 0, 100)},
        {settings(-30.7f, 255, 0, 100), settings(-30, 255, 0, 100)},
        {settings(0, 255, 0, 150.9f), settings(0, 255, 0, 150)},
    };
    for (const auto& c : cases) {
        const QImage source = onePixel({30, 60, 240, 255});
        QImage a = source.copy();
        QImage b = source.copy();
        ScanManager::applyFilter(source, a, c.fractional);
        ScanManager::applyFilter(source, b, c.whole);
        EXPECT_EQ(bytesOf(a), bytesOf(b)) << c.fractional.hue << " " << c.fractional.contrast;
    }
}

TEST(ColorAdjust, HueRotationMatrixKeepsGreysAndLuminance)
{
    ColorMatrix m;
    m.rotateHue(120);
    // Rows are the input channels red, green and blue, columns the outputs. Each column adds up to
    // 1, for example -0.3008 + 0.5274 + 0.7734, which is why greys keep their value.
    const float expected[3][3]
        = {{-0.3008f, 0.6992f, -0.3008f}, {0.5274f, 0.5274f, 1.5274f}, {0.7734f, -0.2266f, -0.2266f}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(m.at(i, j), expected[i][j], 1e-4) << i << "," << j;

    float r = 0, g = 0, b = 0;
    m.transformPoint(40, 80, 200, r, g, b);
    // The hue rotation keeps this weighted sum; its weights differ from those that the saturation
    // rows above bear out.
    const auto luma = [](float r, float g, float b) { return 0.3086f * r + 0.6094f * g + 0.0820f * b; };
    EXPECT_NEAR(luma(r, g, b), luma(40, 80, 200), 1e-3);
}

// Several rows and columns with varying alpha make sure that the filter steps through a whole
// image and not just its first pixel.
TEST(ColorAdjust, InPlaceMatchesACopyAndSharedPixelsStayWithTheSource)
{
    QImage source(5, 3, QImage::Format_ARGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            source.setPixel(x, y, qRgba(x * 50, y * 80, 255 - x * 40, 100 + x * 30));
    const QImage pristine = source.copy();
    const ColorSettings s = settings(45, 300, 20, 130);

    // QImage shares data on assignment, so the filter has to detach the target before writing;
    // otherwise the source would change with it.
    QImage separate = source; // shares pixels until written
    ScanManager::applyFilter(source, separate, s);
    EXPECT_EQ(source, pristine);

    // Source and target are the same object here, so each pixel must be read before it is
    // overwritten.
    QImage inPlace = source.copy();
    ScanManager::applyFilter(inPlace, inPlace, s);
    EXPECT_EQ(inPlace, separate);
}

// Colour bytes may not exceed alpha in a premultiplied image. With brightness 200, 20 would become
// 220 but stops at alpha 60, while 10 becomes 210 because alpha 255 leaves room.
TEST(ColorAdjust, PremultipliedTargetsStayWithinTheirAlpha)
{
    const struct {
        Bytes in, out;
    } cases[] = {
        {{0, 0, 0, 0}, {0, 0, 0, 0}}, // transparent stays black however bright
        {{20, 30, 40, 60}, {60, 60, 60, 60}}, // clamped to alpha
        {{10, 10, 10, 255}, {210, 210, 210, 255}},
    };
    for (const auto& c : cases) {
        QImage target = onePixel({0, 0, 0, 0}, QImage::Format_ARGB32_Premultiplied);
        ScanManager::applyFilter(
            onePixel(c.in, QImage::Format_ARGB32_Premultiplied), target, settings(0, 255, 200, 100));
        EXPECT_EQ(bytesOf(target), c.out);
    }
}

// A null source, a source of another size and a three-byte format are each refused without
// touching the target; the marker bytes would show any write.
TEST(ColorAdjust, UnusableImagesLeaveTheTargetAlone)
{
    const Bytes marker{9, 8, 7, 6};
    QImage target = onePixel(marker);
    ScanManager::applyFilter(QImage(), target, ColorSettings::neutral());
    EXPECT_EQ(bytesOf(target), marker);

    ScanManager::applyFilter(QImage(2, 2, QImage::Format_ARGB32), target, ColorSettings::neutral());
    EXPECT_EQ(bytesOf(target), marker);

    QImage rgb888(1, 1, QImage::Format_RGB888);
    rgb888.fill(Qt::red);
    ScanManager::applyFilter(rgb888, target, ColorSettings::neutral());
    EXPECT_EQ(bytesOf(target), marker);
}
