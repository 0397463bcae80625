#pragma once

namespace spline {

// The rectangle of the (u, v) plane over which a surface is defined.
struct Domain {
    double umin = 0.0;
    double vmin = 0.0;
    double umax = 0.0;
    double vmax = 0.0;

    double width() const { return umax - umin; }
    double height() const { return vmax - vmin; }
};

// A height field z = f(u, v) over a rectangular domain.
class Surface {
public:
    virtual ~Surface() = default;

    virtual Domain domain() const = 0;
    // Points outside the domain are evaluated at the nearest point of its edge.
    virtual double evaluate(double u, double v) const = 0;

protected:
    Surface() = default;
    Surface(const Surface&) = default;
    Surface& operator=(const Surface&) = default;
};

} // namespace spline
