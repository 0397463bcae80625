#include "tracking/fasttrack/TurnBlend.h"

#include <cmath>

namespace Core::Registration::FastTrack {

using Utilities::Types::Basic::CovPose;

namespace {

constexpr std::size_t kPhiPhi = 5;

bool usableVariance(double v)
{
    return std::isfinite(v) && v > 0.0;
}

} // namespace

CovPose blendTurnWithPrediction(
    const CovPose& measured, const CovPose& predicted, double pivotX, double pivotY)
{
    const double measuredVariance = measured.covariance.element(kPhiPhi);
    const double predictedVariance = predicted.covariance.element(kPhiPhi);
    if (!usableVariance(measuredVariance) || !usableVariance(predictedVariance)
        || !std::isfinite(predicted.pose.phi) || measuredVariance <= predictedVariance)
        return measured;

    const double phiMeasured = measured.pose.phi;
    // The predicted turn taken on the measured one's side of ±π.
    const double phiPredicted = phiMeasured + std::remainder(predicted.pose.phi - phiMeasured, 2.0 * M_PI);
    const double weight = measuredVariance / (measuredVariance + predictedVariance);
    const double phi = phiMeasured + weight * (phiPredicted - phiMeasured);

    // Where the measurement puts the pivot, kept there under the new turn.
    const double c0 = std::cos(phiMeasured), s0 = std::sin(phiMeasured);
    const double c1 = std::cos(phi), s1 = std::sin(phi);
    const double placedX = c0 * pivotX - s0 * pivotY + measured.pose.x;
    const double placedY = s0 * pivotX + c0 * pivotY + measured.pose.y;

    CovPose blended = measured;
    blended.pose.phi = phi;
    blended.pose.x = placedX - (c1 * pivotX - s1 * pivotY);
    blended.pose.y = placedY - (s1 * pivotX + c1 * pivotY);
    return blended;
}

} // namespace Core::Registration::FastTrack
