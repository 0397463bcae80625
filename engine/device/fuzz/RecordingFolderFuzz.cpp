#include "DeviceFuzzEntries.h"
#include "ScratchFolder.h"

#include "device/record/RecordingFolder.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <exception>
#include <fstream>
#include <sstream>

namespace qpfuzz {

namespace {

const char* const kPoses = "poses.txt";
const char* const kLabels = "labels.txt";

void writeText(const std::string& name, const std::string& text)
{
    const std::string path = scratchFolder() + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A readable folder of one frame, for the files that are not under test.
void writeValidFolder()
{
    writeText(kPoses, "cov_poses\n1\n1 2 0.5 1 0 0 1 0 1 77\n");
    writeText(kLabels, "pose_labels\n1\n1 0 1\n");
    cv::imwrite(
        scratchFolder() + "/" + Hal::numberedImageName(0), cv::Mat(4, 6, CV_8UC3, cv::Scalar(10, 20, 30)));
}

// Runs a loader on a list holding one marker: on success the list is what
// was read (at most `bound` entries), on failure the marker is still there.
template <typename List, typename Load> bool keepsListOnFailure(std::size_t bound, Load load)
{
    List list(1);
    const auto marker = list.front();
    try {
        load(list);
    } catch (const std::exception&) {
        return list.size() == 1 && list.front() == marker;
    }
    for (const auto& item : list)
        if (!item)
            return false;
    return list.size() <= bound;
}

} // namespace

bool recordingFolder(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return true;
    const int mode = data[0] % 3;
    ++data;
    --size;
    writeValidFolder();
    const std::string& folder = scratchFolder();
    // No count may reach beyond what the file holds (one byte per record is
    // a generous bound).
    const std::size_t bound = size + 1;

    if (mode == 0) {
        writeScratchFile(kPoses, data, size);
        Hal::CovPoseList poses(1);
        try {
            Hal::readCovPoseFile(folder + "/" + kPoses, poses);
            if (poses.size() > bound)
                return false;
        } catch (const std::exception&) {
        }
        std::istringstream line(std::string(reinterpret_cast<const char*>(data), size));
        Utilities::Types::Basic::CovPose pose;
        std::uint64_t timestamp = 0;
        try {
            Hal::readCovPoseLine(line, pose, timestamp);
        } catch (const std::exception&) {
        }
        return keepsListOnFailure<Hal::PoseImageList>(
            bound, [&](auto& list) { Hal::loadImageSequence(folder, kPoses, list, true); });
    }
    if (mode == 1) {
        writeScratchFile(kLabels, data, size);
        return keepsListOnFailure<Hal::FeatureImageList>(
            bound, [&](auto& list) { Hal::loadFeatureImageSequence(folder, kPoses, kLabels, list); });
    }
    writeScratchFile(Hal::numberedImageName(0), data, size);
    return keepsListOnFailure<Hal::PoseImageList>(2, [&](auto& list) {
        Hal::loadImageSequence(folder, kPoses, list, true);
    }) && keepsListOnFailure<Hal::PoseImageList>(2, [&](auto& list) {
        Hal::loadImageSequence(folder, kPoses, list, false);
    }) && keepsListOnFailure<Hal::FeatureImageList>(2, [&](auto& list) {
        Hal::loadFeatureImageSequence(folder, kPoses, kLabels, list);
    });
}

} // namespace qpfuzz
