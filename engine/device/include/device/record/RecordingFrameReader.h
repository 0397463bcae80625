#pragma once

#include "device/record/RecordingFolder.h"

#include <opencv2/core.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Hal {

// The frames of a recording folder, read one at a time: the pose file is
// read whole when the reader is made (a few dozen bytes a frame), an image
// only when its frame is asked for, so a replay holds a frame only while it
// is on its way. The frames are those loadImageSequence gives.
class RecordingFrameReader {
public:
    // Throws std::runtime_error as loadImageSequence does for a missing or
    // damaged pose file; images are not looked at yet.
    RecordingFrameReader(std::string folder, const std::string& poseFile, bool colour);

    std::size_t frameCount() const { return m_poses.size(); }
    const std::string& folder() const { return m_folder; }

    // Where a frame's pixels go: an image of the image pool for a frame on
    // its way, an image of its own for a frame kept in a list.
    enum class Pixels { Pooled, Owned };

    // Frame `index` (below frameCount); `decoded` is the caller's room for
    // the decoded picture (one per thread). A missing or unreadable image
    // throws std::runtime_error "Cannot read the recorded image <path>".
    Utilities::PoseImage readFrame(std::size_t index, cv::Mat& decoded, Pixels pixels = Pixels::Pooled) const;

private:
    std::string m_folder;
    bool m_colour;
    std::vector<Utilities::Types::Basic::CovPose> m_poses;
    std::vector<std::uint64_t> m_timestamps;
};

} // namespace Hal
