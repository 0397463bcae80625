#pragma once

#include "tracking/match/Association.h"
#include "tracking/match/BriefDescriptor.h"
#include "tracking/match/BriefPattern.h"
#include "tracking/match/ProsacEstimator.h"

#include <foundation/pose/CovPose.h>
#include <imgproc/frames/FeatureImage.h>

#include <array>
#include <memory>
#include <random>
#include <vector>

namespace Core::Registration::Matching::FeatureBased::Associator {

// Frame-to-frame association for fast tracking: 64-bit descriptors, a search
// window fixed by the predicted covariance, and the consensus search on the
// result. Each frame's descriptors are computed once: after a plain call the
// current frame's table becomes the next call's reference table when that
// frame comes back as the reference.
//
// The current frame's aux label picks the search: 0 gives one hypothesis
// with the base pattern; 3 (the scanner turned) tries the pattern rotated by
// 0, +0.25, -0.25, +0.5 and -0.5 radians until one gives inliers; any other
// label extracts up to three motion hypotheses with disjoint current
// features from one association list.
//
// Used from one thread only.
class BriefAssociatorFast {
public:
    static constexpr int kPairCount = 64;
    static constexpr int kMargin = 5;
    static constexpr int kMaxDistance = 20;
    static constexpr int kMaxHypotheses = 3;
    static constexpr std::array<float, 5> kRotations{0.0f, 0.25f, -0.25f, 0.5f, -0.5f};

    BriefAssociatorFast(int sampleSize, double ratioThreshold, double failureProbability);

    // pose and covariance: the current frame's predicted pose relative to
    // the reference and its covariance. The squared inlier distance is
    // (sigma k)^2. hypotheses is replaced by the inlier sets found, the
    // primary first; returns the size of the primary set (0 without one).
    int associate(const Core::CoreTypes::FeatureImage& reference,
        const Core::CoreTypes::FeatureImage& current, const Utilities::Types::Basic::pose2& pose,
        const Utilities::Types::Basic::CovMatrix3& covariance, int k, double sigma,
        std::vector<AssociationList>& hypotheses);

    const BriefPattern& getBasePattern() const { return m_basePattern; }

private:
    void prepareReferenceTable(const Core::CoreTypes::FeatureImage& reference);

    std::mt19937 m_engine;
    BriefPattern m_basePattern;
    std::array<BriefPattern, 5> m_rotatedPatterns;
    DescriptorTable64 m_referenceTable;
    DescriptorTable64 m_currentTable;
    std::shared_ptr<Core::CoreTypes::PointFeatureList> m_lastCurrentFeatures;
    PoseSolver::ProsacEstimator m_estimator;
    bool m_referenceValid = false;
    double m_ratioThreshold;
    int m_margin = kMargin;
    // Scratch reused from frame to frame.
    AssociationList m_associations;
};

} // namespace Core::Registration::Matching::FeatureBased::Associator
