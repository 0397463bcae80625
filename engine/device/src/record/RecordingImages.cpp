/*
 * Loads and saves the images of a recording, which lie in a folder as numbered bitmaps whose
 * number is the position in the list. The two sequence loaders pair each image with a pose of the
 * same index and hand over the finished list by swapping it in. The savers walk the caller's list
 * and pass each picture to writeImage, which logs a failed write and goes on.
 * loadPatternImageFolder works without a pose file: it takes whatever matches its name pattern and
 * gives every image the same pose.
 */
#include "device/record/RecordingFolder.h"

#include "device/hal/FrameLabels.h"
#include "device/record/RecordingFrameReader.h"
#include "record/RecordedImage.h"
#include "record/RecordingIO.h"

#include <foundation/logging/BaseLogger.h>

#include <boost/filesystem.hpp>
#include <opencv2/imgcodecs.hpp>

#include <iostream>
#include <regex>
#include <stdexcept>

namespace Hal {

using Utilities::PoseImage;
using Utilities::Types::Basic::affine2;
using Utilities::Types::Basic::CovPose;
using Utilities::Types::Basic::ImageWithTransform;
using Utilities::Types::Basic::SharedIplImage;
namespace io = RecordingIO;

namespace {

const char* const kTag = "./desktop/hal/RecordingFolder";

SharedIplImage readFrameImage(const std::string& path, int flags)
{
    cv::Mat decoded;
    RecordedImage::read(path, flags, decoded);
    return RecordedImage::toOwnedFrame(decoded);
}

// A failed write is not an error of the recording as a whole: the remaining
// images are still written.
void writeImage(const std::string& path, const cv::Mat& image)
{
    // Callers pass an empty matrix for a frame that has no pixels. It ends here with a warning,
    // and the file of that number is simply not written.
    if (image.empty()) {
        LoggerSingleton::instance().logWarning(kTag, "No pixels to write to %s.", path.c_str());
        return;
    }
    try {
        // imwrite reports failure in two ways, by returning false and by throwing cv::Exception,
        // for instance when no encoder fits the name. Both end as a warning.
        if (!cv::imwrite(path, image))
            LoggerSingleton::instance().logWarning(kTag, "Could not write %s.", path.c_str());
    } catch (const cv::Exception& e) {
        LoggerSingleton::instance().logWarning(kTag, "Could not write %s: %s", path.c_str(), e.what());
    }
}

} // namespace

void loadImageSequence(
    const std::string& folder, const std::string& poseFile, PoseImageList& images, bool colour)
{
    const RecordingFrameReader reader(folder, poseFile, colour);
    // Filled aside and swapped in, so that a failure leaves the caller's list as it was.
    PoseImageList loaded;
    loaded.reserve(reader.frameCount());
    // One matrix serves all turns of the loop. Pixels::Owned is asked for because the next
    // readFrame works in the same matrix again.
    cv::Mat decoded;
    for (std::size_t i = 0; i < reader.frameCount(); ++i)
        loaded.push_back(
            std::make_shared<PoseImage>(reader.readFrame(i, decoded, RecordingFrameReader::Pixels::Owned)));
    images.swap(loaded);
}

void saveImageSequence(const std::string& folder, const PoseImageList& images)
{
    // The index advances before the frame is looked at, so a frame that fails leaves a gap instead
    // of shifting the later ones. With three frames and the second unreadable, 0000.bmp and
    // 0002.bmp are written, and both still match their pose lines.
    std::uint64_t index = 0;
    for (const auto& frame : images) {
        const std::string path = io::join(folder, numberedImageName(index++));
        try {
            // The whole image is written; mat() ignores a region of interest.
            const SharedIplImage& image = frame->getImage().image();
            writeImage(path, image.data() ? image.mat() : cv::Mat());
        } catch (const std::exception& e) {
            // An encoded frame that does not decode is skipped like a failed write.
            LoggerSingleton::instance().logWarning(kTag, "Could not write %s: %s", path.c_str(), e.what());
        }
    }
}

void saveNumberedImage(const std::string& folder, const FeatureImageList& images)
{
    std::uint32_t counter = 0;
    for (const auto& frame : images) {
        const SharedIplImage& image = frame->image().image();
        // Here only the region of interest is written, through roiMat(), whereas saveImageSequence
        // writes the whole image.
        writeImage(io::join(folder, numberedImageName(counter++)), image.data() ? image.roiMat() : cv::Mat());
    }
}

void loadFeatureImageSequence(const std::string& folder, const std::string& poseFile,
    const std::string& labelFile, FeatureImageList& images)
{
    const std::string posePath = io::join(folder, poseFile);
    const std::string labelPath = io::join(folder, labelFile);
    std::istringstream poses, labels;
    if (!io::openForReading(posePath, poses))
        throw std::runtime_error("Cannot cov pose file!");
    if (!io::openForReading(labelPath, labels))
        throw std::runtime_error("Cannot open pose label file!");
    if (!io::readHeader(poses, "cov_poses"))
        throw std::runtime_error("Invalid cov pose file!");
    if (!io::readHeader(labels, "pose_labels"))
        throw std::runtime_error("Invalid pose label file!");
    // A count that is not a number reads as 0. If that happens in one file only, the comparison
    // below fails unless the other file states 0 too.
    std::uint64_t poseCount = 0, labelCount = 0;
    poses >> poseCount;
    labels >> labelCount;
    if (poseCount != labelCount)
        throw std::runtime_error("Pose label file is not consistent with cov pose file.");
    // The stated counts agree here, but their bounds may differ. The smaller one sets how many
    // frames are loaded, and reserve relies on it instead of on the number in the file.
    const std::uint64_t count = std::min(io::boundCount(poseCount, poses, io::kMinPoseLineBytes, posePath),
        io::boundCount(labelCount, labels, io::kMinLabelLineBytes, labelPath));

    FeatureImageList loaded;
    loaded.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        const SharedIplImage image = readFrameImage(io::join(folder, numberedImageName(i)), cv::IMREAD_COLOR);
        // Nine reals per pose; these files carry no timestamps.
        double values[9] = {};
        // A stream that has failed stays failed. If the file ends after five numbers of a pose,
        // the other four are 0, and so are all later poses, while their images are still loaded.
        // readCovPoseLine is stricter and throws.
        for (double& value : values)
            if (!(poses >> value))
                value = 0.0;
        CovPose pose;
        pose.pose = {values[0], values[1], values[2]};
        for (std::size_t k = 0; k < 6; ++k)
            pose.covariance.element(k) = values[3 + k];
        std::int32_t poseLabel = 0, auxLabel = 0, hintKind = 0;
        // The three labels are dropped together, so a line cut off after its first number does not
        // leave half a label behind.
        if (!(labels >> poseLabel >> auxLabel >> hintKind))
            poseLabel = auxLabel = hintKind = 0;
        const auto frameNumber = static_cast<std::int32_t>(i);
        loaded.push_back(std::make_shared<Core::CoreTypes::FeatureImage>(
            ImageWithTransform(image, affine2::identity(), 0, 0), pose, poseLabel, frameNumber, i, auxLabel,
            0, std::make_shared<Core::CoreTypes::PointFeatureList>(), ImageWithTransform()));
    }
    images.swap(loaded);
}

