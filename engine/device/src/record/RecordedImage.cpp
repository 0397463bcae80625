#include "record/RecordedImage.h"

#include <foundation/io/RegularFile.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <stdexcept>

namespace Hal::RecordedImage {

using Utilities::Types::Basic::SharedIplImage;

void read(const std::string& path, int flags, cv::Mat& decoded)
{
    const std::optional<std::string> bytes = oal::readRegularFile(path);
    // Decoded into a new buffer: a decode into a given one that fails on the
    // header leaves the earlier picture there, which would read as a frame.
    decoded.release();
    if (bytes && !bytes->empty()) {
        const cv::Mat raw(1, static_cast<int>(bytes->size()), CV_8UC1, const_cast<char*>(bytes->data()));
        try {
            decoded = cv::imdecode(raw, flags);
        } catch (const cv::Exception&) {
            decoded.release();
        }
    }
    if (decoded.empty() || decoded.depth() != CV_8U) {
        decoded.release();
        throw std::runtime_error("Cannot read the recorded image " + path);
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
        decoded.copyTo(target);
        break;
    case 3:
        cv::cvtColor(decoded, target, cv::COLOR_BGR2BGRA);
        break;
    default:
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
