#include "tracking/fasttrack/TurnBlend.h"

#include <cmath>

namespace Core::Registration::FastTrack {

using Utilities::Types::Basic::CovPose;

namespace {

constexpr std::size_t kPhiPhi = 5;
// The weight of the newest frame in the mean squared disagreement: about
// the last few dozen frames count.
constexpr double kSpreadWeight = 1.0 / 32.0;
// The share below which the sensors' turn counts as proven better than the
// product's variance: a disagreement under a third of its deviation. An
// ordinary gyroscope has calm stretches that come close to its variance's
// share; one clearly better stays far below.
constexpr double kProvenShare = 0.1;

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

CovPose SensorTurnSpread::blend(
    const CovPose& measured, const CovPose& predicted, double pivotX, double pivotY)
{
    CovPose prediction = predicted;
    const double sensorVariance = predicted.covariance.element(kPhiPhi);
    const double provenVariance = variance(sensorVariance);
    prediction.covariance.element(kPhiPhi) = provenVariance;
    add(predicted.pose.phi - measured.pose.phi, sensorVariance);
    CovPose blended = blendTurnWithPrediction(measured, prediction, pivotX, pivotY);
    const double measuredVariance = measured.covariance.element(kPhiPhi);
    if (provenVariance < sensorVariance && measuredVariance > provenVariance)
        blended.covariance.element(kPhiPhi)
            = measuredVariance * provenVariance / (measuredVariance + provenVariance);
    return blended;
}

void SensorTurnSpread::add(double disagreement, double variance)
{
    const double d = std::remainder(disagreement, 2.0 * M_PI);
    if (!std::isfinite(d) || !usableVariance(variance))
        return;
    // Until the warm-up is over, the plain mean of what was seen.
    const double weight = m_count < kWarmUp ? 1.0 / double(m_count + 1) : kSpreadWeight;
    m_meanShare += weight * (d * d / variance - m_meanShare);
    if (m_count < kWarmUp)
        ++m_count;
}

double SensorTurnSpread::variance(double variance) const
{
    if (m_count < kWarmUp || !usableVariance(m_meanShare) || !(m_meanShare < kProvenShare))
        return variance;
    return m_meanShare * variance;
}

void SensorTurnSpread::reset()
{
    m_meanShare = 0.0;
    m_count = 0;
}

} // namespace Core::Registration::FastTrack
