/*
 * Reads and writes the text files of a recording: poses, pose labels and sensor data. Each file
 * starts with a header word and a count, followed by one line per entry. A pose line holds x, y,
 * phi and six covariance elements, and may end in a timestamp. Reading goes from readCovPoseFile
 * through readCovPoseLine, which throws on a bad pose but turns a bad timestamp into 0. The savers
 * throw when a file cannot be opened.
 */
#include "device/record/RecordingFolder.h"

#include "device/hal/FrameLabels.h"
#include "record/RecordingIO.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <stdexcept>

namespace Hal {

using Utilities::Types::Basic::CovPose;
namespace io = RecordingIO;

namespace {

// The whole token as an unsigned decimal number, else 0.
std::uint64_t parseTimestamp(const std::string& token)
{
    // from_chars accepts no sign and no leading space, and it reports overflow. Requiring rest ==
    // end refuses a token that is only partly a number: "42" gives 42, while "42a", "-5" and a
    // number beyond 64 bits give 0. A result of 0 therefore also stands for "no timestamp".
    std::uint64_t value = 0;
    const char* end = token.data() + token.size();
    const auto [rest, error] = std::from_chars(token.data(), end, value);
    return error == std::errc() && rest == end ? value : 0;
}

void writePoseFile(std::ofstream& out, const CovPoseList& poses, const std::vector<std::uint64_t>& timestamps)
{
    out << "cov_poses\n" << poses.size() << '\n';
    // Applies to floating-point numbers written with the stream's own format: 0.5 becomes
    // 5.000000000000e-01. Integer timestamps are not affected.
    out << std::scientific << std::setprecision(12);
    for (std::size_t i = 0; i < poses.size(); ++i) {
        io::writeCovPose(out, poses[i]);
        // An empty list means that the file has no timestamp column. Otherwise the list must be as
        // long as poses, which saveCovPoseList checks before calling.
        if (!timestamps.empty())
            out << ' ' << timestamps[i];
        out << '\n';
    }
}

} // namespace

std::string numberedImageName(std::uint64_t index)
{
    // Four is the least width, not the greatest: 7 gives 0007.bmp and 12345 gives 12345.bmp. The
    // longest 64-bit number has 20 digits, so with ".bmp" and the terminator 25 of the 32
    // characters are used.
    char name[32];
    std::snprintf(name, sizeof name, "%04llu.bmp", static_cast<unsigned long long>(index));
    return name;
}

void readCovPoseLine(std::istream& in, CovPose& pose, std::uint64_t& timestamp)
{
    // A pose that is cut off or not a number would put the frame anywhere:
    // the recording is refused rather than replayed wrong.
    double values[9] = {};
    for (double& value : values) {
        if (!(in >> value) || !std::isfinite(value))
            throw std::runtime_error("A recorded pose is cut off or not a number.");
    }
    // The pose is filled only after all nine values have passed, so an exception leaves the
    // caller's pose as it was.
    pose.pose.x = values[0];
    pose.pose.y = values[1];
    pose.pose.phi = values[2];
    for (std::size_t k = 0; k < 6; ++k)
        pose.covariance.element(k) = values[3 + k];

    // Reset first, so that a line without a timestamp does not keep the caller's old value. A last
    // line without a line end is still a valid pose.
    timestamp = 0;
    std::string rest;
    if (!std::getline(in, rest))
        return;
    // A line end of another system leaves a carriage return behind; it
    // separates like a space.
    std::istringstream parts(rest);
    // Only a single token counts as a timestamp: " 42" gives 42, while " 42 7" is ambiguous and
    // leaves 0.
    std::string first, second;
    if (parts >> first && !(parts >> second))
        timestamp = parseTimestamp(first);
}

void readCovPoseFile(const std::string& path, CovPoseList& poses)
{
    // Emptied before the file is opened: after an exception the list holds at most poses already
    // read from this file, not those of an earlier one.
    poses.clear();
    std::istringstream in;
    if (!io::openForReading(path, in))
        throw std::runtime_error("cov pose file does not exist " + path);
    if (!io::readHeader(in, "cov_poses"))
        throw std::runtime_error("Invalid cov pose file!");
    const std::uint64_t count = io::readBoundedCount(in, io::kMinPoseLineBytes, path);
    poses.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        CovPose pose;
        // The timestamp is read and dropped. Reading it still matters, because it moves the stream
        // on to the next pose line.
        std::uint64_t timestamp = 0;
        readCovPoseLine(in, pose, timestamp);
        poses.push_back(pose);
    }
}

void saveTimestampedCovPoses(
    const std::string& folder, const std::string& fileName, const PoseImageList& images)
{
    std::ofstream out;
    if (!io::openForWriting(io::join(folder, fileName), out))
        throw std::runtime_error("Cannot open cov pose file!");
    out << "cov_poses\n" << images.size() << '\n';
    for (const auto& image : images) {
        io::writeCovPose(out, image->pose());
        out << ' ' << image->timestamp() << '\n';
    }
}

void saveSensorData(const std::string& folder, const std::string& fileName, const PoseImageList& images)
{
    const std::string path = io::join(folder, fileName);
    std::ofstream out;
    if (!io::openForWriting(path, out))
        throw std::runtime_error("Cannot open sensor data file " + path);
    // This is the number of images, not of data lines. Images without a sample write nothing, so
    // fewer lines may follow.
    out << "sensor_data\n" << images.size() << '\n';
    bool first = true;
    for (const auto& image : images) {
        const auto& sample = image->getSensorData();
        if (!sample)
            continue;
        // The type name and column header come from the first sample found and stand for the whole
        // file. Without any sample, neither is written.
        if (first) {
            out << sample->typeName() << '\n' << sample->header() << '\n';
            first = false;
        }
        out << sample->dataLine() << '\n';
    }
}

void saveCovPoses(const std::string& folder, const std::string& poseFile, const std::string& labelFile,
    const FeatureImageList& images)
{
    {
        // The inner block closes the pose file before the label file is opened, so a failure there
        // does not leave the poses half written in a buffer.
        std::ofstream out;
        if (!io::openForWriting(io::join(folder, poseFile), out))
            throw std::runtime_error("Cannot open cov pose file!");
        out << "cov_poses\n" << images.size() << '\n';
        out << std::scientific << std::setprecision(12);
        for (const auto& image : images) {
            io::writeCovPose(out, image->pose());
            out << '\n';
        }
    }
    if (labelFile.empty())
        return;
    std::ofstream labels;
    if (!io::openForWriting(io::join(folder, labelFile), labels))
        throw std::runtime_error("Cannot open pose label file!");
    // The count must equal the one in the pose file and the three numbers must keep this order,
    // because loadFeatureImageSequence depends on both.
    labels << "pose_labels\n" << images.size() << '\n';
    for (const auto& image : images)
        labels << image->getPoseLabel() << ' ' << image->getAuxLabel() << ' ' << image->getPoseHintKind()
               << '\n';
}

void saveCovPoseList(const std::string& folder, const std::string& fileName, const CovPoseList& poses,
    const std::vector<std::uint64_t>& timestamps)
{
    // Checked before the file is opened, so a wrong call does not touch a file that is already
    // there.
    if (!timestamps.empty() && timestamps.size() != poses.size())
        throw std::invalid_argument("saveCovPoseList: one timestamp per pose");
    std::ofstream out;
    if (!io::openForWriting(io::join(folder, fileName), out))
        throw std::runtime_error("Cannot open cov pose file!");
    writePoseFile(out, poses, timestamps);
}

} // namespace Hal
