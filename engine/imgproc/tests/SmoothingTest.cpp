/*
 * Checks the three-tap and five-tap binomial smoothing against the full two-dimensional weighted
 * sum. Random images of many sizes go through the filter and through the slow reference, both into
 * a second buffer and in place, and must agree in every pixel. Constant, single-spot and edge
 * images add results that can be worked out by hand.
 */
#include <imgproc/processing/Smoothing.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace imgproc;

namespace {

struct Gray {
    int width, height, step;
    std::vector<std::uint8_t> pixels;

    Gray(int w, int h, int padding)
        : width(w)
        , height(h)
        , step(w + padding)
        , pixels(std::size_t(step) * h, 0)
    {
    }
    std::uint8_t& at(int x, int y) { return pixels[std::size_t(y) * step + x]; }
    std::uint8_t at(int x, int y) const { return pixels[std::size_t(y) * step + x]; }
};

Gray randomGray(int w, int h, int padding, unsigned seed)
{
    Gray g(w, h, padding);
    std::mt19937 random(seed);
    for (auto& p : g.pixels)
        p = std::uint8_t(random());
    return g;
}

// The 2-D binomial sum written out directly, borders replicated.
Gray reference(const Gray& src, int taps)
{
    const std::vector<int> w = taps == 3 ? std::vector<int>{1, 2, 1} : std::vector<int>{1, 4, 6, 4, 1};
    const int r = taps / 2;
    // The weights add up to 4 or 16 in one direction, so to 16 or 256 in two, which shifts of 4
    // and 8 divide out.
    const int shift = taps == 3 ? 4 : 8;
    Gray out(src.width, src.height, 0);
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            int sum = 0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx)
                    sum += w[dy + r] * w[dx + r]
                        * src.at(std::clamp(x + dx, 0, src.width - 1), std::clamp(y + dy, 0, src.height - 1));
            // Adding half the divisor, 8 or 128, rounds to the nearest value. Rounding happens
            // once, on the full sum; a filter that also rounded between its two directions could
            // differ.
            out.at(x, y) = std::uint8_t((sum + (1 << (shift - 1))) >> shift);
        }
    return out;
}

// Both arguments may be the same image, which is how the tests smooth in place.
void smooth(int taps, const Gray& src, Gray& dst)
{
    (taps == 3 ? smoothBinomial3 : smoothBinomial5)(
        src.pixels.data(), src.width, src.height, src.step, dst.pixels.data(), dst.step);
}

// Goes by coordinates, because the images have different steps and their padding is not part of
// the result.
void expectSamePixels(const Gray& actual, const Gray& expected)
{
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x)
            ASSERT_EQ(actual.at(x, y), expected.at(x, y)) << "pixel (" << x << ", " << y << ")";
}

} // namespace

TEST(SmoothBinomial, MatchesTheDirectSumInPlaceAndOutOfPlace)
{
    struct Size {
        int width, height;
    };
    // Widths whose columns fall to every vector width and to the one-by-one rest.
    const Size sizes[]
        = {{1, 1}, {1, 9}, {2, 2}, {3, 2}, {5, 5}, {7, 3}, {27, 4}, {33, 17}, {64, 48}, {641, 5}};
    // Images smaller than the filter rest on the replicated borders: at 1x1 all taps read the one
    // pixel, which must come out unchanged.
    for (int taps : {3, 5})
        for (const auto& size : sizes) {
            SCOPED_TRACE(testing::Message() << taps << " taps, " << size.width << "x" << size.height);
            const Gray src = randomGray(size.width, size.height, 3, unsigned(size.width * 31 + size.height));
            const Gray expected = reference(src, taps);
            Gray out(size.width, size.height, 5);
            smooth(taps, src, out);
            expectSamePixels(out, expected);
            Gray inPlace = src;
            smooth(taps, inPlace, inPlace);
            expectSamePixels(inPlace, expected);
        }
}

TEST(SmoothBinomial, ConstantImageStaysConstant)
{
    // White too: its sums are the largest the 16-bit sums hold.
    for (const std::uint8_t value : {std::uint8_t(173), std::uint8_t(255)}) {
        Gray g(20, 10, 0);
        std::fill(g.pixels.begin(), g.pixels.end(), value);
        // For white the five-tap sum is 256 * 255 = 65280, and the rounding term makes it 65408,
        // just within 16 bits.
        smooth(5, g, g);
        smooth(3, g, g);
        EXPECT_TRUE(std::all_of(g.pixels.begin(), g.pixels.end(), [&](std::uint8_t p) { return p == value; }))
            << int(value);
    }
}

TEST(SmoothBinomial, SpotAndEdgeExamples)
{
    Gray spot(11, 11, 0);
    spot.at(5, 5) = 255;
    smooth(5, spot, spot);
    // The spot shows the weights themselves: 6 * 6 = 36 in the center, 1 * 1 at the corner (3, 3)
    // and 4 * 6 = 24 one column aside. Column 2 is three away, beyond the reach of two.
    EXPECT_EQ(spot.at(5, 5), (36 * 255 + 128) >> 8);
    EXPECT_EQ(spot.at(3, 3), (1 * 255 + 128) >> 8);
    EXPECT_EQ(spot.at(4, 5), (24 * 255 + 128) >> 8);
    EXPECT_EQ(spot.at(2, 5), 0);

    Gray edge(6, 4, 0);
    for (int x = 0; x < 6; ++x)
        edge.at(x, 0) = 255;
    smooth(3, edge, edge);
    // Row 0 gets weight 1 from the copy above it and 2 from itself, so (12 * 255 + 8) >> 4 = 191.
    // Row 1 gets only the weight 1 from above: (4 * 255 + 8) >> 4 = 64.
    EXPECT_EQ(edge.at(2, 0), 191) << "the top row is replicated above the image";
    EXPECT_EQ(edge.at(2, 1), 64);
    EXPECT_EQ(edge.at(2, 2), 0);
}
