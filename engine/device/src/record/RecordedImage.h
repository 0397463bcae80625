#pragma once

#include <foundation/frame/SharedIplImage.h>

#include <opencv2/core.hpp>

#include <string>

// The numbered images of a recording folder as frames take them.
namespace Hal::RecordedImage {

// Decodes the image at `path` into `decoded`. A missing, unreadable or not 8-bit image throws
// std::runtime_error "Cannot read the recorded image <path>".
void read(const std::string& path, int flags, cv::Mat& decoded);

// The channel count a frame keeps of a decoded image: single-channel
// pictures stay so, every other one becomes four-channel BGRA.
int frameChannels(const cv::Mat& decoded);

// Copies `decoded` into `target` (of decoded's size and frameChannels),
// alpha 255 for a three-channel picture.
void toFrame(const cv::Mat& decoded, cv::Mat& target);

// An owned frame image of `decoded`.
Utilities::Types::Basic::SharedIplImage toOwnedFrame(const cv::Mat& decoded);

} // namespace Hal::RecordedImage
