#pragma once

#include "synthesize/SweepPlan.h"

#include <scannersim/PageTruth.h>

#include <opencv2/core.hpp>

#include <QString>

#include <cstddef>
#include <string>

namespace synthesize {

// What a synthesised recording folder holds:
//   0000.bmp ...                     the frames, as the simulated wireless scanner delivers them
//                                    (the transpose of the camera's view, scannersim/CameraModel.h)
//   poseEstimation_driver.txt        the reported (noisy) motion of every frame, with timestamps
//   sensorData.txt                   the true motion of every frame, as a perfect sensor reads it
//   groundTruthPoses.txt             the true absolute pose of every frame ("cov_poses" form)
//   content.png, content_info.json   the page picture and its resolution
//   motion_info.json, poseEstimation_preprocessor.txt, poseEstimation_fastTrack.txt
//                                    the motion dataset the engine synthesises the same sweep from
//   synthesis_info.json              the settings the frames were made with
//   info.txt, userData.bin           the engine's information and hardware-data files (replay)
// The folder loads in the replayer with loadImageSequence(folder,
// "poseEstimation_driver.txt", ...), and serves the engine's synthesizer
// mode as its content and motion folder.
namespace SweepFiles {
inline const char* const kGroundTruth = "groundTruthPoses.txt";
inline const char* const kSynthesisInfo = "synthesis_info.json";
} // namespace SweepFiles

struct RecordingSettings {
    std::string folder;
    // 8-bit colour; its resolution in dots per inch.
    cv::Mat content;
    int resolution = scannersim::kPageDotsPerInch;
    // The frame as the scanner delivers it (the simulated scanner's window).
    cv::Size frameSize{640, 320};
    double pixelSize = scannersim::kMetresPerCameraPixel;
    SweepPlan plan;
    // The synthesizer's mouse noise on the reported motion; the profile's
    // setting is put back afterwards.
    bool mouseNoise = true;
};

// Makes the frames with the HAL synthesizer under the current profile's
// "Synthesizer" settings (the mouse noise as the settings here say) and
// writes the folder, which must be empty or new.
// Returns the number of frames written; throws std::runtime_error with the
// reason when a file cannot be written.
std::size_t writeSweepRecording(const RecordingSettings& settings);

} // namespace synthesize
