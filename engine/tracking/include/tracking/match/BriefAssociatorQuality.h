#pragma once

#include "tracking/match/Association.h"
#include "tracking/match/BriefDescriptor.h"
#include "tracking/match/BriefPattern.h"
#include "tracking/match/ProsacEstimator.h"
#include "tracking/qualitytrack/GraphImage.h"

#include <foundation/pose/CovPose.h>

#include <memory>
#include <random>

namespace Core::Registration::Matching::FeatureBased::Associator {

// Association between two pose-graph images for loop closing: 128-bit
// descriptors, a search window that widens with the distance from the second
// image's reference point (an angular error moves far points more), and the
// second image's pattern turned to the expected relative angle. The first
// image's descriptors are cached in its graph image; the turned descriptors
// of the last second image are cached here, keyed by its id (and its pixels
// and feature list) and the angle; for another angle on the same image only
// the comparisons the turn moves are made again.
//
// Used from the quality track's back-end thread only.
class BriefAssociatorQuality {
public:
    static constexpr int kPairCount = 128;
    static constexpr int kMargin = 5;
    static constexpr int kMaxDistance = 20;

    BriefAssociatorQuality(int sampleSize, double ratioThreshold, double failureProbability);

    // pose: the second image's expected pose in the first image's frame;
    // angle: the turn applied to the second image's pattern. inliers is
    // replaced by the consensus set (squared inlier distance (sigma k)^2);
    // returns its size.
    int associate(QualityTrack::GraphOptimization::GraphImage& first,
        const QualityTrack::GraphOptimization::GraphImage& second, const Utilities::Types::Basic::pose2& pose,
        const Utilities::Types::Basic::CovMatrix3& covariance, int k, double angle, double sigma,
        AssociationList& inliers);

    const BriefPattern& getBasePattern() const { return m_basePattern; }

private:
    std::mt19937 m_engine;
    BriefPattern m_basePattern;
    PoseSolver::ProsacEstimator m_estimator;
    double m_ratioThreshold;
    int m_margin = kMargin;
    std::int32_t m_cachedImageId = -1;
    double m_cachedAngle = 0.0;
    const void* m_cachedPixels = nullptr;
    const QualityTrack::GraphOptimization::GraphImage::FeatureList* m_cachedFeatures = nullptr;
    BriefPattern m_cachedPattern{BriefPattern::kRotatedSide}; // the cached table's
    BriefPattern m_turnedPattern{BriefPattern::kRotatedSide}; // scratch: the next turn
    std::shared_ptr<DescriptorTable> m_cachedTable;
    AssociationList m_associations; // scratch
};

} // namespace Core::Registration::Matching::FeatureBased::Associator
