/*
 * Wraps OpenCV's colour conversion, flip and transpose for callers that own raw pixel buffers.
 * Each operation puts matrix headers over source and destination, lets OpenCV write through them
 * and then checks that the output still lies in the caller's memory. Rotations are composed of a
 * transpose, a flip or both. Steps are in bytes, and width and height describe the source, also
 * where the result has them exchanged.
 */
#include "imgproc/processing/Conversions.h"

#include <foundation/logging/BaseLogger.h>

#include <foundation/image/CvBridge.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace imgproc {

namespace {

constexpr const char* kTag = "./imgproc/processing//conversions";

// Throws cv::Exception when the lookup yields no channels. A depth of 8 maps to CV_8U and other
// depths to CV_32F, so depth 8 with 4 channels gives CV_8UC4.
int cvTypeOf(core::EPixelType pixelType)
{
    int depth = 0;
    int channels = 0;
    core::depthChannelsFromPixelType(pixelType, depth, channels);
    if (channels == 0)
        CV_Error(cv::Error::StsUnsupportedFormat, "unsupported pixel type");
    return CV_MAKETYPE(depth == 8 ? CV_8U : CV_32F, channels);
}

// Matrix headers over the caller's memory; no pixels are copied or allocated.
cv::Mat view(const void* data, int step, int width, int height, int cvType)
{
    // cv::Mat takes a non-const pointer; sources are wrapped as const matrices and only read.
    return cv::Mat(height, width, cvType, const_cast<void*>(data), std::size_t(step));
}

// OpenCV writes into a destination header of the right size and type in
// place; should it ever reallocate, the caller's buffer would silently miss
// the result, so that is an error.
void checkWrittenInPlace(const cv::Mat& destination, const void* expected)
{
    CV_Assert(destination.data == expected);
}

bool isFlipCode(int code)
{
    return code == EFlipCode_TopBottom || code == EFlipCode_LeftRight || code == EFlipCode_Both;
}

// Only Both is translated. The other two codes pass through unchanged, so their values must stay 0
// for top-bottom and 1 for left-right.
int cvFlipCode(int flipCode)
{
    // OpenCV: 0 around the x axis, 1 around the y axis, -1 both.
    return flipCode == EFlipCode_Both ? -1 : flipCode;
}

void convertToGray(const std::uint8_t* source, int sourceStep, std::uint8_t* destination, int destinationStep,
    int width, int height, int sourceType, int conversion)
{
    const cv::Mat in = view(source, sourceStep, width, height, sourceType);
    cv::Mat out = view(destination, destinationStep, width, height, CV_8UC1);
    cv::cvtColor(in, out, conversion);
    checkWrittenInPlace(out, destination);
}

} // namespace

void convertRgbToGray(const std::uint8_t* source, int sourceStep, std::uint8_t* destination,
    int destinationStep, int width, int height, int pixelOrder)
{
    if (pixelOrder != EPixelOrder_RGB && pixelOrder != EPixelOrder_BGR) {
        LoggerSingleton::instance().logError(kTag, "This format is not supported yet.");
        CV_Error(cv::Error::StsBadFlag, "unsupported pixel order");
    }
    // The order decides which channel gets the red weight of 0.299 and which the blue one of
    // 0.114: pure red 255 becomes 76, but 29 if read in the wrong order.
    convertToGray(source, sourceStep, destination, destinationStep, width, height, CV_8UC3,
        pixelOrder == EPixelOrder_RGB ? cv::COLOR_RGB2GRAY : cv::COLOR_BGR2GRAY);
}

void convertRgbaToGray(const std::uint8_t* source, int sourceStep, std::uint8_t* destination,
    int destinationStep, int width, int height, int pixelOrder)
{
    if (pixelOrder != EPixelOrder_RGBA && pixelOrder != EPixelOrder_BGRA) {
        LoggerSingleton::instance().logError(kTag, "This format is not supported yet.");
        CV_Error(cv::Error::StsBadFlag, "unsupported pixel order");
    }
    // Alpha has no influence on the gray value.
    convertToGray(source, sourceStep, destination, destinationStep, width, height, CV_8UC4,
        pixelOrder == EPixelOrder_RGBA ? cv::COLOR_RGBA2GRAY : cv::COLOR_BGRA2GRAY);
}

