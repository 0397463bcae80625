#pragma once

#include <foundation/pose/CovPose.h>

namespace Core::Registration::FastTrack {

// A motion measured from few or clustered features knows its turn poorly:
// a small turn error about the features moves the rest of the frame by its
// lever. The predicted motion (the scanner's sensors) measures the turn on
// its own. When the measured turn is the less certain of the two, the blend
// takes the turn as the two turns weighed by their variances, and moves the
// translation so that `pivot` (a point of the second frame, where the
// measured features lie) stays where the measurement put it. A measured
// turn at least as certain as the predicted one, or a variance that is not
// usable on either side, leaves the measurement unchanged: features spread
// over the frame know the turn, and the sensors' errors stay out of it.
// The covariance stays the measurement's.
Utilities::Types::Basic::CovPose blendTurnWithPrediction(const Utilities::Types::Basic::CovPose& measured,
    const Utilities::Types::Basic::CovPose& predicted, double pivotX, double pivotY);

} // namespace Core::Registration::FastTrack
