#pragma once

#include <foundation/pose/CovPose.h>
#include <imgproc/frames/FeatureImage.h>
#include <imgproc/frames/PoseImage.h>

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

// The files of a recording folder (an image-sequence folder): frames as
// numbered bitmaps 0000.bmp, 0001.bmp, ..., a pose file in the "cov_poses"
// text form, and, depending on the writer, a "pose_labels" file and a
// "sensor_data" file. Folders are given without a trailing separator; every
// function opens, writes or reads, and closes its files, and reports
// failures as std::runtime_error with the message text.
//
// Text files are ASCII in the C locale, one space between values, every line
// ending in a single line feed. Readers take whitespace-separated tokens and
// check nothing but the header word: numbers missing at the end of a short
// file read as 0. A count is never trusted beyond what the file can hold.
namespace Hal {

using PoseImageList = std::vector<std::shared_ptr<Utilities::PoseImage>>;
using FeatureImageList = std::vector<std::shared_ptr<Core::CoreTypes::FeatureImage>>;
using CovPoseList = std::vector<Utilities::Types::Basic::CovPose>;

// File names the engine's writers and readers use.
namespace RecordingFiles {
inline const char* const kDriverPoses = "poseEstimation_driver.txt";
inline const char* const kImageBouncerPoses = "poseEstimation_imageBouncer.txt";
inline const char* const kSensorData = "sensorData.txt";
inline const char* const kPreprocessorPoses = "poseEstimation_preprocessor.txt";
inline const char* const kFastTrackPoses = "poseEstimation_fastTrack.txt";
inline const char* const kFastTrackLabels = "poseLabels_fastTrack.txt";
} // namespace RecordingFiles

// "0007.bmp", "0042.bmp", "12345.bmp": at least four digits.
std::string numberedImageName(std::uint64_t index);

// One pose line: nine reals (x, y, phi, then the six packed covariance
// entries), and as timestamp the rest of the line when it is exactly one
// unsigned decimal number, else 0.
void readCovPoseLine(std::istream& in, Utilities::Types::Basic::CovPose& pose, std::uint64_t& timestamp);

// Reads a pose file; timestamps are dropped. The list is emptied first.
void readCovPoseFile(const std::string& path, CovPoseList& poses);

// Reads the pose file and the numbered images of a folder into frames:
// identity transform, frame number i, the line's timestamp (i when it is 0),
// pose label 0, auxiliary label 0, pose-hint kind 1, no sensor sample. With
// colour, gray bitmaps stay single-channel and colour ones become four-channel
// BGRA; without it every image is single-channel gray. A missing or unreadable
// image ends the load with an error; on any error the caller's list is left
// as it was.
void loadImageSequence(
    const std::string& folder, const std::string& poseFile, PoseImageList& images, bool colour);

// Writes every frame's whole image (decoded first if still encoded) as a
// numbered bitmap. Frames without pixels, and writes that fail, are skipped.
void saveImageSequence(const std::string& folder, const PoseImageList& images);

// A pose file with each frame's timestamp, numbers in the stream's default
// form (six significant digits).
void saveTimestampedCovPoses(
    const std::string& folder, const std::string& fileName, const PoseImageList& images);

// The sensor-data file: the frame count, the type name and header of the
// first sample, and one data line per frame that carries a sample.
void saveSensorData(const std::string& folder, const std::string& fileName, const PoseImageList& images);

// Writes each feature image's image (its region of interest, when one is
// set) as a numbered bitmap; failed writes are skipped.
void saveNumberedImage(const std::string& folder, const FeatureImageList& images);

// A pose file in scientific form with 12 digits after the point and, for a
// non-empty label-file name, the pose-label file.
void saveCovPoses(const std::string& folder, const std::string& poseFile, const std::string& labelFile,
    const FeatureImageList& images);

// Reads a pose file, a pose-label file of the same count and the numbered
// colour images into feature images (BGRA, no features).
void loadFeatureImageSequence(const std::string& folder, const std::string& poseFile,
    const std::string& labelFile, FeatureImageList& images);

// Loads the folder's files whose path contains "image<digits>.bmp", in the
// order the file system lists them, as BGRA frames numbered by their place
// in the listing.
void loadPatternImageFolder(const std::string& folder, PoseImageList& images);

// A pose file of plain poses in the scientific form, with timestamps when
// they are given (one per pose), for datasets made outside a recorder.
void saveCovPoseList(const std::string& folder, const std::string& fileName, const CovPoseList& poses,
    const std::vector<std::uint64_t>& timestamps = {});

} // namespace Hal
