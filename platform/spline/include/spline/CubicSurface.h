#pragma once

#include "spline/CoefficientGrid.h"
#include "spline/Surface.h"

#include <memory>

namespace spline {

// A uniform bicubic B-spline surface. The coefficient grid may be shared with
// the approximation that produced it, so smoothing that grid in place changes
// this surface as well.
class CubicSurface : public Surface {
public:
    // The grid must have at least one interval in each direction and the
    // domain a positive width and height (std::invalid_argument otherwise).
    CubicSurface(std::shared_ptr<const CoefficientGrid> grid, const Domain& domain);

    Domain domain() const override { return m_domain; }
    double evaluate(double u, double v) const override;

    const std::shared_ptr<const CoefficientGrid>& grid() const { return m_grid; }

private:
    std::shared_ptr<const CoefficientGrid> m_grid;
    Domain m_domain;
};

// The four uniform cubic B-spline weights of the knot interval containing a
// point at local parameter t in [0, 1]; they sum to 1.
void cubicBasis(double t, double weights[4]);

} // namespace spline
