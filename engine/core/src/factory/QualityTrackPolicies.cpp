#include "core/factory/QualityTrackPolicies.h"

#include "core/factory/FastTrackPolicies.h"
#include "core/factory/ProcessConfigSets.h"
#include "core/factory/ProcessingValues.h"

#include <config/ConfigCore.h>
#include <config/Enums.h>
#include <device/hwdata/UserData.h>
#include <tracking/match/BriefAssociatorQuality.h>
#include <tracking/match/CovPoseSolverAbstract.h>
#include <tracking/match/LucasKanadeMatcherMobile.h>
#include <tracking/qualitytrack/InlineLoopClosing.h>
#include <tracking/qualitytrack/NodeSelector.h>
#include <tracking/qualitytrack/OverlapEstimator.h>
#include <tracking/qualitytrack/PoseGraph.h>
#include <tracking/qualitytrack/QualityTrackManager.h>

namespace Core {

QualityTrackManagerPtr QualityTrackManagerPolicy::createQualityTrackManager(
    const Utilities::UserData& userData, const BlenderPtr& blender) const
{
    namespace QualityTrack = Registration::QualityTrack;
    const auto config = processCoreSet();
    const double px = pixelSize(userData);
    auto overlapEstimator = std::make_shared<Utilities::OverlapEstimator>(
        -1, px * usableHeight(userData), px * usableWidth(userData));
    auto nodeSelector
        = std::make_shared<QualityTrack::NodeSelector>(config->minimumCoreOverlap(), kMaxMutualOverlap);
    const int strategy = config->qualityTrackStrategy();
    if (strategy == Utilities::Enums::EQualityTrackStrategy_None)
        return nullptr;
    const int fallbackDelay = strategy == Utilities::Enums::EQualityTrackStrategy_BRIEFandLKM
        ? config->nFramesLKMFallbackDelay()
        : kNoFallbackDelay;
    auto associator
        = std::make_shared<Registration::Matching::FeatureBased::Associator::BriefAssociatorQuality>(
            3, config->ratioThresholdQuality(), 0.01);
    const PoseSolverPtr solver = createCovPoseSolver(px, kPositionScale, kAngularVariance);
    auto poseGraph = std::make_shared<QualityTrack::GraphOptimization::PoseGraph>(
        blender, overlapEstimator, config->nFramesPerBatchOptimization(), false, 0, px);
    const double lambda = userData.colorParams().normalizedLambda();
    // Loops are closed on the quality track's own thread: closed on a thread
    // of their own, they join the graph whenever that thread gets to them,
    // and a replay's page then depends on the machine's load (a manual's
    // whole sweep came out 7 px apart in one replay out of six). An attempt
    // holds the back end up for a few frames, which it makes up after.
    // Deterministic registration (tests, replays compared byte for byte)
    // also registers every frame in a pass of its own however far behind
    // the back end falls.
    const bool deterministic = config->deterministicRegistration();
    auto loopClosing = std::make_shared<QualityTrack::InlineLoopClosing>(
        Registration::Matching::AreaBased::makeLucasKanadeMatcher(3, 1, px, lambda, 2.0f));
    // The last alignment before the bake is on unless the settings turn it
    // off: it joins the rows of sparse pages where the live matching left
    // them apart (scan-quality --final-alignment both), for about a quarter
    // of a second more between the stop and a whole page. Every match gets
    // a matcher of its own and draws afresh, so the matches run side by
    // side and the page does not depend on their order or threads.
    return std::make_shared<QualityTrack::QualityTrackManager>(nodeSelector, associator, solver, poseGraph,
        config->supporterUncertainty(), featureSigma(userData), config->minDistImagesExcluded(), lambda,
        config->nLastImagesExcluded(), config->nAssociationsMin(), config->nAssociationsMinHotspot(),
        config->nFramesEdgeCreationDisabled(), fallbackDelay, false, 0, loopClosing, deterministic,
        config->finalAlignment() ? QualityTrack::FinalMatcherFactory([px, lambda] {
            return Registration::Matching::AreaBased::makeLucasKanadeMatcher(3, 1, px, lambda, 2.0f);
        })
                                 : nullptr);
}

} // namespace Core
