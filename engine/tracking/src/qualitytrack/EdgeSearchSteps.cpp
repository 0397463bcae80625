#include "tracking/qualitytrack/EdgeSearchSteps.h"

#include <algorithm>

namespace Core::Registration::QualityTrack::EdgeSearchSteps {

float TurnSequences::nextAngleStep(int level)
{
    if (level <= 0)
        return 0.0f;
    const int d = std::min(level, kMaxLevel);
    int& counter = m_counters[d];
    counter = (counter + 1) % (2 * d + 1);
    // The middle of the cycle would be no turn at all: take the next value.
    if (counter == d)
        counter = d + 1;
    return static_cast<float>((d - counter) * kAngleStep);
}

float TurnSequences::nextHotspotTurn()
{
    int& counter = m_hotspotCounter;
    counter = (counter + 1) % 3;
    return static_cast<float>((1 - counter) * kAngleStep);
}

} // namespace Core::Registration::QualityTrack::EdgeSearchSteps