void convertRgbToRgba(const std::uint8_t* source, int sourceStep, std::uint8_t* destination,
    int destinationStep, int width, int height)
{
    const cv::Mat in = view(source, sourceStep, width, height, CV_8UC3);
    cv::Mat out = view(destination, destinationStep, width, height, CV_8UC4);
    // Keeps the channel order and adds an opaque alpha.
    cv::cvtColor(in, out, cv::COLOR_RGB2RGBA);
    checkWrittenInPlace(out, destination);
}

void flipImage(const void* source, int sourceStep, void* destination, int destinationStep, int width,
    int height, core::EPixelType pixelType, int flipCode)
{
    // Unlike an unsupported pixel type, which throws, a bad flip code is logged and the
    // destination stays as it was.
    if (!isFlipCode(flipCode)) {
        LoggerSingleton::instance().logError(kTag, "This case is not supported");
        return;
    }
    const int type = cvTypeOf(pixelType);
    const cv::Mat in = view(source, sourceStep, width, height, type);
    cv::Mat out = view(destination, destinationStep, width, height, type);
    cv::flip(in, out, cvFlipCode(flipCode));
    checkWrittenInPlace(out, destination);
}

void flipImageInPlace(void* data, int step, int width, int height, core::EPixelType pixelType, int flipCode)
{
    // cv::flip can work with source and destination in the same memory.
    flipImage(data, step, data, step, width, height, pixelType, flipCode);
}

void transposeImage(const void* source, int sourceStep, void* destination, int destinationStep, int width,
    int height, core::EPixelType pixelType)
{
    const int type = cvTypeOf(pixelType);
    const cv::Mat in = view(source, sourceStep, width, height, type);
    // Rows and columns change places: a 640 x 480 source fills 640 rows of 480 pixels, so
    // destinationStep must cover 480 pixels.
    cv::Mat out = view(destination, destinationStep, height, width, type);
    cv::transpose(in, out);
    checkWrittenInPlace(out, destination);
}

void rotateImage(const void* source, int sourceStep, void* destination, int destinationStep, int width,
    int height, core::EPixelType pixelType, int rotationCode)
{
    switch (rotationCode) {
    case ERotationCode_QuarterClockwise:
    case ERotationCode_QuarterCounterClockwise:
    case ERotationCode_Transverse: {
        transposeImage(source, sourceStep, destination, destinationStep, width, height, pixelType);
        // With a source 3 wide and 2 high, the transpose moves pixel (x, y) to (y, x). Mirroring
        // left-right gives (1 - y, x), so the upper-left pixel lands upper right, a clockwise
        // turn; top-bottom gives (y, 2 - x) and lands it lower left. Both flips together mirror
        // the source about its other diagonal.
        const int flipCode = rotationCode == ERotationCode_QuarterClockwise ? EFlipCode_LeftRight
            : rotationCode == ERotationCode_QuarterCounterClockwise         ? EFlipCode_TopBottom
                                                                            : EFlipCode_Both;
        // The transposed picture is height pixels wide and width pixels high, hence the swapped
        // arguments.
        flipImageInPlace(destination, destinationStep, height, width, pixelType, flipCode);
        return;
    }
    case ERotationCode_Transpose:
        transposeImage(source, sourceStep, destination, destinationStep, width, height, pixelType);
        return;
    // A half turn keeps the size and sends (x, y) to (width - 1 - x, height - 1 - y), so one flip
    // does it without a transpose.
    case ERotationCode_Half:
        flipImage(source, sourceStep, destination, destinationStep, width, height, pixelType, EFlipCode_Both);
        return;
    default:
        LoggerSingleton::instance().logError(kTag, "This case is not supported");
    }
}

} // namespace imgproc
