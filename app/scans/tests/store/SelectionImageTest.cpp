/*
 * Tests the image functions that ScanManager offers without an instance: cutting a rotated
 * selection out of a scan, replacing a colour, and scaling for display. Small synthetic images are
 * used whose expected pixels can be worked out by hand. No fixture is needed, since no store,
 * settings or files are involved.
 */
#include "scans/store/ScanManager.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A scan whose every pixel tells where it came from: red = x, green = y.
QImage coordinateScan(int width, int height)
{
    // Opaque pixels keep their colour values in the premultiplied format. Coordinates repeat after
    // 256, so larger scans would be ambiguous.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba(x % 256, y % 256, 77, 255));
    return image;
}

// Three corners fix the fourth: (10, 20), (110, 20) and (110, 70) add (10, 70). The edge from p0
// to p1 becomes the top of the cut.
QPolygonF corners(QPointF p0, QPointF p1, QPointF p2)
{
    return QPolygonF({p0, p1, p2, p0 + (p2 - p1)});
}

TEST(SelectionImage, CutsTheRotatedRectangleUprightOnTheBackground)
{
    const QImage scan = coordinateScan(200, 150);
    const QColor background(Qt::transparent);
    struct Case {
        const char* name;
        QPolygonF polygon;
        QSize size;
        QPoint at; // a pixel of the result
        QPoint from; // the scan pixel expected there, or (-1, -1) for background
    };
    // The result's x runs along the first edge. Where that edge points up, column 70 has its
    // centre at 120 - 70.5 = 49.5, which is scan row 49.
    const Case cases[] = {
        {"axis-aligned", corners({10, 20}, {110, 20}, {110, 70}), {100, 50}, {0, 0}, {10, 20}},
        {"axis-aligned far corner", corners({10, 20}, {110, 20}, {110, 70}), {100, 50}, {99, 49}, {109, 69}},
        // The first edge points straight up: p0 stays the top-left corner.
        {"first edge up", corners({20, 120}, {20, 40}, {80, 40}), {80, 60}, {0, 0}, {20, 119}},
        {"first edge up, along it", corners({20, 120}, {20, 40}, {80, 40}), {80, 60}, {70, 0}, {20, 49}},
        {"outside the scan", corners({150, 100}, {250, 100}, {250, 140}), {100, 40}, {90, 20}, {-1, -1}},
        {"degenerate", corners({5, 5}, {5.5, 5}, {5.5, 30}), {1, 1}, {0, 0}, {-1, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage cut = ScanManager::cutSelection(scan, c.polygon, background, 1 << 24, false);
        ASSERT_EQ(cut.size(), c.size);
        // A y of -2 marks a case where only the size counts: a first edge of half a pixel still
        // gives a 1 × 1 image.
        if (c.from.y() == -2)
            continue;
        EXPECT_EQ(cut.format(), QImage::Format_ARGB32_Premultiplied);
        const QRgb got = cut.pixel(c.at);
        if (c.from.x() < 0) {
            EXPECT_EQ(qAlpha(got), 0);
        } else {
            EXPECT_NEAR(qRed(got), c.from.x(), 1);
            EXPECT_NEAR(qGreen(got), c.from.y(), 1);
            EXPECT_EQ(qAlpha(got), 255);
        }
    }
}

TEST(SelectionImage, ASelectionAboveTheBudgetIsScaledDownEvenly)
{
    QImage scan(16, 16, QImage::Format_ARGB32_Premultiplied);
    scan.fill(Qt::black);
    scan.setDotsPerMeterX(11811);
    scan.setDotsPerMeterY(11811);
    const qint64 budget = (qint64(80) << 20) / 4; // 20,971,520 pixels
    const QImage cut
        = ScanManager::cutSelection(scan, corners({0, 0}, {8000, 0}, {8000, 4000}), Qt::white, budget, false);
    // The 32,000,000 selected pixels exceed the budget, so both sides shrink by sqrt(32,000,000 /
    // 20,971,520) = 1.23526: 8000 becomes 6476 and 4000 becomes 3238. The resolution is divided by
    // the same factor.
    EXPECT_EQ(cut.size(), QSize(6476, 3238));
    EXPECT_EQ(cut.dotsPerMeterX(), int(11811 / 1.23526f));
    // The scan lands scaled down too: 16 pixels become 12 or 13.
    EXPECT_EQ(qGray(cut.pixel(11, 11)), 0);
    EXPECT_EQ(cut.pixel(14, 14), QColor(Qt::white).rgba());
}

TEST(SelectionImage, ReplaceColorSwapsExactMatchesAndComposesEdges)
{
    QImage image(4, 1, QImage::Format_ARGB32_Premultiplied);
    // This pointer is still read after replaceColor(), which works because no other QImage shares
    // the pixels; a copy made in between would cause a detach.
    uchar* p = image.scanLine(0);
    const uchar pixels[4][4] = {{0, 0, 0, 0}, {64, 64, 64, 128}, {10, 20, 30, 255}, {5, 5, 5, 0}};
    std::memcpy(p, pixels, sizeof pixels);
    ScanManager::replaceColor(image, Qt::transparent, QColor(255, 0, 0));
    // For the second pixel, red is 64 + 255 × (255 - 128) / 255 = 191 and alpha is 128 + 127 =
    // 255.
    const uchar expected[4][4] = {
        {0, 0, 255, 255}, // transparent black became opaque red (BGRA)
        {64, 64, 191, 255}, // half-transparent grey composed over red
        {10, 20, 30, 255}, // opaque: untouched
        {5, 5, 5, 0}, // transparent but not the colour: untouched
    };
    for (int i = 0; i < 4; ++i)
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ(p[i * 4 + b], expected[i][b]) << "pixel " << i << " byte " << b;

    QImage grey(2, 2, QImage::Format_Grayscale8);
    grey.fill(7);
    ScanManager::replaceColor(grey, Qt::black, Qt::white); // not 32-bit: left alone
    EXPECT_EQ(grey.constScanLine(0)[0], 7);
}

TEST(SelectionImage, DisplayScalingFitsAndCentres)
{
    QImage wide(400, 200, QImage::Format_ARGB32);
    wide.fill(Qt::blue);
    const QImage fitted = ScanManager::scaleToRect(wide, QSize(100, 100), Qt::green);
    ASSERT_EQ(fitted.size(), QSize(100, 100));
    // The image shrinks to 100 × 50, which leaves (100 - 50) / 2 = 25 background rows above and
    // below, so blue fills rows 25 to 74.
    EXPECT_EQ(fitted.pixel(50, 24), QColor(Qt::green).rgba());
    EXPECT_EQ(fitted.pixel(50, 25), QColor(Qt::blue).rgba());
    EXPECT_EQ(fitted.pixel(50, 74), QColor(Qt::blue).rgba());
    EXPECT_EQ(fitted.pixel(50, 75), QColor(Qt::green).rgba());
    EXPECT_TRUE(ScanManager::scaleToRect(QImage(), QSize(10, 10), Qt::green).isNull());

    struct Case {
        QSize in;
        int longest;
        QSize out;
    };
    // The longer side is limited whichever it is, smaller images are not enlarged, and 0 means no
    // limit.
    const Case cases[] = {
        {{400, 200}, 100, {100, 50}},
        {{200, 400}, 100, {50, 100}},
        {{80, 40}, 100, {80, 40}},
        {{80, 40}, 0, {80, 40}},
    };
    for (const Case& c : cases) {
        QImage image(c.in, QImage::Format_RGB32);
        image.fill(Qt::red);
        EXPECT_EQ(ScanManager::scaledToMaxSize(image, c.longest).size(), c.out)
            << c.in.width() << "x" << c.in.height();
    }
}

} // namespace
