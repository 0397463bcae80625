#include "tracking/qualitytrack/EdgeSearchSteps.h"

#include <algorithm>

namespace Core::Registration::QualityTrack::EdgeSearchSteps {

namespace {

struct State {
    int counters[kMaxLevel + 1] = {0, 0, 0, 0, 0};
    int hotspotCounter = 0;
};

State& state()
{
    static State s;
    return s;
}

} // namespace

float nextAngleStep(int level)
{
    if (level <= 0)
        return 0.0f;
    const int d = std::min(level, kMaxLevel);
    int& counter = state().counters[d];
    counter = (counter + 1) % (2 * d + 1);
    // The middle of the cycle would be no turn at all: take the next value.
    if (counter == d)
        counter = d + 1;
    return static_cast<float>((d - counter) * kAngleStep);
}

float nextHotspotTurn()
{
    int& counter = state().hotspotCounter;
    counter = (counter + 1) % 3;
    return static_cast<float>((1 - counter) * kAngleStep);
}

void restart()
{
    state() = State();
}

} // namespace Core::Registration::QualityTrack::EdgeSearchSteps
