#include "preproc/pipeline/ThresholdControllerAsymmetric.h"

#include <algorithm>

namespace pipeline {

namespace {

// Errors below this (more than 24 features short) take the far gains.
constexpr std::int32_t kFarErrorLimit = -24;
// Candidates per surviving feature above which an image counts as crowded,
// and above which the threshold is pushed up.
constexpr float kCrowdedRatio = 3.0f;
constexpr double kVeryCrowdedRatio = 5.1;
constexpr std::int32_t kCrowdedPush = 3;

} // namespace

ThresholdControllerAsymmetric::ThresholdControllerAsymmetric(int reference, int threshold, int minThreshold,
    int maxThreshold, float gainP, float gainI, float gainD, float gainPFar, float gainIFar, float gainDFar)
    : m_reference(reference)
    , m_threshold(threshold)
    , m_initialThreshold(threshold)
    , m_minThreshold(minThreshold)
    , m_lowerBound(minThreshold)
    , m_maxThreshold(maxThreshold)
    , m_gainP(gainP)
    , m_gainPFar(gainPFar)
    , m_gainI(gainI)
    , m_gainIFar(gainIFar)
    , m_gainD(gainD)
    , m_gainDFar(gainDFar)
{
}

void ThresholdControllerAsymmetric::update(int candidates, int count)
{
    // The reference takes part as a float value (exact below 2^24).
    const auto reference = static_cast<std::int32_t>(static_cast<float>(m_reference));

    m_lowerBound = m_minThreshold;
    if (reference < count) {
        const float crowding = static_cast<float>(candidates) / static_cast<float>(count);
        if (crowding > kCrowdedRatio) {
            const std::int32_t bound = static_cast<double>(crowding) > kVeryCrowdedRatio
                ? m_threshold + kCrowdedPush
                : m_threshold;
            m_lowerBound = std::min(bound, m_maxThreshold - 1);
        }
    }

    std::int32_t error = count - reference;
    // Anti-windup: an error that would deepen the integral is limited; one
    // that unwinds it counts in full.
    // (Written out rather than std::clamp, which a negative reference would
    // make undefined.)
    if ((error >= 0) == (m_errorSum >= 0)) {
        if (error > reference)
            error = reference;
        else if (error < -reference)
            error = -reference;
    }
    const std::int32_t sum = m_errorSum + error;
    m_errorChange = error - m_lastError;
    m_lastError = error;

    const bool far = error < kFarErrorLimit;
    const float p = static_cast<float>(error) * (far ? m_gainPFar : m_gainP);
    const float i = static_cast<float>(sum) * (far ? m_gainIFar : m_gainI);
    const float d = static_cast<float>(m_errorChange) * (far ? m_gainDFar : m_gainD);
    const float delta = p + i + d;
    const std::int32_t proposed = m_threshold + static_cast<std::int32_t>(delta);

    if (proposed < m_lowerBound) {
        m_threshold = m_lowerBound;
    } else if (proposed >= m_maxThreshold) {
        m_threshold = m_maxThreshold;
    } else {
        m_threshold = proposed;
        m_errorSum = sum;
    }
}

void ThresholdControllerAsymmetric::reset()
{
    m_threshold = m_initialThreshold;
    m_lowerBound = m_minThreshold;
    m_lastError = 0;
    m_errorChange = 0;
    m_errorSum = 0;
}

std::shared_ptr<ThresholdControllerAbstract> createThresholdControllerAsymmetric(int reference, int threshold,
    int minThreshold, int maxThreshold, float gainP, float gainI, float gainD, float gainPFar, float gainIFar,
    float gainDFar)
{
    return std::make_shared<ThresholdControllerAsymmetric>(
        reference, threshold, minThreshold, maxThreshold, gainP, gainI, gainD, gainPFar, gainIFar, gainDFar);
}

} // namespace pipeline
