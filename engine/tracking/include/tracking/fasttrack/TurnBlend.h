#pragma once

#include <foundation/pose/CovPose.h>

namespace Core::Registration::FastTrack {

// A motion measured from few or clustered features knows its turn poorly:
// a small turn error about the features moves the rest of the frame by its
// lever. The predicted motion (the scanner's sensors) measures the turn on
// its own. The blend takes the turn as the two turns weighed by their
// variances, and moves the translation so that `pivot` (a point of the
// second frame, where the measured features lie) stays where the
// measurement put it. Without a usable variance on either side the
// measurement comes back unchanged.
Utilities::Types::Basic::CovPose blendTurnWithPrediction(const Utilities::Types::Basic::CovPose& measured,
    const Utilities::Types::Basic::CovPose& predicted, double pivotX, double pivotY);

} // namespace Core::Registration::FastTrack
