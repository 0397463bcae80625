#pragma once

#include "tracking/match/Association.h"
#include "tracking/match/FullPoseSolver.h"

#include <imgproc/frames/PointFeature.h>

#include <string>
#include <vector>

namespace Core::Registration::Matching::FeatureBased::PoseSolver {

using FeatureList = std::vector<Core::CoreTypes::PointFeature>;

// Progressive sample consensus over a list of associations: hypotheses are
// drawn first from the best-rated associations, then from a growing top set,
// and the largest set of associations consistent with one rigid motion wins.
//
// Positions are the features' frame positions (x, y). The search draws from
// the process-wide shuffle source (Utilities::defaultShuffle), so its outcome
// depends on what was drawn before; seed that source for a reproducible run.
// An estimator keeps no state between calls; scratch buffers are per thread,
// so one instance may serve several threads.
class ProsacEstimator {
public:
    static constexpr int kInitialTopSetSize = 3;
    static constexpr int kMaxSamples = 5000;

    // sampleSize associations per hypothesis (at least 2; every caller uses
    // 3) and the accepted probability of missing the best set, in (0, 1).
    // Other values throw std::runtime_error.
    ProsacEstimator(int sampleSize, double failureProbability);

    // Sorts associations by descending ratio, in place, and writes the largest
    // consensus set found to inliers (in that order); returns its size. An
    // association belongs to a hypothesis' set when the squared distance
    // between its first position and its second position moved by the
    // hypothesis is below threshold. With fewer associations than the sample
    // size it returns 0 at once and leaves inliers untouched; with no
    // hypothesis it returns 0 and an empty list. The hint goes to the rigid
    // fit of every sample. An association whose index lies outside
    // its feature list throws std::out_of_range before anything is changed.
    int findInliers(const FeatureList& firstFeatures, const FeatureList& secondFeatures,
        const Utilities::Types::Basic::pose2& hint, AssociationList& associations, AssociationList& inliers,
        double threshold) const;

    // Replaces inliers by the associations consistent with pose (the same
    // test as findInliers) and returns their number.
    int countInliers(const FeatureList& firstFeatures, const FeatureList& secondFeatures,
        const AssociationList& associations, const Utilities::Types::Basic::pose2& pose,
        AssociationList& inliers, double threshold) const;

    int getSampleSize() const { return m_sampleSize; }
    double getFailureProbability() const { return m_failureProbability; }

private:
    int m_sampleSize;
    double m_failureProbability;
    FullPoseSolver m_solver;
};

// Diagnostic dump: one line per association, "px1 py1 px2 py2 ratio". The
// file is created or truncated; when it cannot be opened a line saying so
// goes to standard error. Associations outside their lists are skipped.
void writeMatches(const FeatureList& firstFeatures, const FeatureList& secondFeatures,
    const AssociationList& associations, const std::string& path);

} // namespace Core::Registration::Matching::FeatureBased::PoseSolver
