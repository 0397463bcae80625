#pragma once

#include <boost/array.hpp>

#include <vector>

namespace Utilities {

// A colour sample taken during calibration: its position and its values.
template <typename TCoordinate, typename TValue, unsigned N> struct SamplingPointAbstract {
    TCoordinate x = 0;
    TCoordinate y = 0;
    boost::array<TValue, N> values{};

    bool operator==(const SamplingPointAbstract& other) const
    {
        return x == other.x && y == other.y && values == other.values;
    }
};

using SamplingPoint = SamplingPointAbstract<short, unsigned char, 3u>;
using SamplingPointList = std::vector<SamplingPoint>;
using SamplingPointLists = std::vector<SamplingPointList>;

} // namespace Utilities
