#pragma once

#include "tracking/qualitytrack/LkmRequest.h"

#include <optional>

namespace Core::Registration::QualityTrack {

// Where the request's second frame lies over its first by the two frames'
// gray levels as a whole (Gauss-Newton on their differences, coarse to
// fine, from the request's guess), with the uncertainty the gradients under
// the overlap leave, stated at the overlap's middle (the result's centre):
// over ruled lines or a lone stroke, where the area matcher finds no
// corners to follow, the lines still fix the turn and the offset across
// them, while along them (or a sheet's edge) the match is left loose, to be
// held by the other edges.
// None where the frames are not 8-bit gray of one size with one pixel
// scale, overlap too little, show paper only, do not settle, or settle
// farther than a few pixels from the guess (a neighbouring line).
//
// How far off the guess may lie: one from the pose graph, where the live
// matching placed the rows, lies within a few pixels (a match farther off
// took a line for its neighbour); one that only the sensors made, over a
// step of paper or ruled lines, lies up to a dozen off, and is looked for
// over a quarter-size view first and accepted that much farther off.
enum class GuessReach { Graph, SensorSteps };

std::optional<LkmResult> alignByIntensity(const LkmRequest& request, GuessReach reach = GuessReach::Graph);

} // namespace Core::Registration::QualityTrack
