#pragma once

#include "spline/SurfaceFitter.h"

#include <atomic>

namespace spline {

// The test double of SurfaceFitter: the least-squares plane through the
// samples over their bounding box, and a count of the fits asked for.
class PlaneFitter : public SurfaceFitter {
public:
    std::shared_ptr<const Surface> fit(
        const ScatteredSamples& samples, const FitSettings& settings) const override;

    int fitCount() const { return m_fitCount.load(); }

private:
    mutable std::atomic<int> m_fitCount{0};
};

// z = a + b u + c v over a domain.
class PlaneSurface : public Surface {
public:
    PlaneSurface(double a, double b, double c, const Domain& domain);
    Domain domain() const override { return m_domain; }
    double evaluate(double u, double v) const override;

private:
    double m_a;
    double m_b;
    double m_c;
    Domain m_domain;
};

} // namespace spline