void loadPatternImageFolder(const std::string& folder, PoseImageList& images)
{
    // The caller's list is filled directly, unlike in the sequence loaders: if reading an image
    // throws, the images read before it stay in the list.
    images.clear();
    images.reserve(500);
    // "." matches any character, as the pattern has always been written.
    static const std::regex pattern(R"(image(\d+).bmp)");
    // One pose is shared by all images of the folder, with 1e-05 in each of the six covariance
    // elements.
    CovPose pose;
    for (std::size_t k = 0; k < 6; ++k)
        pose.covariance.element(k) = 1e-05;
    std::int32_t count = 0;
    for (const auto& entry : boost::filesystem::directory_iterator(folder)) {
        // The number counts directory entries, including those skipped below, and ignores the
        // digits in the name. If the iterator yields notes.txt and then image7.bmp, the image gets
        // index 1. The iterator promises no order, so neither do the indices.
        const std::int32_t index = count++;
        const std::string path = entry.path().string();
        if (!boost::filesystem::is_regular_file(entry.status()) || !std::regex_search(path, pattern))
            continue;
        std::cout << "reading image" << path << std::endl;
        const SharedIplImage image = readFrameImage(path, cv::IMREAD_COLOR);
        images.push_back(std::make_shared<PoseImage>(
            makePoseImage(image, pose, index, static_cast<std::uint64_t>(index), FrameLabels(), nullptr)));
    }
}

} // namespace Hal
