#pragma once

#include "preproc/pipeline/ThresholdControllerAbstract.h"

#include <cstdint>
#include <memory>

namespace pipeline {

// A PID controller on the feature-count error (count - reference): too many
// features raise the threshold, too few lower it. A frame more than 24
// features short uses the "far" gains, so that a starved detector recovers
// quickly while small surpluses are corrected gently.
//
// The threshold stays within [lower bound, maximum]. The lower bound is the
// configured minimum, except in a frame crowded with corners (more features
// than the reference and more than three candidates per feature): then the
// threshold may not fall, and beyond 5.1 candidates per feature it is pushed
// up by 3. While the threshold is held at a bound the integral does not grow,
// and an error that would deepen the integral is clamped to +/- reference.
//
// No validation: limits are taken as given. One thread only.
class ThresholdControllerAsymmetric : public ThresholdControllerAbstract {
public:
    ThresholdControllerAsymmetric(int reference, int threshold, int minThreshold, int maxThreshold,
        float gainP, float gainI, float gainD, float gainPFar, float gainIFar, float gainDFar);

    void update(int candidates, int count) override;
    int getThreshold() const override { return m_threshold; }
    int getLowerBound() const override { return m_lowerBound; }
    int getMaxThreshold() const override { return m_maxThreshold; }
    int getReference() const override { return m_reference; }
    void reset() override;

    // The controller's history, for diagnosis.
    int errorSum() const { return m_errorSum; }
    int lastError() const { return m_lastError; }
    int errorChange() const { return m_errorChange; }

private:
    std::int32_t m_reference;
    std::int32_t m_threshold;
    std::int32_t m_initialThreshold;
    std::int32_t m_minThreshold;
    std::int32_t m_lowerBound;
    std::int32_t m_maxThreshold;
    float m_gainP;
    float m_gainPFar;
    float m_gainI;
    float m_gainIFar;
    float m_gainD;
    float m_gainDFar;
    std::int32_t m_lastError = 0;
    std::int32_t m_errorChange = 0;
    std::int32_t m_errorSum = 0;
};

std::shared_ptr<ThresholdControllerAbstract> createThresholdControllerAsymmetric(int reference, int threshold,
    int minThreshold, int maxThreshold, float gainP, float gainI, float gainD, float gainPFar, float gainIFar,
    float gainDFar);

} // namespace pipeline
