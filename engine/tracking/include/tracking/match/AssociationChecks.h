#pragma once

#include "tracking/match/Association.h"

#include <foundation/pose/Pose.h>
#include <imgproc/frames/PointFeature.h>

#include <opencv2/core/types.hpp>

#include <vector>

// Verdicts on an association set that the consensus search accepted: spread
// of the points, support within the overlap, reprojection error and, for
// pose-graph edges, coverage plausibility. None changes its inputs.
//
// The pose maps frame coordinates of the second image into those of the
// first. Checks that move pixels between the images go pixel -> frame
// (through the image transform), through the pose or its inverse, -> pixel;
// both images share one transform. Only the features' pixel positions and
// scores are read. An association naming a feature outside its list throws
// std::out_of_range.
namespace Core::Registration::Matching::FeatureBased {

using FeatureList = std::vector<Core::CoreTypes::PointFeature>;

// Flags points along a line. With fewer than minCount associations: true,
// rectangle untouched. Otherwise rectangle = the smallest rotated rectangle
// around the first image's associated pixels, and the verdict is true when
// both its sides are at least minSide or both are below it (a compact blob),
// false when exactly one side is below it.
bool checkAssociationSpread(const AssociationList& associations, const FeatureList& firstFeatures,
    const FeatureList& secondFeatures, int minSide, unsigned minCount, cv::RotatedRect& rectangle);

// Share of the features inside the overlap that the associations account
// for. countFirst: first-image features of positive score that the pose puts
// inside the second image less the border; countSecond likewise the other
// way. supportFirst = associations / countFirst, supportSecond likewise
// (infinite for a count of 0). True when either support reaches minRatio.
bool checkOverlapSupport(const AssociationList& associations, const FeatureList& firstFeatures,
    const FeatureList& secondFeatures, const Utilities::Types::Basic::pose2& pose,
    const Utilities::Types::Basic::affine2& pixelToFrame, int width, float minRatio, int height,
    float& supportFirst, float& supportSecond, int border);

// Coverage plausibility of a pose-graph edge. A and B: scores of the features
// of each image that the pose puts inside the other image less the border;
// the mean scores are -1 for an empty list. Scores below the larger of the
// two smallest are left out of the counts, and coverage = min(1,
// associations / count) on each side. True only when one coverage exceeds
// minCoverage, both exceed minCoverageBoth, the smaller list holds more than
// minCountRatio of the larger, and either one coverage exceeds 0.5 or the
// two differ by less than maxCoverageGap. An empty A or B gives false with
// both coverages 0.
bool checkEdgePlausibility(const AssociationList& associations, const FeatureList& firstFeatures,
    const FeatureList& secondFeatures, const Utilities::Types::Basic::pose2& pose,
    const Utilities::Types::Basic::affine2& frameToPixel, int width, float minCoverage, float maxCoverageGap,
    float minCoverageBoth, float minCountRatio, int height, float& coverageFirst, float& coverageSecond,
    float& meanScoreFirst, float& meanScoreSecond, int border);

// Mean pixel distance between each second feature and its first feature
// moved into the second image; true when it is at most maxMeanError (an
// empty list has no mean: false).
bool checkReprojectionError(const AssociationList& associations, const FeatureList& firstFeatures,
    const FeatureList& secondFeatures, const Utilities::Types::Basic::pose2& pose,
    const Utilities::Types::Basic::affine2& frameToPixel, float& meanError, float maxMeanError);

} // namespace Core::Registration::Matching::FeatureBased
