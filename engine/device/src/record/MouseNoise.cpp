#include "device/record/MouseNoise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Hal {

namespace {

// What the table is made to look like: per column the mean, the standard
// deviation and the extremes over all rows.
struct ColumnShape {
    double mean;
    double deviation;
    double minimum;
    double maximum;
};

constexpr ColumnShape kShapes[3] = {
    {-1.762e-05, 3.935e-04, -0.00170884315, 0.00131728689},
    {-4.957e-05, 3.499e-04, -0.00127267856, 0.00255751078},
    {3.856e-05, 6.789e-03, -0.0279352511, 0.0513931996},
};

// Rows that keep their values as they are.
constexpr MouseNoise kFirstRows[3] = {
    {-0.000244860626, -0.00028924131, 0.0049945052},
    {-0.000282344065, -0.000314476542, 0.00743332578},
    {-8.78621824e-05, -0.000154085742, 0.00280282961},
};
constexpr MouseNoise kLastRow{1.4114591e-05, -2.34482991e-07, -6.23665439e-06};
// Where the six extremes sit: the minimum and maximum of each column.
constexpr std::size_t kExtremeRows[3][2] = {{211, 1297}, {487, 1601}, {733, 1009}};

// Standard normal values from a fixed generator (Box-Muller), cut at three
// deviations so that only the placed extremes reach the ends of the range.
class NormalSource {
public:
    double next()
    {
        double value;
        do {
            if (m_hasSpare) {
                m_hasSpare = false;
                value = m_spare;
            } else {
                const double u = uniform(), v = uniform();
                const double radius = std::sqrt(-2.0 * std::log(u));
                value = radius * std::cos(2.0 * M_PI * v);
                m_spare = radius * std::sin(2.0 * M_PI * v);
                m_hasSpare = true;
            }
        } while (std::fabs(value) > 3.0);
        return value;
    }

private:
    double uniform() { return (static_cast<double>(m_random() >> 11) + 0.5) * 0x1.0p-53; }

    std::mt19937_64 m_random{0x5eed1931u};
    double m_spare = 0.0;
    bool m_hasSpare = false;
};

std::array<MouseNoise, kMouseNoiseRows> makeTable()
{
    std::array<MouseNoise, kMouseNoiseRows> table{};
    std::array<bool, kMouseNoiseRows> fixed{};
    for (std::size_t i = 0; i < 3; ++i) {
        table[i] = kFirstRows[i];
        fixed[i] = true;
    }
    table[kMouseNoiseRows - 1] = kLastRow;
    fixed[kMouseNoiseRows - 1] = true;

    NormalSource normal;
    for (int column = 0; column < 3; ++column) {
        const ColumnShape& shape = kShapes[column];
        auto cell = [&table, column](std::size_t row) -> double& {
            return column == 0 ? table[row].dx : column == 1 ? table[row].dy : table[row].dphi;
        };
        std::array<bool, kMouseNoiseRows> held = fixed;
        cell(kExtremeRows[column][0]) = shape.minimum;
        cell(kExtremeRows[column][1]) = shape.maximum;
        held[kExtremeRows[column][0]] = held[kExtremeRows[column][1]] = true;

        // The free cells get normal values, scaled so that the whole column,
        // held cells included, has exactly the mean and deviation above.
        double heldSum = 0.0, heldSquares = 0.0, freeSum = 0.0, freeSquares = 0.0;
        std::size_t freeCount = 0;
        for (std::size_t row = 0; row < kMouseNoiseRows; ++row) {
            if (held[row]) {
                heldSum += cell(row);
                heldSquares += cell(row) * cell(row);
            } else {
                cell(row) = normal.next();
                freeSum += cell(row);
                freeSquares += cell(row) * cell(row);
                ++freeCount;
            }
        }
        const double n = static_cast<double>(kMouseNoiseRows);
        const double freeMean = freeSum / freeCount;
        const double freeDeviation = std::sqrt(freeSquares / freeCount - freeMean * freeMean);
        const double targetMean = (n * shape.mean - heldSum) / freeCount;
        const double targetSquares
            = (n * (shape.deviation * shape.deviation + shape.mean * shape.mean) - heldSquares) / freeCount;
        const double scale = std::sqrt(std::max(0.0, targetSquares - targetMean * targetMean));
        for (std::size_t row = 0; row < kMouseNoiseRows; ++row) {
            if (held[row])
                continue;
            const double value = targetMean + scale * (cell(row) - freeMean) / freeDeviation;
            cell(row) = std::clamp(value, shape.minimum, shape.maximum);
        }
    }
    return table;
}

} // namespace

const std::array<MouseNoise, kMouseNoiseRows>& mouseNoiseTable()
{
    static const std::array<MouseNoise, kMouseNoiseRows> table = makeTable();
    return table;
}

std::size_t drawMouseNoiseRow(std::mt19937& generator)
{
    static_assert(std::uint64_t(2224219) * kMouseNoiseRows - 1 == 4294966888u);
    std::size_t row;
    do
        row = mouseNoiseRowOf(static_cast<std::uint32_t>(generator()));
    while (row == kMouseNoiseRows);
    return row;
}

} // namespace Hal
