/*
 * Tests how a queued frame turns its encoded picture into an image on demand. The helpers encode a
 * picture whose grey value equals its row number and wrap it in a frame without an image, so a
 * decoded pixel tells which source row it came from. The tests cover cropping, flipping, repeated
 * calls, frames with nothing to decode, and failures that must leave the frame as it was.
 */
#include "SensorTestSupport.h"

#include <device/queue/QueuedFrame.h>

#include <foundation/frame/ImagePool.h>

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <stdexcept>

using Hal::QueuedFrame;
using Utilities::CompressedImage;
using Utilities::ImagePool;
using Utilities::Types::Basic::SharedIplImage;

namespace {

// Row y of the picture is filled with the value y in every channel.
std::shared_ptr<CompressedImage> encodedRows(int width, int height, QImage::Format format)
{
    QImage picture(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(y, y, y));
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    // PNG is lossless, so the tests can compare decoded pixel values exactly.
    EXPECT_TRUE(picture.save(&device, "PNG"));
    return std::make_shared<CompressedImage>(
        reinterpret_cast<const std::uint8_t*>(bytes.constData()), bytes.size());
}

QueuedFrame encodedFrame(const std::shared_ptr<CompressedImage>& encoded, const cv::Rect& region, bool flip)
{
    return QueuedFrame(SharedIplImage(), encoded, region, std::make_shared<sensortest::TestSample>(), flip);
}

TEST(ImageQueueFrame, DecodesTheRegionIntoAPooledFourChannelImage)
{
    QueuedFrame item = encodedFrame(encodedRows(40, 30, QImage::Format_RGB32), cv::Rect(5, 4, 20, 10), false);
    item.decodeImage();
    ASSERT_TRUE(item.image());
    EXPECT_EQ(item.image().width(), 20);
    EXPECT_EQ(item.image().height(), 10);
    EXPECT_EQ(item.image().channels(), 4);
    EXPECT_EQ(item.image().deleterKind(), Utilities::Types::Basic::EDeleterKind_ReturnToImagePool);
    // The region starts at row 4, so the first byte is 4; the fourth byte of the pixel is alpha,
    // which is opaque because RGB32 has no transparency.
    EXPECT_EQ(item.image().data()[0], 4);
    EXPECT_EQ(item.image().data()[3], 255);
    // The encoded data is released once the image exists.
    EXPECT_FALSE(item.encoded());

    // A second call changes nothing and takes nothing from the pool.
    ImagePool::instance().releaseIdleImages();
    const IplImage* decoded = item.image().get();
    item.decodeImage();
    EXPECT_EQ(item.image().get(), decoded);
    // The count is 0 although the item still holds its pooled image, so images in use are not
    // included.
    EXPECT_EQ(ImagePool::instance().imageCount(), 0u);
}

TEST(ImageQueueFrame, FlipTakesTheRegionFromTheBottomOfTheFrame)
{
    // With 30 rows and the region starting at row 2, the expected values run from 29 - 2 = 27 down
    // to 23. Cropping before flipping would give 6 down to 2 instead.
    QueuedFrame item = encodedFrame(encodedRows(16, 30, QImage::Format_ARGB32), cv::Rect(0, 2, 16, 5), true);
    item.decodeImage();
    ASSERT_TRUE(item.image());
    // Row y of the flipped frame is row 29 - y of the decoded one.
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(item.image().data()[row * item.image().bytesPerLine()], 29 - (2 + row)) << row;
}

TEST(ImageQueueFrame, ItemWithoutImageOrEncodedFrameStaysEmpty)
{
    QueuedFrame item(SharedIplImage(), nullptr, cv::Rect(), nullptr, false);
    // Having nothing to decode is not an error: the call returns the item unchanged instead of
    // throwing.
    EXPECT_FALSE(item.decodeImage().image());

    // An item that already holds its image is left alone.
    const SharedIplImage image = SharedIplImage::create(4, 4, IPL_DEPTH_8U, 4);
    QueuedFrame ready(image, nullptr, cv::Rect(), nullptr, false);
    EXPECT_EQ(ready.decodeImage().image().get(), image.get());
}

TEST(ImageQueueFrame, UnsupportedPixelFormatsAndRegionsAreRefusedLeavingTheItem)
{
    for (QImage::Format format : {QImage::Format_Grayscale8, QImage::Format_Indexed8}) {
        const auto encoded = encodedRows(8, 8, format);
        QueuedFrame item = encodedFrame(encoded, cv::Rect(0, 0, 8, 8), false);
        // Caught by hand rather than with EXPECT_THROW so that the message can be compared as
        // well.
        try {
            item.decodeImage();
            ADD_FAILURE() << "format " << format << " decoded";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Image format not supported");
        }
        EXPECT_FALSE(item.image());
        // The same encoded object is still attached, so a failed decode loses no data.
        EXPECT_EQ(item.encoded(), encoded);
    }

    // The region ends at 4 + 8 = 12 in both directions, beyond the 8 by 8 picture.
    QueuedFrame outside = encodedFrame(encodedRows(8, 8, QImage::Format_RGB32), cv::Rect(4, 4, 8, 8), false);
    EXPECT_THROW(outside.decodeImage(), std::runtime_error);
    EXPECT_FALSE(outside.image());
    EXPECT_TRUE(outside.encoded());

    const std::uint8_t garbage[] = {1, 2, 3, 4, 5};
    QueuedFrame corrupt
        = encodedFrame(std::make_shared<CompressedImage>(garbage, 5), cv::Rect(0, 0, 1, 1), false);
    EXPECT_THROW(corrupt.decodeImage(), std::runtime_error);
}

} // namespace
