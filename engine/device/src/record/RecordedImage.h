#pragma once

#include <foundation/frame/SharedIplImage.h>

#include <opencv2/core.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The numbered images of a recording folder as frames take them.
namespace Hal::RecordedImage {

// Decodes the image at `path` into `decoded`. A missing, unreadable or not 8-bit image throws
// std::runtime_error "Cannot read the recorded image <path>".
void read(const std::string& path, int flags, cv::Mat& decoded);

// The whole file at `path` into `bytes` (its capacity kept for the next
// image). A missing or unreadable file throws as read does.
void readBytes(const std::string& path, std::vector<char>& bytes);

// read() of an image whose bytes are read already.
void decode(const std::vector<char>& bytes, const std::string& path, int flags, cv::Mat& decoded);

// Where the pixels of an uncompressed 24- or 32-bit BMP with the plain
// 40-byte header (what the recorder writes) lie in its bytes.
struct BitmapLayout {
    int width = 0;
    int height = 0;
    int bytesPerPixel = 0;
    // The top row's first byte, and from one row to the next one down.
    std::size_t topRow = 0;
    std::ptrdiff_t rowStep = 0;
};

// The layout of such a picture, or nothing for every other (compressed,
// palette or bit-field pictures, other headers, pixels cut short): those
// go through decode().
std::optional<BitmapLayout> uncompressedBitmap(const std::vector<char>& bytes);

// Writes the picture into `target` (four-channel, of its size) as decode()
// and toFrame() would: blue, green, red and alpha 255 (a 32-bit pixel's
// fourth byte is no alpha in such a file), in one pass over the pixels.
void bitmapToFrame(const std::vector<char>& bytes, const BitmapLayout& layout, cv::Mat& target);

// The channel count a frame keeps of a decoded image: single-channel
// pictures stay so, every other one becomes four-channel BGRA.
int frameChannels(const cv::Mat& decoded);

// Copies `decoded` into `target` (of decoded's size and frameChannels),
// alpha 255 for a three-channel picture.
void toFrame(const cv::Mat& decoded, cv::Mat& target);

// An owned frame image of `decoded`.
Utilities::Types::Basic::SharedIplImage toOwnedFrame(const cv::Mat& decoded);

} // namespace Hal::RecordedImage
