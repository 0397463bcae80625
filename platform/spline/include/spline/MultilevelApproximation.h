#pragma once

#include "spline/CoefficientGrid.h"
#include "spline/CubicSurface.h"
#include "spline/ScatteredSamples.h"

#include <memory>

namespace spline {

// Least-squares approximation of scattered samples by a uniform bicubic
// B-spline, solved coarse to fine. Level 0 has the initial grid of knot
// intervals; every further level halves the intervals. Each level minimises
//
//     sum_k (f(x_k, y_k) - z_k)^2 + w * E_bend(f) + e * E_stretch(f)
//
// with E_bend the thin-plate energy (f_uu^2 + 2 f_uv^2 + f_vv^2) and
// E_stretch the membrane energy (f_u^2 + f_v^2), both integrated over the
// domain in units of that level's knot interval. The small smoothing weight w
// keeps the system well posed where no samples lie; bending leaves planes
// alone, so a plane is reproduced exactly. Only when the samples do not span
// a plane (one position, or all on a line) does the tiny stretching weight e
// come in, to fix the otherwise free slope across them at 0. A level is
// solved by conjugate gradients started from the exact refinement of the
// coarser level's surface, so each level only adds detail.
//
// relax() then smooths the finest surface: Gauss-Seidel sweeps on the same
// system with a stronger smoothing weight, pulling the surface towards the
// smoothest one that still follows the samples.
//
// The domain is the bounding box of the samples; a side of zero extent is
// widened to one unit around the samples.
class MultilevelApproximation {
public:
    static constexpr int kMaxIntervals = 512; // per side, on the finest level
    static constexpr double kDefaultSmoothingWeight = 1e-4;
    static constexpr double kDegenerateStretchWeight = 1e-6;

    // std::invalid_argument for: no samples, lists of different lengths,
    // samples that are not finite, a level count of 0, an initial grid below
    // 1 x 1, or a finest grid above kMaxIntervals per side.
    MultilevelApproximation(
        const ScatteredSamples& samples, int initialIntervalsU, int initialIntervalsV, int levels);

    // Solves every level; may be called again after setSmoothingWeight.
    void solve();

    // The weight w used by solve() and relax() from now on (>= 0).
    void setSmoothingWeight(double weight);
    double smoothingWeight() const { return m_smoothingWeight; }

    // Gauss-Seidel sweeps on the finest level with the current smoothing
    // weight, starting from the current coefficients and updating the shared
    // grid in place. Needs solve() first (std::logic_error otherwise).
    void relax(unsigned iterations);

    const Domain& domain() const { return m_domain; }
    // The finest surface; it shares the coefficient grid, so later calls of
    // solve() and relax() show through it. Needs solve() first.
    std::shared_ptr<CubicSurface> surface() const;
    std::shared_ptr<const CoefficientGrid> grid() const { return m_grid; }

private:
    ScatteredSamples m_samples;
    Domain m_domain;
    int m_initialIntervalsU;
    int m_initialIntervalsV;
    int m_levels;
    double m_smoothingWeight = kDefaultSmoothingWeight;
    double m_stretchWeight = 0.0;
    std::shared_ptr<CoefficientGrid> m_grid;
};

// The same surface on a grid with twice the intervals in each direction.
CoefficientGrid refine(const CoefficientGrid& coarse);

} // namespace spline
