#pragma once

#include <foundation/pose/Pose.h>
#include <foundation/replay/RecorderAbstract.h>

#include <string>

namespace pipeline {

// Reads what a PreprocessorRecorder saved into a folder back as feature
// images for a PreprocessorReplayer: frame i is the bitmap 000i.bmp as a
// four-channel BGRA image placed by `transform` (the recording keeps no
// placement), with the i-th pose of "poseEstimation_preprocessor.txt", frame
// number and time stamp i, pose label 0 and no features.
//
// The pose file is checked strictly: the "cov_poses" header, a count, and
// exactly that many lines of nine finite numbers. A file that does not
// match, or a missing or unreadable bitmap, throws std::runtime_error naming
// the file (and line); the list is then left as it was.
void loadPreprocessorRecording(const std::string& folder, const Utilities::Types::Basic::affine2& transform,
    Utilities::RecorderAbstract::PipelineImageList& images);

} // namespace pipeline
