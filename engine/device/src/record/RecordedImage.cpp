/*
 * Turns the bytes of a recorded image file into 8-bit frame pixels, by one of two ways. Plain
 * uncompressed bitmaps are recognised from their header and copied straight into a frame in one
 * pass, while other images go through OpenCV's decoder and are then converted to the frame's
 * channel count. The layout found in the header is what the direct copy relies on, so both must be
 * given the same bytes. Files that cannot be read or decoded end in one common exception naming
 * the path.
 */
#include "record/RecordedImage.h"

#include <foundation/io/RegularFile.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdint>
#include <cstring>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Hal::RecordedImage {

using Utilities::Types::Basic::SharedIplImage;

namespace {

[[noreturn]] void cannotRead(const std::string& path)
{
    throw std::runtime_error("Cannot read the recorded image " + path);
}

// Assembles the value from its highest byte down, so the host's byte order does not matter: 36 00
// 00 00 in hex gives 54. The cast to an unsigned byte prevents sign extension. The caller ensures
// that four bytes exist at the offset.
std::uint32_t littleEndian32(const std::vector<char>& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | std::uint8_t(bytes[at + std::size_t(i)]);
    return value;
}

std::uint16_t littleEndian16(const std::vector<char>& bytes, std::size_t at)
{
    return std::uint16_t(std::uint8_t(bytes[at]) | (std::uint8_t(bytes[at + 1]) << 8));
}

} // namespace

void readBytes(const std::string& path, std::vector<char>& bytes)
{
    if (!oal::readRegularFile(path, bytes) || bytes.empty())
        cannotRead(path);
}

void decode(const std::vector<char>& bytes, const std::string& path, int flags, cv::Mat& decoded)
{
    // Decoded into a new buffer: a decode into a given one that fails on the
    // header leaves the earlier picture there, which would read as a frame.
    decoded.release();
    if (!bytes.empty()) {
        // Wraps the bytes without copying them; the const_cast is there because cv::Mat takes a
        // non-const pointer, and imdecode just reads.
        const cv::Mat raw(1, static_cast<int>(bytes.size()), CV_8UC1, const_cast<char*>(bytes.data()));
        try {
            decoded = cv::imdecode(raw, flags);
        } catch (const cv::Exception&) {
            decoded.release();
        }
    }
    if (decoded.empty() || decoded.depth() != CV_8U) {
        decoded.release();
        cannotRead(path);
    }
}

void read(const std::string& path, int flags, cv::Mat& decoded)
{
    std::vector<char> bytes;
    readBytes(path, bytes);
    decode(bytes, path, flags, decoded);
}

std::optional<BitmapLayout> uncompressedBitmap(const std::vector<char>& bytes)
{
    constexpr std::size_t kFileHeader = 14;
    constexpr std::uint32_t kInfoHeader = 40;
    // This size check covers the header reads below, which end at byte 33.
    if (bytes.size() < kFileHeader + kInfoHeader || bytes[0] != 'B' || bytes[1] != 'M')
        return std::nullopt;
    const std::uint32_t pixelsAt = littleEndian32(bytes, 10);
    const std::uint32_t headerSize = littleEndian32(bytes, 14);
    const auto width = std::int32_t(littleEndian32(bytes, 18));
    const auto height = std::int32_t(littleEndian32(bytes, 22));
    const std::uint16_t planes = littleEndian16(bytes, 26);
    const std::uint16_t bits = littleEndian16(bytes, 28);
    const std::uint32_t compression = littleEndian32(bytes, 30);
    // Frames are a few hundred pixels each way; larger ones, and every
    // unusual header, are left to the general decoder and its limits.
    constexpr std::int32_t kLargest = 1 << 14;
    // The limits are checked before the height is negated and the sizes are multiplied, so neither
    // can overflow.
    if (headerSize != kInfoHeader || planes != 1 || (bits != 24 && bits != 32) || compression != 0
        || width <= 0 || width > kLargest || height == 0 || height < -kLargest || height > kLargest
        || pixelsAt < kFileHeader + kInfoHeader)
        return std::nullopt;
    BitmapLayout layout;
    layout.width = width;
    layout.height = height < 0 ? -height : height;
    layout.bytesPerPixel = bits / 8;
    // Rows are padded to four bytes.
    const std::size_t rowBytes
        = (std::size_t(width) * std::size_t(layout.bytesPerPixel) + 3) & ~std::size_t(3);
    // A 24-bit picture 5 pixels wide has 15 bytes per row, padded to 16. With 4 rows and pixels at
    // 54, the file needs at least 118 bytes.
    if (std::size_t(pixelsAt) + rowBytes * std::size_t(layout.height) > bytes.size())
        return std::nullopt;
    // Rows run bottom-up unless the height is negative.
    const bool bottomUp = height > 0;
    // In that example, stored bottom-up, the top row starts at 54 + 3 * 16 = 102 and the step is
    // -16, so the rows are read at 102, 86, 70 and 54.
    layout.topRow = pixelsAt + (bottomUp ? rowBytes * std::size_t(layout.height - 1) : 0);
    layout.rowStep = bottomUp ? -std::ptrdiff_t(rowBytes) : std::ptrdiff_t(rowBytes);
    return layout;
}

