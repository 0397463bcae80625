#pragma once

namespace Core::Registration::QualityTrack::EdgeSearchSteps {

// About 14 degrees: the turn between two angles tried for one candidate.
constexpr double kAngleStep = 0.24422222222222223;
constexpr int kMaxLevel = 4;

// The extra turns the descriptor-edge search tries, one sequence per
// uncertainty level and one for hotspot searches. The back end owns one;
// the sequences never restart while it lives.
class TurnSequences {
public:
    // The next extra turn at uncertainty level 1..4 (kAngleStep times the
    // level): successive draws at one level run through the turns of
    // -level..+level except 0, starting at -s on level 1. Level 0 (or below)
    // gives no turn. Levels above kMaxLevel are taken as kMaxLevel.
    float nextAngleStep(int level);
    // The extra turn of the next hotspot search: 0, -s, +s, 0, ...
    float nextHotspotTurn();

private:
    int m_counters[kMaxLevel + 1] = {0, 0, 0, 0, 0};
    int m_hotspotCounter = 0;
};

} // namespace Core::Registration::QualityTrack::EdgeSearchSteps
