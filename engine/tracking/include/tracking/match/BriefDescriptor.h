#pragma once

#include "tracking/match/BriefPattern.h"

#include <foundation/frame/ImageWithTransform.h>
#include <imgproc/frames/PointFeature.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Core::Registration::Matching::FeatureBased {

// Bit j answers comparison j of the pattern: 1 when the first point is
// strictly darker than the second. 64 comparisons for frame-to-frame
// tracking, 128 (bits 0 to 63 in the first word) between pose-graph images.
using BriefDescriptor64 = std::uint64_t;
using BriefDescriptor128 = std::array<std::uint64_t, 2>;

// Features a frame keeps after thinning (the reference count), with room.
inline constexpr std::size_t kUsualFeatureCount = 512;

// Descriptors keyed by the feature's index in its image's feature list;
// features too close to the border have no entry. Flat: the entries lie in
// one vector in the order they were added (feature order, when computed),
// found through a second vector indexed by feature; clear() keeps both
// buffers, so a table reused frame after frame allocates nothing once it has
// seen its largest frame. Iterates as a map does, over (index, descriptor)
// pairs.
template <class Descriptor> class BriefDescriptorTable {
public:
    using value_type = std::pair<std::int32_t, Descriptor>;
    using const_iterator = typename std::vector<value_type>::const_iterator;
    using iterator = typename std::vector<value_type>::iterator;

    BriefDescriptorTable() = default;
    // Room for `features` entries without growing.
    explicit BriefDescriptorTable(std::size_t features)
    {
        m_entries.reserve(features);
        m_slots.reserve(features);
    }

    void clear()
    {
        for (const value_type& entry : m_entries)
            m_slots[std::size_t(entry.first)] = kNone;
        m_entries.clear();
    }
    bool empty() const { return m_entries.empty(); }
    std::size_t size() const { return m_entries.size(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }

    const_iterator find(std::int32_t index) const
    {
        const std::int32_t slot = slotOf(index);
        return slot == kNone ? m_entries.end() : m_entries.begin() + slot;
    }
    std::size_t count(std::int32_t index) const { return slotOf(index) == kNone ? 0U : 1U; }
    const Descriptor& at(std::int32_t index) const
    {
        const std::int32_t slot = slotOf(index);
        if (slot == kNone)
            throw std::out_of_range("no BRIEF descriptor for this feature");
        return m_entries[std::size_t(slot)].second;
    }
    // The entry of `index`, added (zero) when there is none. Negative indices
    // name no feature: std::out_of_range.
    Descriptor& operator[](std::int32_t index)
    {
        if (index < 0)
            throw std::out_of_range("a feature index is never negative");
        if (std::size_t(index) >= m_slots.size())
            m_slots.resize(std::size_t(index) + 1, kNone);
        std::int32_t& slot = m_slots[std::size_t(index)];
        if (slot == kNone) {
            slot = std::int32_t(m_entries.size());
            m_entries.emplace_back(index, Descriptor{});
        }
        return m_entries[std::size_t(slot)].second;
    }
    // Adds the entry unless `index` has one; true when it was added.
    bool emplace(std::int32_t index, const Descriptor& descriptor)
    {
        if (count(index) != 0)
            return false;
        (*this)[index] = descriptor;
        return true;
    }
    // The room kept for entries.
    std::size_t capacity() const { return m_entries.capacity(); }
    // Room for `features` entries, of feature indices below `features`.
    void reserve(std::size_t features)
    {
        m_entries.reserve(features);
        m_slots.reserve(features);
    }

    // Equal as maps are: the same descriptors for the same features, in
    // whatever order they were added.
    friend bool operator==(const BriefDescriptorTable& a, const BriefDescriptorTable& b)
    {
        if (a.size() != b.size())
            return false;
        for (const value_type& entry : a) {
            const auto found = b.find(entry.first);
            if (found == b.end() || !(found->second == entry.second))
                return false;
        }
        return true;
    }
    friend bool operator!=(const BriefDescriptorTable& a, const BriefDescriptorTable& b) { return !(a == b); }

private:
    static constexpr std::int32_t kNone = -1;
    std::int32_t slotOf(std::int32_t index) const
    {
        return index < 0 || std::size_t(index) >= m_slots.size() ? kNone : m_slots[std::size_t(index)];
    }

    std::vector<value_type> m_entries;
    std::vector<std::int32_t> m_slots;
};
using DescriptorTable = BriefDescriptorTable<BriefDescriptor128>;
using DescriptorTable64 = BriefDescriptorTable<BriefDescriptor64>;

// An empty table with room for a frame's usual features.
template <class Descriptor> BriefDescriptorTable<Descriptor> makeDescriptorTable()
{
    return BriefDescriptorTable<Descriptor>(kUsualFeatureCount);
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

// Turns table, the descriptors of features under the pattern `from`, into
// those under `to`, as computeBriefDescriptors would compute them afresh:
// patterns turned by nearby angles share most pairs, and only the bits of
// the pairs that differ are computed again. When the two patterns differ in
// more than half their pairs, in their pair count, or in which features they
// fit into the image, the table is computed afresh.
void updateBriefDescriptors(const Utilities::Types::Basic::ImageWithTransform& gray,
    const std::vector<Core::CoreTypes::PointFeature>& features, const BriefPattern& from,
    const BriefPattern& to, DescriptorTable& table);

} // namespace Core::Registration::Matching::FeatureBased