// Checks the target but not the bytes: the layout must come from uncompressedBitmap for this same
// buffer, or the reads may run past its end.
void bitmapToFrame(const std::vector<char>& bytes, const BitmapLayout& layout, cv::Mat& target)
{
    if (target.type() != CV_8UC4 || target.cols != layout.width || target.rows != layout.height)
        throw std::runtime_error("A recorded picture's frame has the wrong size or type");
    constexpr std::uint32_t kOpaque = 0xff000000u;
    const auto* top = reinterpret_cast<const std::uint8_t*>(bytes.data()) + layout.topRow;
    for (int y = 0; y < layout.height; ++y) {
        const std::uint8_t* __restrict from = top + std::ptrdiff_t(y) * layout.rowStep;
        std::uint8_t* __restrict to = target.ptr<std::uint8_t>(y);
        if (layout.bytesPerPixel == 4) {
            int x = 0;
#if defined(__SSE2__)
            const __m128i opaque = _mm_set1_epi32(int(kOpaque));
            // Four pixels at a time, with unaligned access because a row can start at any offset.
            // A width of 10 takes two such rounds and leaves two pixels to the loop below.
            for (; x + 4 <= layout.width; x += 4)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4 * x),
                    _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 4 * x)), opaque));
#endif
            for (; x < layout.width; ++x) {
                std::uint32_t pixel;
                std::memcpy(&pixel, from + 4 * x, 4);
                pixel |= kOpaque;
                std::memcpy(to + 4 * x, &pixel, 4);
            }
        } else {
            for (int x = 0; x < layout.width; ++x) {
                to[4 * x] = from[3 * x];
                to[4 * x + 1] = from[3 * x + 1];
                to[4 * x + 2] = from[3 * x + 2];
                to[4 * x + 3] = 0xff;
            }
        }
    }
}

int frameChannels(const cv::Mat& decoded)
{
    return decoded.channels() == 1 ? 1 : 4;
}

void toFrame(const cv::Mat& decoded, cv::Mat& target)
{
    switch (decoded.channels()) {
    case 1:
    case 4:
        // copyTo keeps the target's memory when size and type already match, so a target that
        // views a frame is filled in place.
        decoded.copyTo(target);
        break;
    case 3:
        cv::cvtColor(decoded, target, cv::COLOR_BGR2BGRA);
        break;
    default:
        // frameChannels answers 4 even for a two-channel picture, so such a picture is refused
        // here.
        throw std::runtime_error("Unsupported channel count of a recorded image");
    }
}

SharedIplImage toOwnedFrame(const cv::Mat& decoded)
{
    SharedIplImage image
        = SharedIplImage::create(decoded.cols, decoded.rows, IPL_DEPTH_8U, frameChannels(decoded));
    cv::Mat target = image.mat();
    toFrame(decoded, target);
    return image;
}

} // namespace Hal::RecordedImage
