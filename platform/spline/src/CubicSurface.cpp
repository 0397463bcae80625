/*
 * Evaluates a height field held as a grid of uniform cubic B-spline coefficients. Each coordinate
 * becomes a knot interval and a local parameter, which give four weights per direction, and these
 * blend the 4 x 4 coefficients that reach the cell. The approximation code builds its equations
 * from the same weights and derivatives, so both sides have to agree on how cells and coefficients
 * are numbered.
 */
#include "spline/CubicSurface.h"

#include "Basis.h"

#include <stdexcept>

namespace spline {

// For t in [0, 1] the weights sum to 1. They are 1/6, 4/6, 1/6, 0 at t = 0 and 0, 1/6, 4/6, 1/6 at
// t = 1, so neighbouring cells, shifted by one coefficient, meet without a step.
void cubicBasis(double t, double weights[4])
{
    const double s = 1.0 - t;
    const double t2 = t * t;
    const double t3 = t2 * t;
    weights[0] = s * s * s / 6.0;
    weights[1] = (3.0 * t3 - 6.0 * t2 + 4.0) / 6.0;
    weights[2] = (-3.0 * t3 + 3.0 * t2 + 3.0 * t + 1.0) / 6.0;
    weights[3] = t3 / 6.0;
}

namespace detail {

// Derivatives are taken per knot interval, not per unit of u or v. For orders 1 and 2 the weights
// sum to 0, so a constant surface has no slope or curvature.
void basisDerivative(int order, double t, double weights[4])
{
    switch (order) {
    case 0:
        cubicBasis(t, weights);
        return;
    case 1: {
        const double s = 1.0 - t;
        weights[0] = -0.5 * s * s;
        weights[1] = (3.0 * t * t - 4.0 * t) / 2.0;
        weights[2] = (-3.0 * t * t + 2.0 * t + 1.0) / 2.0;
        weights[3] = 0.5 * t * t;
        return;
    }
    case 2:
        weights[0] = 1.0 - t;
        weights[1] = 3.0 * t - 2.0;
        weights[2] = 1.0 - 3.0 * t;
        weights[3] = t;
        return;
    default:
        throw std::invalid_argument("B-spline derivative order must be 0, 1 or 2");
    }
}

} // namespace detail

CubicSurface::CubicSurface(std::shared_ptr<const CoefficientGrid> grid, const Domain& domain)
    : m_grid(std::move(grid))
    , m_domain(domain)
{
    // The null test has to come first, as the others read the grid.
    if (!m_grid || m_grid->intervalsU() < 1 || m_grid->intervalsV() < 1
        || m_grid->values.size() != std::size_t(m_grid->columns) * std::size_t(m_grid->rows))
        throw std::invalid_argument("B-spline surface needs a coefficient grid of at least one interval");
    if (!(m_domain.width() > 0.0) || !(m_domain.height() > 0.0))
        throw std::invalid_argument("B-spline surface needs a domain of positive size");
}

double CubicSurface::evaluate(double u, double v) const
{
    int i = 0;
    int j = 0;
    double s = 0.0;
    double t = 0.0;
    // With umin 0, width 640 and 4 intervals, u = 400 gives i = 2, s = 0.5, while u = 640 gives i
    // = 3, s = 1, which keeps i + 3 inside the grid.
    detail::locate(u, m_domain.umin, m_domain.width(), m_grid->intervalsU(), i, s);
    detail::locate(v, m_domain.vmin, m_domain.height(), m_grid->intervalsV(), j, t);
    double wu[4];
    double wv[4];
    cubicBasis(s, wu);
    cubicBasis(t, wv);
    double sum = 0.0;
    for (int b = 0; b < 4; ++b) {
        double row = 0.0;
        for (int a = 0; a < 4; ++a)
            row += wu[a] * m_grid->at(i + a, j + b);
        sum += wv[b] * row;
    }
    return sum;
}

} // namespace spline
