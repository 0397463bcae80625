#pragma once

#include <memory>
#include <vector>

namespace spline {

// Samples z at scattered positions (x, y); the three lists have one entry per
// sample and are shared rather than copied by the fitters.
struct ScatteredSamples {
    std::shared_ptr<const std::vector<double>> x;
    std::shared_ptr<const std::vector<double>> y;
    std::shared_ptr<const std::vector<double>> z;

    ScatteredSamples() = default;
    ScatteredSamples(std::vector<double> xs, std::vector<double> ys, std::vector<double> zs)
        : x(std::make_shared<const std::vector<double>>(std::move(xs)))
        , y(std::make_shared<const std::vector<double>>(std::move(ys)))
        , z(std::make_shared<const std::vector<double>>(std::move(zs)))
    {
    }
};

} // namespace spline
