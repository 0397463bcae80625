/*
 * Matches two graph images whose relative angle is given: the first is described with the base
 * pattern, the second with that pattern turned by the angle, and the mutual matches are reduced to
 * one inlier set. The second image's table is kept between calls along with its pattern, angle and
 * image identity, so a run of calls on the same second image can update it rather than start
 * again.
 */
#include "tracking/match/BriefAssociatorQuality.h"

#include "tracking/match/MutualMatching.h"

#include <utility>

namespace Core::Registration::Matching::FeatureBased::Associator {

using QualityTrack::GraphOptimization::GraphImage;
using Utilities::Types::Basic::CovMatrix3;
using Utilities::Types::Basic::pose2;

namespace {

const FeatureList& featuresOf(const GraphImage& image)
{
    static const FeatureList none;
    return image.getFeatures() ? *image.getFeatures() : none;
}

} // namespace

BriefAssociatorQuality::BriefAssociatorQuality(
    int sampleSize, double ratioThreshold, double failureProbability)
    : m_engine(0)
    , m_basePattern(generateBriefPattern(m_engine, EBriefSampling_Gaussian, kPairCount))
    , m_estimator(sampleSize, failureProbability)
    , m_ratioThreshold(ratioThreshold)
{
}

int BriefAssociatorQuality::associate(GraphImage& first, const GraphImage& second, const pose2& pose,
    const CovMatrix3& covariance, int k, double angle, double sigma, AssociationList& inliers)
{
    inliers.clear();
    const void* pixels = second.getGrayImage().get();
    const FeatureList* features = second.getFeatures().get();
    // The id is backed by the addresses of the pixels and the feature list. The table may be
    // updated in place only when all three agree, since the update relies on bits computed from
    // the same data.
    const bool sameImage = m_cachedTable && second.getId() == m_cachedImageId && pixels == m_cachedPixels
        && features == m_cachedFeatures;
    // The angle is compared exactly, so the slightest change turns the pattern again, even if no
    // pair moves.
    if (!sameImage || angle != m_cachedAngle) {
        if (!m_cachedTable)
            m_cachedTable = std::make_shared<DescriptorTable>(makeDescriptorTable<BriefDescriptor128>());
        BriefPattern& turned = m_turnedPattern;
        // Turned from the base pattern each time, so that rounding does not build up from one
        // angle to the next.
        rotateBriefPattern(m_basePattern, float(angle), turned);
        if (second.getGrayImage().isEmpty() || featuresOf(second).empty())
            m_cachedTable->clear();
        else if (sameImage)
            // The candidates of one frame ask for nearby angles: most pairs
            // of the turned pattern stay as they were.
            updateBriefDescriptors(
                second.getGrayImage(), featuresOf(second), m_cachedPattern, turned, *m_cachedTable);
        else {
            m_cachedTable->clear();
            computeBriefDescriptors(second.getGrayImage(), featuresOf(second), turned, *m_cachedTable);
        }
        // Swapped, both patterns keep their room for the next turn.
        std::swap(m_cachedPattern, turned);
        m_cachedImageId = second.getId();
        m_cachedPixels = pixels;
        m_cachedFeatures = features;
        m_cachedAngle = angle;
    }
    // The first image keeps the unturned pattern; the whole angle is already in the second image's
    // table.
    const DescriptorTable& firstTable = first.getDescriptors(m_basePattern);

    MatchWindow window;
    window.fixed = false;
    window.values
        = {-first.getOffset().x, -first.getOffset().y, -second.getOffset().x, -second.getOffset().y};
    m_associations.clear();
    matchMutually(firstTable, *m_cachedTable, featuresOf(first), featuresOf(second), m_associations, window,
        float(m_ratioThreshold), pose, covariance, first.getTransform(), m_margin, kMaxDistance);
    m_estimator.findInliers(
        featuresOf(first), featuresOf(second), pose, m_associations, inliers, (sigma * k) * (sigma * k));
    return int(inliers.size());
}

} // namespace Core::Registration::Matching::FeatureBased::Associator
