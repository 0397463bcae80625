#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace Core::Registration::Matching::FeatureBased {

// The intensity comparisons of a BRIEF descriptor: pairs of pixel indices
// (row * side + column) into a square patch centred on the feature, and the
// bounding box of all their points. Base patterns have side 31 (centre 15, 15),
// rotated ones side 45 (centre 22, 22), so that any rotation of a base point
// stays inside the patch.
struct BriefPattern {
    static constexpr std::uint16_t kBaseSide = 31;
    static constexpr std::uint16_t kRotatedSide = 45;

    explicit BriefPattern(std::uint16_t side = kBaseSide)
        : side(side)
        , minX(side)
        , minY(side)
    {
    }

    std::uint16_t side;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> pairs;
    std::uint16_t minX;
    std::uint16_t minY;
    std::uint16_t maxX = 0;
    std::uint16_t maxY = 0;

    // Index of (column, row) in this pattern's patch; its centre.
    std::uint16_t indexOf(int column, int row) const
    {
        return static_cast<std::uint16_t>(row * side + column);
    }
    int half() const { return side / 2; }
    // Appends a pair and widens the bounding box to hold it.
    void addPair(int x1, int y1, int x2, int y2);
};

// How the points of a pattern are drawn.
enum EBriefSampling : int {
    EBriefSampling_Uniform = 0, // all four coordinates uniform in [0, 30]
    EBriefSampling_Gaussian = 1, // both points around the patch centre (deviation 6.2)
    EBriefSampling_GaussianAroundFirst = 2, // the second point around the first (deviation 3.1)
};

// Draws a side-31 pattern of pairCount pairs from engine. The draws are
// spelled out here rather than left to the standard library's distributions,
// whose algorithms differ between library versions: with an engine seeded
// with 0 the pattern, and so every descriptor, is the same on every build.
// An unknown sampling kind throws std::runtime_error.
BriefPattern generateBriefPattern(std::mt19937& engine, EBriefSampling sampling, int pairCount);

// The same pairs turned by angle (radians) about the patch centre, on a
// side-45 patch. Needs a side-31 pattern (std::runtime_error otherwise).
BriefPattern rotateBriefPattern(const BriefPattern& pattern, float angle);
// The same into `rotated`, whatever it held, reusing its room for the pairs.
// rotated must not be pattern.
void rotateBriefPattern(const BriefPattern& pattern, float angle, BriefPattern& rotated);

} // namespace Core::Registration::Matching::FeatureBased
