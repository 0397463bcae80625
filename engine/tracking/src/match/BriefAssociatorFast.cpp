/*
 * Pairs the BRIEF descriptors of a reference and a current frame and splits the pairs into inlier
 * sets, one per motion hypothesis. A call first settles the reference table, then fills the
 * current one, matches the two and hands the pairs to the estimator. A turning frame is tried
 * under rotated patterns until one gives inliers. The tables, the last current features and the
 * validity flag carry over, so the result of one call prepares the next.
 */
#include "tracking/match/BriefAssociatorFast.h"

#include "tracking/match/MutualMatching.h"

#include <algorithm>
#include <cmath>

namespace Core::Registration::Matching::FeatureBased::Associator {

using Core::CoreTypes::FeatureImage;
using Core::CoreTypes::PointFeatureList;
using Utilities::Types::Basic::CovMatrix3;
using Utilities::Types::Basic::pose2;

namespace {

// The aux label of a frame taken while the scanner turned.
constexpr std::int32_t kTurningLabel = 3;

const PointFeatureList& featuresOf(const FeatureImage& image)
{
    static const PointFeatureList none;
    return image.getFeatures() ? *image.getFeatures() : none;
}

// Whether the reference frame's features are the ones the current table was
// computed for. Compared position by position: a table reused for another
// list would pair descriptors with the wrong features.
bool sameFeatures(const std::shared_ptr<PointFeatureList>& a, const std::shared_ptr<PointFeatureList>& b)
{
    if (!a || !b)
        return false;
    if (a == b)
        return true;
    // The four-iterator form compares lengths too, so a list that is only the beginning of the
    // other counts as different.
    return std::equal(a->begin(), a->end(), b->begin(), b->end(),
        [](const auto& f, const auto& g) { return f.px == g.px && f.py == g.py; });
}

void computeTable(const FeatureImage& image, const BriefPattern& pattern, DescriptorTable64& table)
{
    // The table is left as it was here, so callers clear it first; otherwise an empty frame would
    // keep the descriptors of an earlier one.
    if (image.getGrayImage().isEmpty() || featuresOf(image).empty())
        return;
    computeBriefDescriptors(image.getGrayImage(), featuresOf(image), pattern, table);
}

std::array<BriefPattern, 5> rotatedPatterns(const BriefPattern& base)
{
    std::array<BriefPattern, 5> patterns;
    for (std::size_t i = 0; i < patterns.size(); ++i)
        patterns[i] = rotateBriefPattern(base, BriefAssociatorFast::kRotations[i]);
    return patterns;
}

} // namespace

// Members are initialised in the order of their declaration, so the engine must be declared before
// the base pattern, and that before its rotations. The fixed seed gives the same pattern in each
// run.
BriefAssociatorFast::BriefAssociatorFast(int sampleSize, double ratioThreshold, double failureProbability)
    : m_engine(0)
    , m_basePattern(generateBriefPattern(m_engine, EBriefSampling_Gaussian, kPairCount))
    , m_rotatedPatterns(rotatedPatterns(m_basePattern))
    , m_referenceTable(makeDescriptorTable<BriefDescriptor64>())
    , m_currentTable(makeDescriptorTable<BriefDescriptor64>())
    , m_estimator(sampleSize, failureProbability)
    , m_ratioThreshold(ratioThreshold)
{
}

void BriefAssociatorFast::prepareReferenceTable(const FeatureImage& reference)
{
    m_referenceTable.clear();
    if (m_referenceValid && reference.getAuxLabel() == 0
        && sameFeatures(reference.getFeatures(), m_lastCurrentFeatures)) {
        // The reference was the last current frame, described with the base pattern, so its table
        // is taken over instead of computed. The old reference table lands in m_currentTable,
        // which associate clears before filling.
        std::swap(m_referenceTable, m_currentTable);
        return;
    }
    computeTable(reference, m_basePattern, m_referenceTable);
    m_referenceValid = true;
}

int BriefAssociatorFast::associate(const FeatureImage& reference, const FeatureImage& current,
    const pose2& pose, const CovMatrix3& covariance, int k, double sigma,
    std::vector<AssociationList>& hypotheses)
{
    prepareReferenceTable(reference);

    const auto& referenceFeatures = featuresOf(reference);
    const auto& currentFeatures = featuresOf(current);
    const auto& transform = reference.getGrayImage().transform();
    const double verticalScale = std::hypot(transform.a01, transform.a11);
    MatchWindow window;
    window.fixed = true;
    // The scale turns the deviation into pixels: 0.03 at a scale of 0.01 gives 2 * (3 + 0.5) = 7,
    // and a zero deviation still leaves a window value of 1.
    window.values[0] = 2 * (std::sqrt(covariance.element(0)) / verticalScale + 0.5);
    window.values[1] = 2 * (std::sqrt(covariance.element(2)) / verticalScale + 0.5);
    const double threshold = (sigma * k) * (sigma * k);
    const bool turning = current.getAuxLabel() == kTurningLabel;

    // Inlier sets are written into the caller's lists, which keep their
    // room from frame to frame.
    std::size_t used = 0;
    bool done = false;
    std::size_t rotation = 0;
    while (!done) {
        // Starts over for each rotation, so only the sets of the last one tried remain.
        used = 0;
        m_currentTable.clear();
        if (turning) {
            computeTable(current, m_rotatedPatterns[rotation], m_currentTable);
            done = ++rotation == m_rotatedPatterns.size();
            // A turned table matches no later reference.
            m_referenceValid = false;
        } else {
            computeTable(current, m_basePattern, m_currentTable);
            m_lastCurrentFeatures = current.getFeatures();
            done = true;
        }

        m_associations.clear();
        matchMutually(m_referenceTable, m_currentTable, referenceFeatures, currentFeatures, m_associations,
            window, float(m_ratioThreshold), pose, covariance, transform, m_margin, kMaxDistance);

        for (int pass = 0; pass < kMaxHypotheses; ++pass) {
            if (hypotheses.size() <= used)
                hypotheses.emplace_back();
            // Taken after emplace_back, which may move the lists and would leave an earlier
            // reference dangling.
            AssociationList& inliers = hypotheses[used++];
            inliers.clear();
            const int found = m_estimator.findInliers(
                referenceFeatures, currentFeatures, pose, m_associations, inliers, threshold);
            if (found > 0)
                done = true;
            // One set is enough for label 0 and for a turning frame. Otherwise fewer than 5
            // leftovers end the search: 20 associations with 16 inliers leave 4.
            if (current.getAuxLabel() == 0 || turning || int(m_associations.size()) - found < 5)
                break;
            // The next motion from what this one left over.
            m_associations.erase(
                std::remove_if(m_associations.begin(), m_associations.end(),
                    [&inliers](const Association& a) {
                        return std::any_of(inliers.begin(), inliers.end(),
                            [&a](const Association& i) { return i.secondIndex == a.secondIndex; });
                    }),
                m_associations.end());
        }
    }
    // Drops the sets left over from an earlier call that found more hypotheses.
    hypotheses.resize(used);
    return hypotheses.empty() ? 0 : int(hypotheses.front().size());
}

} // namespace Core::Registration::Matching::FeatureBased::Associator
