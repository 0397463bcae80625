/*
 * Draws the point pairs that a BRIEF descriptor compares, and turns a finished pattern by an
 * angle. Coordinates come from the caller's engine, are kept inside the base patch and are stored
 * as pairs of point indices. Adding a pair also widens the pattern's bounds, which tell how far a
 * feature must lie from the image edge. A rotation maps each pair into a patch of another side and
 * accepts only a base pattern.
 */
#include "tracking/match/BriefPattern.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Core::Registration::Matching::FeatureBased {

namespace {

constexpr int kLastCoordinate = BriefPattern::kBaseSide - 1;
constexpr double kCentre = 15.5;
constexpr double kDeviation = 6.2;
constexpr double kPairDeviation = 3.1;
constexpr double kTwoPi = 6.283185307179586;

// [0, 1) from one 32-bit output.
double uniformReal(std::mt19937& engine)
{
    for (;;) {
        const double u = static_cast<double>(engine()) * (1.0 / 4294967296.0);
        if (u < 1.0)
            return u;
    }
}

// [0, 30] by rejection and division, so that every value is equally likely.
int uniformCoordinate(std::mt19937& engine)
{
    constexpr std::uint32_t kScaling = 4294967295u / (kLastCoordinate + 1);
    // With 31 values kScaling is 138547332 and kLimit 4294967292: the four largest outputs are
    // drawn again, since dividing them would give 31.
    constexpr std::uint32_t kLimit = kScaling * (kLastCoordinate + 1);
    std::uint32_t v;
    do
        v = static_cast<std::uint32_t>(engine());
    while (v >= kLimit);
    return static_cast<int>(v / kScaling);
}

// Normal deviates by the polar form of Box and Muller, one draw for two values.
class NormalSource {
public:
    NormalSource(double mean, double deviation)
        : m_mean(mean)
        , m_deviation(deviation)
    {
    }

    double operator()(std::mt19937& engine)
    {
        // The second value of a draw reuses the stored angle and radius with the sine, so the
        // values depend on how many were taken before.
        if (m_cached) {
            m_cached = false;
            return m_rho * std::sin(kTwoPi * m_angle) * m_deviation + m_mean;
        }
        m_angle = uniformReal(engine);
        // 1 - u lies in (0, 1], which keeps the logarithm finite.
        m_rho = std::sqrt(-2.0 * std::log(1.0 - uniformReal(engine)));
        m_cached = true;
        return m_rho * std::cos(kTwoPi * m_angle) * m_deviation + m_mean;
    }

private:
    double m_mean;
    double m_deviation;
    double m_angle = 0.0;
    double m_rho = 0.0;
    bool m_cached = false;
};

// Nearest integer (ties to even) kept inside the patch.
int toCoordinate(double value)
{
    const double rounded = std::nearbyint(value);
    // Outliers are clamped, not drawn again: 33.2 becomes 30 and -1.4 becomes 0.
    if (rounded >= kLastCoordinate)
        return kLastCoordinate;
    if (rounded <= 0.0)
        return 0;
    return static_cast<int>(rounded);
}

} // namespace

void BriefPattern::addPair(int x1, int y1, int x2, int y2)
{
    pairs.emplace_back(indexOf(x1, y1), indexOf(x2, y2));
    minX = static_cast<std::uint16_t>(std::min({static_cast<int>(minX), x1, x2}));
    maxX = static_cast<std::uint16_t>(std::max({static_cast<int>(maxX), x1, x2}));
    minY = static_cast<std::uint16_t>(std::min({static_cast<int>(minY), y1, y2}));
    maxY = static_cast<std::uint16_t>(std::max({static_cast<int>(maxY), y1, y2}));
}

BriefPattern generateBriefPattern(std::mt19937& engine, EBriefSampling sampling, int pairCount)
{
    if (sampling != EBriefSampling_Uniform && sampling != EBriefSampling_Gaussian
        && sampling != EBriefSampling_GaussianAroundFirst)
        throw std::runtime_error("Unknown BRIEF sampling distribution.");

    BriefPattern pattern(BriefPattern::kBaseSide);
    // A negative count would turn into a huge size; with the zero it gives an empty pattern
    // instead.
    pattern.pairs.reserve(static_cast<std::size_t>(std::max(pairCount, 0)));
    NormalSource aroundCentre(kCentre, kDeviation);
    NormalSource aroundFirst(0.0, kPairDeviation);
    for (int i = 0; i < pairCount; ++i) {
        int x1, y1, x2, y2;
        if (sampling == EBriefSampling_Uniform) {
            // Separate statements fix the order of the draws, on which the pattern for a given
            // seed depends; the evaluation order of function arguments is not fixed.
            x1 = uniformCoordinate(engine);
            y1 = uniformCoordinate(engine);
            x2 = uniformCoordinate(engine);
            y2 = uniformCoordinate(engine);
        } else {
            x1 = toCoordinate(aroundCentre(engine));
            y1 = toCoordinate(aroundCentre(engine));
            if (sampling == EBriefSampling_Gaussian) {
                x2 = toCoordinate(aroundCentre(engine));
                y2 = toCoordinate(aroundCentre(engine));
            } else {
                // The offset is rounded before it is added: 4.4 from x1 = 28 gives 32, clamped to
                // 30.
                x2 = toCoordinate(std::nearbyint(aroundFirst(engine)) + x1);
                y2 = toCoordinate(std::nearbyint(aroundFirst(engine)) + y1);
            }
        }
        pattern.addPair(x1, y1, x2, y2);
    }
    return pattern;
}

BriefPattern rotateBriefPattern(const BriefPattern& pattern, float angle)
{
    BriefPattern rotated(BriefPattern::kRotatedSide);
    rotateBriefPattern(pattern, angle, rotated);
    return rotated;
}

// The result must be a different object from the input, because its pairs are cleared before the
// input's pairs are read.
void rotateBriefPattern(const BriefPattern& pattern, float angle, BriefPattern& rotated)
{
    if (pattern.side != BriefPattern::kBaseSide)
        throw std::runtime_error("Only a base BRIEF pattern can be rotated.");

    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const int from = pattern.half();
    const float to = static_cast<float>(BriefPattern::kRotatedSide / 2);
    // A quarter turn takes (10, 0) from the centre to (0, -10). A corner at (15, 15) turned by 45
    // degrees lands 21.2 from the centre along one axis, so the rotated patch needs more room than
    // the base one.
    const auto rotate = [&](std::uint16_t index, int& x, int& y) {
        const float dx = static_cast<float>(index % pattern.side - from);
        const float dy = static_cast<float>(index / pattern.side - from);
        // Single precision, summed left to right, then rounded half up.
        x = static_cast<int>(std::floor(c * dx + s * dy + to + 0.5f));
        y = static_cast<int>(std::floor(-s * dx + c * dy + to + 0.5f));
    };

    // Reset as a new pattern is, its pairs' room kept.
    rotated.pairs.clear();
    rotated.side = BriefPattern::kRotatedSide;
    // With the minimum at the side and the maximum at 0, the first pair added sets all four
    // bounds.
    rotated.minX = rotated.side;
    rotated.minY = rotated.side;
    rotated.maxX = 0;
    rotated.maxY = 0;
    rotated.pairs.reserve(pattern.pairs.size());
    for (const auto& [first, second] : pattern.pairs) {
        int x1, y1, x2, y2;
        rotate(first, x1, y1);
        rotate(second, x2, y2);
        rotated.addPair(x1, y1, x2, y2);
    }
}

} // namespace Core::Registration::Matching::FeatureBased
