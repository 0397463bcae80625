#include "tracking/match/FullPoseSolver.h"

#include <foundation/logging/BaseLogger.h>

#include <cmath>
#include <stdexcept>

namespace Core::Registration::Matching::FeatureBased::PoseSolver {

using Utilities::Types::Basic::pose2;

namespace {

constexpr const char* kLogTag = "./desk/match/Core.Registration.Matching.FeatureBased.PoseSolver";

cv::Point2d centroid(const PointList& points)
{
    cv::Point2d sum(0.0, 0.0);
    for (const auto& p : points)
        sum += p;
    return sum / double(points.size());
}

} // namespace

pose2 FullPoseSolver::solve(const PointList& first, const PointList& second, const pose2& hint) const
{
    if (first.size() != second.size())
        throw std::runtime_error("FullPoseSolver: point lists differ in length");
    if (first.size() < 2)
        return hint;

    const cv::Point2d cA = centroid(first);
    const cv::Point2d cB = centroid(second);
    double s1 = 0.0; // sum of a x b (first against second)
    double s2 = 0.0; // sum of a . b
    for (std::size_t i = 0; i < first.size(); ++i) {
        const cv::Point2d a = first[i] - cA;
        const cv::Point2d b = second[i] - cB;
        s1 += a.x * b.y - a.y * b.x;
        s2 += a.x * b.x + a.y * b.y;
    }

    double phi = hint.phi;
    if (s1 == 0.0 && s2 == 0.0) {
        // Every point sits on its centroid: no direction to turn.
        LoggerSingleton::instance().logWarning(kLogTag, "FullPoseSolver: This case should never happen.");
    } else {
        // The alignment sum R(psi) b . a = s2 cos psi - s1 sin psi is largest
        // at one of the two stationary angles. s2 == 0 makes theta +-pi/2,
        // which is the right limit (a quarter turn).
        const double theta = std::atan(s1 / s2);
        const double psi1 = -theta;
        const double psi2 = M_PI - theta;
        const auto f = [s1, s2](double psi) { return s1 * std::sin(psi) - s2 * std::cos(psi); };
        phi = f(psi2) > f(psi1) ? psi1 : psi2;
    }

    const double c = std::cos(phi);
    const double s = std::sin(phi);
    return pose2{cA.x - (c * cB.x - s * cB.y), cA.y - (s * cB.x + c * cB.y), phi};
}

} // namespace Core::Registration::Matching::FeatureBased::PoseSolver
