/*
 * Turns pixel comparisons around each feature into bit strings: bit j is set when the first point
 * of pair j is darker than the second. Both widths share one template, which keys the table by
 * feature index and makes no entry where the pattern would leave the image. When a pattern has
 * changed only a little, the update path rewrites just the bits of the changed pairs, and falls
 * back to a full computation when entries would come or go or too many pairs differ.
 */
#include "tracking/match/BriefDescriptor.h"

#include <foundation/logging/BaseLogger.h>

#include <algorithm>
#include <stdexcept>

namespace Core::Registration::Matching::FeatureBased {

using Core::CoreTypes::PointFeature;
using Utilities::Types::Basic::ImageWithTransform;

namespace {

constexpr const char* kTag = "./desk/match/BriefDescriptor";
constexpr std::size_t kMaximumPairs = 128;

// The narrow descriptor is a single word, so the index is ignored; the overload lets computeInto
// treat both widths alike.
std::uint64_t& word(BriefDescriptor64& descriptor, std::size_t)
{
    return descriptor;
}

std::uint64_t& word(BriefDescriptor128& descriptor, std::size_t w)
{
    return descriptor[w];
}

template <class Descriptor>
void computeInto(const ImageWithTransform& gray, const std::vector<PointFeature>& features,
    const BriefPattern& pattern, BriefDescriptorTable<Descriptor>& table)
{
    constexpr std::size_t kBits = sizeof(Descriptor) * 8;
    if (pattern.pairs.size() > kBits)
        throw std::runtime_error("BRIEF pattern has more pairs than the descriptor has bits.");
    // Returns without touching the table, as the image check below does, so old entries stay
    // unless the caller has cleared them.
    if (features.empty() || pattern.pairs.empty())
        return;
    const auto& image = gray.image();
    if (!image || image.depth() != IPL_DEPTH_8U || image.channels() != 1) {
        LoggerSingleton::instance().logError(kTag,
            "computeBriefDescriptors needs an 8-bit one-channel image, got depth %d with %d channels",
            image.depth(), image.channels());
        return;
    }

    // A table met first here (a graph image's, copied without its room)
    // grows once rather than step by step.
    table.reserve(features.size());

    // Every pattern point as an offset from the centre pixel at this stride,
    // so each comparison reads the image once without a patch copy.
    const std::ptrdiff_t step = image.bytesPerLine();
    const int half = pattern.half();
    // The index is split into row (index / side) and column (index % side). With side 31, half 15
    // and a stride of 640, index 65 is row 2, column 3, and gives -13 * 640 - 12 = -8332.
    const auto offsetOf = [&](std::uint16_t index) {
        return (index / pattern.side - half) * step + (index % pattern.side - half);
    };
    const std::size_t pairs = pattern.pairs.size();
    std::array<std::pair<std::ptrdiff_t, std::ptrdiff_t>, kMaximumPairs> offsets{};
    for (std::size_t j = 0; j < pairs; ++j)
        offsets[j] = {offsetOf(pattern.pairs[j].first), offsetOf(pattern.pairs[j].second)};

    const std::uint8_t* pixels = image.data();
    // A graph image (the wide descriptors) is described long after it was
    // made, out of the cache, and each row of a patch would miss on its own:
    // the rows are fetched ahead of the features (which come by row), whole,
    // as one stream. Frame-to-frame tracking describes its frame while it is
    // still in the cache, where the fetches only cost.
    constexpr bool kFetchRowsAhead = kBits > 64;
    const int rowsAbove = half - pattern.minY;
    const int rowsBelow = pattern.maxY - half;
    constexpr int kRowsAhead = 8;
    int fetchedTo = -1;
    const int width = image.width();
    const int height = image.height();
    for (std::size_t i = 0; i < features.size(); ++i) {
        const PointFeature& feature = features[i];
        if (!briefPatternFits(pattern, feature.px, feature.py, width, height))
            continue;
        const int fetchTo = std::min(height - 1, feature.py + rowsBelow + kRowsAhead);
        if (kFetchRowsAhead && fetchTo > fetchedTo) {
            // Starts after the last row fetched, so no row is fetched twice: with 12 rows below, a
            // feature at row 100 fetches up to row 120, and one at row 101 adds only row 121.
            for (int row = std::max(fetchedTo + 1, feature.py - rowsAbove); row <= fetchTo; ++row) {
                const std::uint8_t* line = pixels + row * step;
                for (int column = 0; column < width; column += 64)
                    __builtin_prefetch(line + column);
                // A row need not start on a 64-byte boundary, so steps of 64 can miss the cache
                // line that holds its last pixel.
                __builtin_prefetch(line + width - 1);
            }
            fetchedTo = fetchTo;
        }
        const std::uint8_t* centre = pixels + feature.py * step + feature.px;
        Descriptor descriptor{};
        // Each comparison goes into its word without a branch: which way it
        // falls cannot be predicted.
        for (std::size_t first = 0, w = 0; first < pairs; first += 64, ++w) {
            // With 100 pairs, word 0 takes pairs 0 to 63 and word 1 the other 36; the shift below
            // stays under 64.
            const std::size_t last = std::min(pairs, first + 64);
            std::uint64_t bits = 0;
            for (std::size_t j = first; j < last; ++j)
                bits |= std::uint64_t(centre[offsets[j].first] < centre[offsets[j].second]) << (j - first);
            word(descriptor, w) = bits;
        }
        table[static_cast<std::int32_t>(i)] = descriptor;
    }
}

// Sets bit j of descriptor to value.
void assignBit(BriefDescriptor128& descriptor, std::size_t j, bool value)
{
    // Bit 70 is bit 6 of word 1. It has to be cleared as well as set, since it still holds the old
    // pattern's result.
    const std::uint64_t bit = std::uint64_t{1} << (j % 64);
    descriptor[j / 64] = value ? descriptor[j / 64] | bit : descriptor[j / 64] & ~bit;
}

} // namespace

// The table must hold the descriptors of these same features in this same image under the pattern
// from; the caller has to ensure that, as unchanged bits are kept.
void updateBriefDescriptors(const ImageWithTransform& gray, const std::vector<PointFeature>& features,
    const BriefPattern& from, const BriefPattern& to, DescriptorTable& table)
{
    const auto afresh = [&] {
        table.clear();
        computeInto(gray, features, to, table);
    };
    const auto& image = gray.image();
    if (from.pairs.size() != to.pairs.size() || from.side != to.side || !image
        || image.depth() != IPL_DEPTH_8U || image.channels() != 1)
        return afresh();
    std::array<std::size_t, kMaximumPairs> changed{};
    std::size_t changes = 0;
    for (std::size_t j = 0; j < to.pairs.size() && j < kMaximumPairs; ++j)
        if (from.pairs[j] != to.pairs[j])
            changed[changes++] = j;
    // With 128 pairs, 64 changes are still updated in place, while 65 lead to a full computation.
    if (2 * changes > to.pairs.size())
        return afresh();
    const int width = image.width();
    const int height = image.height();
    // A feature that fits only one of the two patterns would need an entry added or removed, which
    // the in-place update does not do. Equal fits also keep the reads below inside the image.
    for (const PointFeature& feature : features)
        if (briefPatternFits(from, feature.px, feature.py, width, height)
            != briefPatternFits(to, feature.px, feature.py, width, height))
            return afresh();
    if (changes == 0)
        return;

    const std::ptrdiff_t step = image.bytesPerLine();
    const int half = to.half();
    const auto offsetOf
        = [&](std::uint16_t index) { return (index / to.side - half) * step + (index % to.side - half); };
    std::array<std::pair<std::ptrdiff_t, std::ptrdiff_t>, kMaximumPairs> offsets{};
    // From here on k counts changed pairs: offsets[k] belongs to pair changed[k], not to pair k.
    for (std::size_t k = 0; k < changes; ++k)
        offsets[k] = {offsetOf(to.pairs[changed[k]].first), offsetOf(to.pairs[changed[k]].second)};
    const std::uint8_t* pixels = image.data();
    for (auto& [index, descriptor] : table) {
        if (index < 0 || std::size_t(index) >= features.size())
            continue;
        const PointFeature& feature = features[std::size_t(index)];
        const std::uint8_t* centre = pixels + feature.py * step + feature.px;
        for (std::size_t k = 0; k < changes; ++k)
            assignBit(descriptor, changed[k], centre[offsets[k].first] < centre[offsets[k].second]);
    }
}

// Uses the pattern's true extent rather than the whole patch. With half 15, x from 2 to 28 and
// width 640, px may run from 13 to 626, where the outermost points read columns 0 and 639.
bool briefPatternFits(const BriefPattern& pattern, int px, int py, int width, int height)
{
    const int half = pattern.half();
    return px >= half - pattern.minX && px < width - pattern.maxX + half && py >= half - pattern.minY
        && py < height - pattern.maxY + half;
}

void computeBriefDescriptors(const ImageWithTransform& gray, const std::vector<PointFeature>& features,
    const BriefPattern& pattern, DescriptorTable& table)
{
    computeInto(gray, features, pattern, table);
}

void computeBriefDescriptors(const ImageWithTransform& gray, const std::vector<PointFeature>& features,
    const BriefPattern& pattern, DescriptorTable64& table)
{
    computeInto(gray, features, pattern, table);
}

} // namespace Core::Registration::Matching::FeatureBased
