/*
 * Decodes an encoded frame into a per-thread Qt image, flips it there if asked, and copies the
 * crop into an image from the pool. The Qt image is scratch memory that the thread's next call
 * overwrites, so the result must not refer to it. Failed decoding and unusable crops are reported
 * as std::runtime_error.
 */
#include "imgproc/frames/FrameDecoder.h"

#include "imgproc/processing/Conversions.h"

#include <foundation/frame/ImagePool.h>
#include <foundation/image/CvBridge.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <opencv2/core.hpp>

#include <stdexcept>

namespace Utilities {

namespace {

// Qt's readers decode into an image of the same size and format in place,
// so one buffer per decoding thread serves every frame of a scan.
QImage& decodeBuffer()
{
    thread_local QImage image;
    return image;
}

bool insidePicture(const cv::Rect& crop, const QImage& picture)
{
    // The sums are taken in 64 bits, since x + width of a large rectangle can exceed the int
    // range.
    return crop.x >= 0 && crop.y >= 0 && crop.width > 0 && crop.height > 0
        && std::int64_t(crop.x) + crop.width <= picture.width()
        && std::int64_t(crop.y) + crop.height <= picture.height();
}

} // namespace

Types::Basic::SharedIplImage decodeToPooledImage(
    const CompressedImage& encoded, const cv::Rect& crop, bool flipVertically)
{
    QImage& picture = decodeBuffer();
    // fromRawData does not copy, so encoded must keep its bytes until reading is done.
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(encoded.data()), encoded.size());
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device);
    reader.setDecideFormatFromContent(true);
    if (!reader.read(&picture)
        || (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32))
        throw std::runtime_error("Image format not supported");
    if (!insidePicture(crop, picture))
        throw std::runtime_error("Crop rectangle outside the decoded image");

    // Blue, green, red, alpha in memory; alpha is 255 for 32-bit RGB.
    std::uint8_t* bits = picture.bits();
    const int step = int(picture.bytesPerLine());
    // Flipping comes before cropping, so crop counts rows of the flipped picture: at height 480, y
    // = 0 with height 100 picks encoded rows 380 to 479.
    if (flipVertically)
        imgproc::flipImageInPlace(bits, step, picture.width(), picture.height(),
            core::pixelTypeFromDepthChannels(IPL_DEPTH_8U, 4), imgproc::EFlipCode_TopBottom);

    Types::Basic::SharedIplImage pooled
        = ImagePool::instance().getImage(crop.width, crop.height, IPL_DEPTH_8U, 4);
    const cv::Mat whole(picture.height(), picture.width(), CV_8UC4, bits, std::size_t(step));
    cv::Mat target = pooled.mat();
    whole(crop).copyTo(target);
    // copyTo would give target new memory if size or type differed, and pooled would stay
    // unfilled.
    CV_Assert(target.data == pooled.data());
    return pooled;
}

} // namespace Utilities
