#pragma once

#include "foundation/image/ImageBase.h"

#include <memory>

namespace cv {
class Mat;
}

namespace core {

// OpenCV matrix type (CV_8UC1 ... CV_32FC4) -> pixel type; anything else
// gives EPixelType_Unsupported.
EPixelType pixelTypeFromCvType(int cvType);
// Pixel type -> OpenCV matrix type; codes outside 0..7 give 0.
int cvTypeFromPixelType(EPixelType pixelType);
// IplImage depth (8 or 32 for float) and channel count -> pixel type;
// anything else gives EPixelType_Unsupported.
EPixelType pixelTypeFromDepthChannels(int depth, int channels);
// Pixel type -> IplImage depth and channels; codes outside 0..7 give 0 and 0.
void depthChannelsFromPixelType(EPixelType pixelType, int& depth, int& channels);

// Wraps a matrix in the engine image of its element type, sharing its pixels.
// CV_16UC1 is converted to a new float image (0..65535 -> 0..1); any other
// type outside the eight element types throws "Unsupported pixel type".
std::shared_ptr<ImageBase> createImageCvMatFromMat(const cv::Mat& matrix);

// A matrix header over the pixels of an 8-bit image with 1, 3 or 4 channels;
// it borrows them, so the image must outlive it. Other images log
// "Could not convert!" and give an empty matrix.
cv::Mat createMatFromImage(const std::shared_ptr<ImageBase>& image);

} // namespace core
