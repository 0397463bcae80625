#pragma once

#include <cstddef>
#include <vector>

namespace spline {

// The control lattice of a uniform bicubic B-spline over columns - 3 by
// rows - 3 knot intervals, stored row by row (v major). Coefficient (i, j)
// is centred on knot (i - 1, j - 1), so the lattice reaches one knot beyond
// the domain on every side.
struct CoefficientGrid {
    int columns = 0;
    int rows = 0;
    std::vector<double> values;

    CoefficientGrid() = default;
    CoefficientGrid(int intervalsU, int intervalsV)
        : columns(intervalsU + 3)
        , rows(intervalsV + 3)
        , values(std::size_t(columns) * std::size_t(rows), 0.0)
    {
    }

    int intervalsU() const { return columns - 3; }
    int intervalsV() const { return rows - 3; }
    double& at(int i, int j) { return values[std::size_t(j) * std::size_t(columns) + std::size_t(i)]; }
    double at(int i, int j) const { return values[std::size_t(j) * std::size_t(columns) + std::size_t(i)]; }
};

} // namespace spline
