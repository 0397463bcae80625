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
// them, while along them the match stays loose and keeps to the guess.
// None where the frames are not 8-bit gray of one size with one pixel
// scale, overlap too little, show paper only, do not settle, or settle
// farther than a few pixels from the guess (a neighbouring line).
std::optional<LkmResult> alignByIntensity(const LkmRequest& request);

} // namespace Core::Registration::QualityTrack
