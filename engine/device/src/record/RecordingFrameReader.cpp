#include "device/record/RecordingFrameReader.h"

#include "device/hal/FrameLabels.h"
#include "record/RecordedImage.h"
#include "record/RecordingIO.h"

#include <foundation/frame/ImagePool.h>

#include <opencv2/imgcodecs.hpp>

#include <stdexcept>
#include <utility>

namespace Hal {

namespace io = RecordingIO;
using Utilities::Types::Basic::CovPose;
using Utilities::Types::Basic::SharedIplImage;

RecordingFrameReader::RecordingFrameReader(std::string folder, const std::string& poseFile, bool colour)
    : m_folder(std::move(folder))
    , m_colour(colour)
{
    const std::string path = io::join(m_folder, poseFile);
    std::istringstream in;
    if (!io::openForReading(path, in))
        throw std::runtime_error("cov pose file " + m_folder + "/" + poseFile + " does not exist");
    if (!io::readHeader(in, "cov_poses"))
        throw std::runtime_error("Invalid cov pose file!");
    const std::uint64_t count = io::readBoundedCount(in, io::kMinPoseLineBytes, path);
    m_poses.reserve(count);
    m_timestamps.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        CovPose pose;
        std::uint64_t timestamp = 0;
        readCovPoseLine(in, pose, timestamp);
        m_poses.push_back(pose);
        m_timestamps.push_back(timestamp == 0 ? i : timestamp);
    }
}

Utilities::PoseImage RecordingFrameReader::readFrame(std::size_t index, cv::Mat& decoded, Pixels pixels) const
{
    if (index >= m_poses.size())
        throw std::out_of_range("No recorded frame " + std::to_string(index));
    RecordedImage::read(io::join(m_folder, numberedImageName(index)),
        m_colour ? cv::IMREAD_ANYCOLOR : cv::IMREAD_GRAYSCALE, decoded);
    const int channels = RecordedImage::frameChannels(decoded);
    SharedIplImage image = pixels == Pixels::Pooled
        ? Utilities::ImagePool::instance().getImage(decoded.cols, decoded.rows, IPL_DEPTH_8U, channels)
        : SharedIplImage::create(decoded.cols, decoded.rows, IPL_DEPTH_8U, channels);
    cv::Mat target = image.mat();
    RecordedImage::toFrame(decoded, target);
    return makePoseImage(
        image, m_poses[index], static_cast<std::int32_t>(index), m_timestamps[index], FrameLabels(), nullptr);
}

} // namespace Hal
