#pragma once

#include <foundation/frame/ImageWithTransform.h>
#include <foundation/pose/Pose.h>

#include <vector>

namespace Core::Registration::QualityTrack::GraphOptimization {
class GraphImage;
} // namespace Core::Registration::QualityTrack::GraphOptimization

namespace Core::Registration::Matching::FeatureBased {

// Scratch of the intensity check, kept by its single user (the quality
// track's back end) so that the check allocates nothing once the images'
// size is known. Empty until the first check.
struct AlignmentWorkspace {
    // Fixed-point source steps of the compared columns, along x then y.
    std::vector<int> columnSteps;
};

struct AlignmentError {
    double error = 0.0; // root mean square gray difference over the shared pixels
    double normaliser = 0.0; // square root of the shared pixel count
};

// How well two gray images agree where the pose lays the second over the
// first. The pixel maps come from the first image's transform (its two scales
// and offsets; the images share it). The second image is resampled
// bilinearly into the first image's frame (cv::warpAffine's values) over the
// first-image pixels it reaches; those with a value above 0 are the shared
// pixels. With none shared the error is infinite, so a pose that carries the
// images apart is never taken for a match.
//
// Both images must be 8-bit single-channel; a missing image or another kind
// throws std::runtime_error. The workspace follows the first image's size.
AlignmentError computeAlignmentError(AlignmentWorkspace& workspace,
    const Utilities::Types::Basic::ImageWithTransform& firstGray,
    const Utilities::Types::Basic::affine2& firstTransform,
    const Utilities::Types::Basic::ImageWithTransform& secondGray,
    const Utilities::Types::Basic::pose2& pose);

// The same for two graph images, with the first one's transform.
AlignmentError computeAlignmentError(AlignmentWorkspace& workspace,
    const QualityTrack::GraphOptimization::GraphImage& first,
    const QualityTrack::GraphOptimization::GraphImage& second, const Utilities::Types::Basic::pose2& pose);

} // namespace Core::Registration::Matching::FeatureBased
