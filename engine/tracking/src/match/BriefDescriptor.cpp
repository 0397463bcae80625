#include "tracking/match/BriefDescriptor.h"

#include <foundation/logging/BaseLogger.h>

#include <stdexcept>

namespace Core::Registration::Matching::FeatureBased {

using Core::CoreTypes::PointFeature;
using Utilities::Types::Basic::ImageWithTransform;

namespace {

constexpr const char* kTag = "./desk/match/BriefDescriptor";
constexpr std::size_t kMaximumPairs = 128;

void setBit(BriefDescriptor64& descriptor, std::size_t bit)
{
    descriptor |= BriefDescriptor64{1} << bit;
}

void setBit(BriefDescriptor128& descriptor, std::size_t bit)
{
    descriptor[bit / 64] |= std::uint64_t{1} << (bit % 64);
}

template <class Descriptor>
void computeInto(const ImageWithTransform& gray, const std::vector<PointFeature>& features,
    const BriefPattern& pattern, BriefDescriptorTable<Descriptor>& table)
{
    constexpr std::size_t kBits = sizeof(Descriptor) * 8;
    if (pattern.pairs.size() > kBits)
        throw std::runtime_error("BRIEF pattern has more pairs than the descriptor has bits.");
    if (features.empty() || pattern.pairs.empty())
        return;
    const auto& image = gray.image();
    if (!image || image.depth() != IPL_DEPTH_8U || image.channels() != 1) {
        LoggerSingleton::instance().logError(kTag,
            "computeBriefDescriptors needs an 8-bit one-channel image, got depth %d with %d channels",
            image.depth(), image.channels());
        return;
    }

    // Every pattern point as an offset from the centre pixel at this stride,
    // so each comparison reads the image once without a patch copy.
    const std::ptrdiff_t step = image.bytesPerLine();
    const int half = pattern.half();
    const auto offsetOf = [&](std::uint16_t index) {
        return (index / pattern.side - half) * step + (index % pattern.side - half);
    };
    std::array<std::pair<std::ptrdiff_t, std::ptrdiff_t>, kMaximumPairs> offsets{};
    for (std::size_t j = 0; j < pattern.pairs.size(); ++j)
        offsets[j] = {offsetOf(pattern.pairs[j].first), offsetOf(pattern.pairs[j].second)};

    const std::uint8_t* pixels = image.data();
    for (std::size_t i = 0; i < features.size(); ++i) {
        const PointFeature& feature = features[i];
        if (!briefPatternFits(pattern, feature.px, feature.py, image.width(), image.height()))
            continue;
        const std::uint8_t* centre = pixels + feature.py * step + feature.px;
        Descriptor descriptor{};
        for (std::size_t j = 0; j < pattern.pairs.size(); ++j)
            if (centre[offsets[j].first] < centre[offsets[j].second])
                setBit(descriptor, j);
        table[static_cast<std::int32_t>(i)] = descriptor;
    }
}

} // namespace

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
