#include "PreprocFuzzEntries.h"
#include "ScratchFolder.h"

#include "preproc/undis/UndistorterCvBase.h"

// The calibrated base alone, as the undistorters' tests probe it.
#include "../tests/undis/CalibrationFixtures.h"

#include <foundation/exceptions/BaseException.h>

#include <boost/property_tree/exceptions.hpp>
#include <opencv2/core.hpp>

#include <memory>

namespace qpfuzz {

namespace {

using undistortion_test::CalibrationProbe;
using undistortion_test::kIdentityTilt;

constexpr imgproc::DistortionCoefficients kMildDistortion = {-0.1, 0.01, 0.001, -0.001, 0};
const imgproc::ImageRegion kValidRect{1, 1, 5, 4};
// Larger frames are sound too, but their maps take long to build.
constexpr long kLargestFramePixels = 64 * 64;

} // namespace

bool calibrationJson(const std::uint8_t* data, std::size_t size)
{
    const std::string path = writeScratchFile("calibration.json", data, size);
    std::unique_ptr<CalibrationProbe> probe;
    try {
        probe
            = std::make_unique<CalibrationProbe>(kValidRect, kIdentityTilt, kMildDistortion, path, 40, 3, 2);
    } catch (const boost::property_tree::ptree_error&) {
        return true; // malformed JSON, a missing key or one that holds no integer
    }
    if (probe->calibrationFileMissing())
        return false; // the file is there
    if (probe->width() <= 0 || probe->height() <= 0
        || long(probe->width()) * probe->height() > kLargestFramePixels)
        return true;

    // What the CPU undistorter builds from the same file either refuses the
    // calibration or undistorts a frame to its valid rectangle.
    std::unique_ptr<imgproc::UndistorterCvBase> undistorter;
    try {
        undistorter = std::make_unique<imgproc::UndistorterCvBase>(
            kValidRect, kIdentityTilt, kMildDistortion, path, 40, 3, 2);
    } catch (const Utilities::Exceptions::BaseException&) {
        return true;
    }
    if (undistorter->width() != probe->width() || undistorter->height() != probe->height())
        return false;
    const cv::Mat in(undistorter->height(), undistorter->width(), CV_8UC4, cv::Scalar(1, 2, 3, 255));
    cv::Mat out;
    undistorter->undistortMat(in, out);
    const imgproc::ImageRegion& valid = undistorter->validRect();
    return out.cols == valid.width() && out.rows == valid.height() && out.type() == in.type();
}

} // namespace qpfuzz
