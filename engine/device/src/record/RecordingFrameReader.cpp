/*
 * Gives access by index to the frames of a recording folder. The constructor loads the whole pose
 * file, so a missing file, a wrong header or a count too large for the file is reported before any
 * frame is read. readFrame then loads one numbered image at a time and joins it with the pose and
 * timestamp at the same index. It leaves the reader's members unchanged and keeps its working
 * buffers per thread.
 */
#include "device/record/RecordingFrameReader.h"

#include "device/hal/FrameLabels.h"
#include "record/RecordedImage.h"
#include "record/RecordingIO.h"

#include <foundation/frame/ImagePool.h>

#include <opencv2/imgcodecs.hpp>

#include <optional>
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
        // A timestamp of zero counts as not given and is replaced by the index, so the third pose
        // gets 2.
        m_timestamps.push_back(timestamp == 0 ? i : timestamp);
    }
}

Utilities::PoseImage RecordingFrameReader::readFrame(std::size_t index, cv::Mat& decoded, Pixels pixels) const
{
    if (index >= m_poses.size())
        throw std::out_of_range("No recorded frame " + std::to_string(index));
    const auto frameImage = [pixels](int width, int height, int channels) {
        return pixels == Pixels::Pooled
            ? Utilities::ImagePool::instance().getImage(width, height, IPL_DEPTH_8U, channels)
            : SharedIplImage::create(width, height, IPL_DEPTH_8U, channels);
    };
    // The path and the file's bytes stay in buffers of the reading thread,
    // so a frame read costs no allocation.
    thread_local std::string path;
    path.assign(m_folder).append(1, '/').append(numberedImageName(index));
    thread_local std::vector<char> bytes;
    RecordedImage::readBytes(path, bytes);
    SharedIplImage image;
    // The direct path writes four-channel pixels, so greyscale reading goes through the decoder
    // even for a plain bitmap.
    const std::optional<RecordedImage::BitmapLayout> bitmap
        = m_colour ? RecordedImage::uncompressedBitmap(bytes) : std::nullopt;
    if (bitmap) {
        // What the recorder writes goes straight into the frame.
        image = frameImage(bitmap->width, bitmap->height, 4);
        cv::Mat target = image.mat();
        RecordedImage::bitmapToFrame(bytes, *bitmap, target);
    } else {
        // The caller's decoded buffer is used on this path alone; after a direct bitmap copy it
        // still holds whatever it held before.
        RecordedImage::decode(bytes, path, m_colour ? cv::IMREAD_ANYCOLOR : cv::IMREAD_GRAYSCALE, decoded);
        image = frameImage(decoded.cols, decoded.rows, RecordedImage::frameChannels(decoded));
        cv::Mat target = image.mat();
        RecordedImage::toFrame(decoded, target);
    }
    return makePoseImage(
        image, m_poses[index], static_cast<std::int32_t>(index), m_timestamps[index], FrameLabels(), nullptr);
}

} // namespace Hal
