#pragma once

#include "tracking/match/CovPoseSolverAbstract.h"

namespace Core::Registration::Matching::FeatureBased::PoseSolver {

// Attaches the given covariance with its angular variance replaced by one
// that shrinks as the matched points spread wider: with E the larger side of
// the second points' bounding box and s the scale (a length in scan units,
// usually the pixel size), var(phi) = (0.5 atan(2 s / E))^2. A lever of E
// against an uncertainty of about one scale unit at either end.
class VariableCovPoseSolver : public CovPoseSolverAbstract {
public:
    VariableCovPoseSolver(const Utilities::Types::Basic::CovMatrix3& covariance, double scale);

    bool solve(const PointList& first, const PointList& second, Utilities::Types::Basic::pose2& pose,
        Utilities::Types::Basic::CovMatrix3& covariance) const override;

    // The angular variance for the spread of points.
    double angularVariance(const PointList& points) const;

private:
    Utilities::Types::Basic::CovMatrix3 m_covariance;
    double m_scale;
};

} // namespace Core::Registration::Matching::FeatureBased::PoseSolver
