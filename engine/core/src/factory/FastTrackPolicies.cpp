/*
 * Chooses and assembles the fast track for a chain. The configured strategy decides between a
 * dummy, binary descriptors alone, descriptors combined with LKM, and LKM alone; the first two
 * real variants share an associator and a pose solver. Two further policies ignore the settings
 * and return a dummy. The covariance solver is a free function, so the quality track can build its
 * own with other scales.
 */
#include "core/factory/FastTrackPolicies.h"

#include "core/factory/ProcessConfigSets.h"
#include "core/factory/ProcessingValues.h"

#include <config/ConfigCore.h>
#include <config/Enums.h>
#include <device/hwdata/UserData.h>
#include <tracking/fasttrack/FastTrack2BinDesc.h>
#include <tracking/fasttrack/FastTrackDummy.h>
#include <tracking/fasttrack/FastTrackLKM.h>
#include <tracking/match/BriefAssociatorFast.h>
#include <tracking/match/ConstantCovPoseSolver.h>
#include <tracking/match/VariableCovPoseSolver.h>

#include <stdexcept>

namespace Core {

namespace {

namespace FastTrack = Registration::FastTrack;
namespace Solver = Registration::Matching::FeatureBased::PoseSolver;

constexpr float kMatcherFloatArgument = 2.0f;
constexpr int kMatcherIntArgument = 3;
constexpr int kAssociatorSampleSize = 3;
constexpr double kAssociatorFailureProbability = 0.01;

} // namespace

PoseSolverPtr createCovPoseSolver(double px, double positionScale, double angularVariance)
{
    // The scale is a standard deviation in pixels, turned into physical units and squared: a scale
    // of 2 with a pixel size of 0.05 gives 0.1 squared, or 0.01.
    const double positionVariance = (positionScale * px) * (positionScale * px);
    Utilities::Types::Basic::CovMatrix3 covariance;
    // The symmetric 3x3 matrix is stored as its lower triangle, row by row, which puts the
    // diagonal at indices 0, 2 and 5. Both position axes get the same variance and nothing is
    // correlated. The storage size must not exceed these six values.
    const double elements[] = {positionVariance, 0.0, positionVariance, 0.0, 0.0, angularVariance};
    for (std::size_t k = 0; k < Utilities::Types::Basic::CovMatrix3::kStorageSize; ++k)
        covariance.element(k) = elements[k];
    // Both solvers start from the same covariance; the variable one also needs the pixel size.
    if (processCoreSet()->useConstantCovariances())
        return std::make_shared<Solver::ConstantCovPoseSolver>(covariance);
    return std::make_shared<Solver::VariableCovPoseSolver>(covariance, px);
}

PoseSolverPtr FastTrackPolicy::createPoseSolver(double px) const
{
    return createCovPoseSolver(px, kPositionScale, kAngularVariance);
}

FastTrackPtr FastTrackPolicy::createFastTrack(const Utilities::UserData& userData) const
{
    const auto config = processCoreSet();
    const double px = pixelSize(userData);
    const double lambda = userData.colorParams().normalizedLambda();
    const int strategy = config->fastTrackStrategy();
    switch (strategy) {
    case Utilities::Enums::EFastTrackStrategy_None:
        return std::make_shared<FastTrack::FastTrackDummy>(false);
    case Utilities::Enums::EFastTrackStrategy_BRIEF:
    case Utilities::Enums::EFastTrackStrategy_BRIEFandLKM: {
        auto associator = std::make_shared<FastTrack::FastTrack2BinDesc::Associator>(
            kAssociatorSampleSize, config->ratioThresholdFast(), kAssociatorFailureProbability);
        // Made only for the two descriptor strategies; the dummy and LKM alone go without a pose
        // solver.
        const PoseSolverPtr solver = createPoseSolver(px);
        if (strategy == Utilities::Enums::EFastTrackStrategy_BRIEF)
            return std::make_shared<FastTrack::FastTrack2BinDesc>(associator, solver, config->nFeaturesMin(),
                config->nFeaturesMax(), config->nAssociationsMin(), featureSigma(userData),
                config->supporterUncertainty());
        // The feature limits repeat those of the descriptor-only variant above; the pixel size,
        // lambda and matcher arguments are what LKM adds.
        FastTrack::FastTrackLKM::Params params;
        params.nFeaturesMin = config->nFeaturesMin();
        params.nFeaturesMax = config->nFeaturesMax();
        params.nAssociationsMin = config->nAssociationsMin();
        params.featureSigma = featureSigma(userData);
        params.supporterUncertainty = config->supporterUncertainty();
        params.pixelSize = px;
        params.lambda = lambda;
        params.matcherFloatArgument = kMatcherFloatArgument;
        params.matcherIntArgument = kMatcherIntArgument;
        return std::make_shared<FastTrack::FastTrackLKM>(associator, solver, params);
    }
    case Utilities::Enums::EFastTrackStrategy_LKMOnly: {
        // With no descriptors to extract or associate, the feature and association limits are left
        // out.
        FastTrack::FastTrackLKMOnly::Params params;
        params.pixelSize = px;
        params.lambda = lambda;
        params.matcherFloatArgument = kMatcherFloatArgument;
        params.matcherIntArgument = kMatcherIntArgument;
        return std::make_shared<FastTrack::FastTrackLKMOnly>(params);
    }
    default:
        // An unknown setting stops the chain from being built instead of quietly falling back to a
        // dummy.
        throw std::runtime_error("Unknown FastTrack strategy.");
    }
}

FastTrackPtr NoFastTrackPolicy::createFastTrack(const Utilities::UserData&) const
{
    return std::make_shared<Registration::FastTrack::FastTrackDummy>(false);
}

FastTrackPtr FastTrackCameraPolicy::createFastTrack(const Utilities::UserData&) const
{
    return std::make_shared<Registration::FastTrack::FastTrackDummy>(true);
}

} // namespace Core
