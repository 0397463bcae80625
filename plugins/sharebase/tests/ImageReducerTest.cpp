/*
 * Checks that a picture whose PNG is over a byte limit is scaled down until it fits, and that one
 * already under it is left alone. noise() gives pictures with a predictable PNG size, and
 * prepareImageForUpload() changes the picture in place while filling the bytes.
 */
#include "sharebase/ImageReducer.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <QRandomGenerator>

#include <cmath>

namespace {

// Noise does not compress: its PNG is about three bytes a pixel.
QImage noise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    // The fixed seed gives the same picture in each run, which the expected sizes rely on.
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        // Rows are filled one by one because QImage pads them to four bytes: 1155 pixels take 3465
        // bytes in a row of 3468.
        uchar* line = image.scanLine(y);
        for (int x = 0; x < width * 3; ++x)
            line[x] = uchar(random.bounded(256));
    }
    return image;
}

QSize decodedSize(const QByteArray& png)
{
    QBuffer buffer;
    buffer.setData(png);
    QImageReader reader(&buffer, "PNG");
    return reader.size();
}

TEST(ImageReducer, A4MillionBytePngIsScaledByTheRootOfTheFirstTargetAndEndsUnderTheLimit)
{
    QImage image = noise(1155, 1154);
    const QByteArray original = ImageReducer::encodePng(image);
    ASSERT_NEAR(original.size(), 4000000, 40000);

    QByteArray bytes;
    ASSERT_TRUE(ImageReducer::prepareImageForUpload(image, 1048576, bytes));
    // Size in bytes follows the area, so each side shrinks by the root: 524288 / 4000000 is 0.131,
    // its root 0.362, and 1155 by 1154 becomes about 418 by 417.
    const float scale = std::sqrt(524288.0f / float(original.size()));
    EXPECT_NEAR(scale, 0.362, 0.003);
    EXPECT_EQ(image.size(), QSize(int(std::floor(scale * 1155)), int(std::floor(1154 * scale))));
    EXPECT_LE(bytes.size(), 1048576);
    // The bytes are a PNG of the reduced picture.
    EXPECT_EQ(decodedSize(bytes), image.size());
}

TEST(ImageReducer, A900000BytePngIsLeftAsItIs)
{
    QImage image = noise(548, 547);
    const QImage before = image;
    QByteArray bytes;
    ASSERT_TRUE(ImageReducer::prepareImageForUpload(image, 1048576, bytes));
    ASSERT_NEAR(bytes.size(), 900000, 10000);
    EXPECT_EQ(image, before);
    EXPECT_EQ(bytes, ImageReducer::encodePng(before));
}

TEST(ImageReducer, StopsWithImageTooLargeInsteadOfAnEmptyImage)
{
    // A limit below the first margin leaves no target to aim at.
    QImage image = noise(400, 300);
    QByteArray bytes;
    EXPECT_FALSE(ImageReducer::prepareImageForUpload(image, 200000, bytes));
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_FALSE(image.isNull()) << "the scan is not lost";
}

} // namespace
