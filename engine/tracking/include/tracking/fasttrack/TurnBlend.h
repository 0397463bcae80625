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

// How far the sensors' turns have lately strayed from the turns measured
// from features, as a share of the sensors' own variance. That variance is
// the product's; a scanner whose gyroscope agrees with the features more
// closely shows it here, and its turn is worth that much more. The mean
// squared disagreement bounds the sensors' own error from above (it holds
// the measured turns' errors too), so the sensors are never taken for
// better than they proved; a gyroscope close to its product's variance
// keeps that variance. Kept as a share, a sample that spans several frames
// (a larger variance) is judged as the others are.
class SensorTurnSpread {
public:
    // Frames whose disagreement is seen before the spread is trusted.
    static constexpr int kWarmUp = 16;

    // blendTurnWithPrediction with the sensors' turn weighed by what their
    // agreement with the features showed on the frames before; then this
    // frame's disagreement is counted. The product's variance is a cautious
    // bound, and a turn blended by it keeps the measurement's covariance; a
    // gyroscope that proved better lends the turn its certainty (the two
    // variances combined), so that the graph holds the turn.
    Utilities::Types::Basic::CovPose blend(const Utilities::Types::Basic::CovPose& measured,
        const Utilities::Types::Basic::CovPose& predicted, double pivotX, double pivotY);
    // One more tracked frame: the sensors' turn less the measured one, and
    // the variance the sensors gave their turn. Broken values are not counted.
    void add(double disagreement, double variance);
    // The variance to weigh the sensors' turn by: theirs, or, where the
    // lately seen disagreement is a small share of it, that share of it.
    double variance(double variance) const;
    void reset();

private:
    double m_meanShare = 0.0; // of the squared disagreement in the variance
    int m_count = 0;
};

} // namespace Core::Registration::FastTrack
