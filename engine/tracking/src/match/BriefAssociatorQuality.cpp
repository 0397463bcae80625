#include "tracking/match/BriefAssociatorQuality.h"

#include "tracking/match/MutualMatching.h"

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
    if (!m_cachedTable || second.getId() != m_cachedImageId || angle != m_cachedAngle) {
        auto table = std::make_shared<DescriptorTable>(makeDescriptorTable<BriefDescriptor128>());
        if (!second.getGrayImage().isEmpty() && !featuresOf(second).empty())
            computeBriefDescriptors(second.getGrayImage(), featuresOf(second),
                rotateBriefPattern(m_basePattern, float(angle)), *table);
        m_cachedTable = std::move(table);
        m_cachedImageId = second.getId();
        m_cachedAngle = angle;
    }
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
