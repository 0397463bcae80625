#pragma once

#include <cstdint>
#include <vector>

namespace Core::Registration::Matching::FeatureBased {

// A feature of one frame paired with a feature of another. ratio rates the
// pairing, larger is better: for descriptor matches the second-best distance
// over the best one, for area-matcher tracks a value of the matcher's own.
struct Association {
    std::int32_t firstIndex = 0; // into the first frame's feature list
    std::int32_t secondIndex = 0; // into the second frame's feature list
    float ratio = 0.0f;
};

using AssociationList = std::vector<Association>;

inline bool operator==(const Association& a, const Association& b)
{
    return a.firstIndex == b.firstIndex && a.secondIndex == b.secondIndex && a.ratio == b.ratio;
}
inline bool operator!=(const Association& a, const Association& b)
{
    return !(a == b);
}

} // namespace Core::Registration::Matching::FeatureBased
