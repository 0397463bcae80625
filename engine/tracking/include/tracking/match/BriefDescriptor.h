#pragma once

#include "tracking/match/BriefPattern.h"

#include <foundation/frame/ImageWithTransform.h>
#include <imgproc/frames/PointFeature.h>

#include <boost/unordered_map.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace Core::Registration::Matching::FeatureBased {

// Bit j answers comparison j of the pattern: 1 when the first point is
// strictly darker than the second. 64 comparisons for frame-to-frame
// tracking, 128 (bits 0 to 63 in the first word) between pose-graph images.
using BriefDescriptor64 = std::uint64_t;
using BriefDescriptor128 = std::array<std::uint64_t, 2>;

// Descriptors keyed by the feature's index in its image's feature list;
// features too close to the border have no entry.
template <class Descriptor> using BriefDescriptorTable = boost::unordered_map<std::int32_t, Descriptor>;
using DescriptorTable = BriefDescriptorTable<BriefDescriptor128>;
using DescriptorTable64 = BriefDescriptorTable<BriefDescriptor64>;

// An empty table of 16 buckets that grows at one entry per bucket.
template <class Descriptor> BriefDescriptorTable<Descriptor> makeDescriptorTable()
{
    BriefDescriptorTable<Descriptor> table(16);
    table.max_load_factor(1.0f);
    return table;
}

inline int hammingDistance(BriefDescriptor64 a, BriefDescriptor64 b)
{
    return __builtin_popcountll(a ^ b);
}

inline int hammingDistance(const BriefDescriptor128& a, const BriefDescriptor128& b)
{
    return __builtin_popcountll(a[0] ^ b[0]) + __builtin_popcountll(a[1] ^ b[1]);
}

// Whether every point of pattern lies inside a width x height image when the
// patch is centred on (px, py).
bool briefPatternFits(const BriefPattern& pattern, int px, int py, int width, int height);

// Inserts, in list order, the descriptor of every feature whose pattern fits
// into table. gray is the feature image, 8-bit with one channel, already
// smoothed by its owner; any other image logs an error and adds nothing, as
// does a pattern without pairs. A
// pattern with more pairs than the descriptor has bits throws
// std::runtime_error.
void computeBriefDescriptors(const Utilities::Types::Basic::ImageWithTransform& gray,
    const std::vector<Core::CoreTypes::PointFeature>& features, const BriefPattern& pattern,
    DescriptorTable& table);
void computeBriefDescriptors(const Utilities::Types::Basic::ImageWithTransform& gray,
    const std::vector<Core::CoreTypes::PointFeature>& features, const BriefPattern& pattern,
    DescriptorTable64& table);

} // namespace Core::Registration::Matching::FeatureBased
