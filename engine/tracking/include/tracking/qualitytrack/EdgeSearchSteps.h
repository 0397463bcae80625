#pragma once

namespace Core::Registration::QualityTrack::EdgeSearchSteps {

// About 14 degrees: the turn between two angles tried for one candidate.
constexpr double kAngleStep = 0.24422222222222223;
constexpr int kMaxLevel = 4;

// The next extra turn at uncertainty level 1..4 (kAngleStep times the
// level): successive draws at one level run through the turns of
// -level..+level except 0, starting at -s on level 1. Level 0 (or below) gives no turn. Levels
// above kMaxLevel are taken as kMaxLevel.
float nextAngleStep(int level);
// The extra turn of the next hotspot search: 0, -s, +s, 0, ...
float nextHotspotTurn();

// The sequences are shared by the process (one back end runs at a time) and
// never restart during a run; tests restart them here.
void restart();

} // namespace Core::Registration::QualityTrack::EdgeSearchSteps
