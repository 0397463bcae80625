/*
 * Fits one plane to all samples by least squares and evaluates it with coordinates clamped to the
 * samples' bounding box. The fit settings are ignored.
 */
#include "spline/PlaneFitter.h"

#include "SampleDomain.h"

#include <algorithm>

#include <Eigen/Dense>

namespace spline {

std::shared_ptr<const Surface> PlaneFitter::fit(const ScatteredSamples& samples, const FitSettings&) const
{
    // Counted before validation, so a fit that throws counts as well.
    ++m_fitCount;
    // Has to precede any use of the lists, which may be null until checked here.
    const Domain domain = detail::sampleDomain(samples);
    const Eigen::Index n = Eigen::Index(samples.x->size());
    Eigen::MatrixXd design(n, 3);
    Eigen::VectorXd z(n);
    for (Eigen::Index k = 0; k < n; ++k) {
        design(k, 0) = 1.0;
        design(k, 1) = (*samples.x)[std::size_t(k)];
        design(k, 2) = (*samples.y)[std::size_t(k)];
        z[k] = (*samples.z)[std::size_t(k)];
    }
    // The minimum-norm solution keeps collinear samples (and a single one)
    // from producing an arbitrary slope.
    const Eigen::Vector3d c = design.completeOrthogonalDecomposition().solve(z);
    // A single sample (2, 3) with z = 9 gives coefficients (9, 18, 27) / 14, which meet it: (9 +
    // 36 + 81) / 14 = 9.
    return std::make_shared<PlaneSurface>(c[0], c[1], c[2], domain);
}

PlaneSurface::PlaneSurface(double a, double b, double c, const Domain& domain)
    : m_a(a)
    , m_b(b)
    , m_c(c)
    , m_domain(domain)
{
}

double PlaneSurface::evaluate(double u, double v) const
{
    u = std::min(std::max(u, m_domain.umin), m_domain.umax);
    v = std::min(std::max(v, m_domain.vmin), m_domain.vmax);
    return m_a + m_b * u + m_c * v;
}

} // namespace spline
