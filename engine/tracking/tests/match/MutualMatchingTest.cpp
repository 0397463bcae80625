/*
 * Checks matchMutually and findBestMatch on a few hand-placed corners, with the expected indices,
 * distances and ratios worked out beforehand. Each test turns Corner entries into a Side per
 * image, runs the search with literal limits and compares what comes back. Descriptors are made by
 * flipping low bits of one base value, so the number of differing bits between two corners is
 * known in advance. The tests share only constants and helpers, so they do not depend on running
 * in a set order.
 */
#include <tracking/match/MutualMatching.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace Core::Registration::Matching::FeatureBased;
using Core::CoreTypes::PointFeature;
using Utilities::Types::Basic::affine2;
using Utilities::Types::Basic::CovMatrix3;
using Utilities::Types::Basic::pose2;

constexpr BriefDescriptor64 kBase = 0x5a3cf00f12345678ull;

// kBase with its lowest `bits` bits flipped.
BriefDescriptor64 flipped(int bits)
{
    // A 64-bit value must not be shifted by 64, so that case takes the all-ones mask directly.
    // flipped(3) flips with mask 0b111 and lies at distance 3 from kBase; flipped(2) and
    // flipped(6) lie 4 apart.
    return kBase ^ (bits >= 64 ? ~0ull : ((1ull << bits) - 1));
}

struct Corner {
    int px;
    int py;
    BriefDescriptor64 descriptor;
    int score = 40;
    bool polarity = false;
};

// Keeps the corners in the order given and does not sort them. The lists in these tests are
// written by ascending py, and expected indices refer to positions in them.
struct Side {
    FeatureList features;
    DescriptorTable64 table = makeDescriptorTable<BriefDescriptor64>();

    explicit Side(const std::vector<Corner>& corners)
    {
        for (const auto& c : corners) {
            PointFeature f;
            f.px = c.px;
            f.py = c.py;
            f.x = c.px;
            f.y = c.py;
            f.score = c.score;
            f.polarity = c.polarity;
            // The key is the index the feature is about to get, so this has to come before
            // push_back; swapped, every key would be one too high.
            table.emplace(std::int32_t(features.size()), c.descriptor);
            features.push_back(f);
        }
    }
};

struct MatchCase {
    const char* name;
    std::vector<Corner> first;
    std::vector<Corner> second;
    AssociationList expected;
};

// The ratio is second-best distance over best distance. With a single candidate the second
// distance stays at the int32 maximum, so a lone match at distance 3 yields kUnique / 3.
constexpr float kUnique = float(std::numeric_limits<std::int32_t>::max());

TEST(MatchMutually, AcceptsOnlyClearMutualBestMatches)
{
    // The calls below pass 0.6 as ratio limit, 5 as margin and 20 as largest distance. Distances 6
    // and 12 pass both tests (gap 6, and 6 is under 0.6 * 12 = 7.2). With 7 and 12 only the margin
    // rejects, as the gap is 5. With 12 and 19 the gap of 7 is enough, but 12 exceeds 0.6 * 19 =
    // 11.4. The score limit is inclusive: 70 / 40 is exactly 1.75.
    const MatchCase cases[] = {
        {"a unique candidate passes", {{10, 10, kBase}}, {{10, 10, flipped(3)}}, {{0, 0, kUnique / 3.0f}}},
        {"distance 0 gives an infinite ratio", {{10, 10, kBase}}, {{11, 9, kBase}},
            {{0, 0, std::numeric_limits<float>::infinity()}}},
        {"distance 20 is accepted", {{10, 10, kBase}}, {{10, 10, flipped(20)}}, {{0, 0, kUnique / 20.0f}}},
        {"distance 21 is not", {{10, 10, kBase}}, {{10, 10, flipped(21)}}, {}},
        {"equal candidates fail the margin", {{10, 10, kBase}}, {{9, 9, flipped(2)}, {11, 10, flipped(2)}},
            {}},
        {"d1 = d2 - 6 passes", {{10, 10, kBase}}, {{9, 9, flipped(6)}, {11, 10, flipped(12)}},
            {{0, 0, 12.0f / 6.0f}}},
        {"d1 = d2 - 5 fails", {{10, 10, kBase}}, {{9, 9, flipped(7)}, {11, 10, flipped(12)}}, {}},
        {"the ratio test holds on its own", {{10, 10, kBase}}, {{9, 9, flipped(12)}, {11, 10, flipped(19)}},
            {}},
        // b's best partner back is the second first feature, not the first.
        {"a reverse search finding another feature rejects", {{10, 9, flipped(8)}, {11, 11, kBase}},
            {{10, 10, kBase}}, {{1, 0, INFINITY}}},
        {"polarity must agree", {{10, 10, kBase, 40, false}}, {{10, 10, kBase, 40, true}}, {}},
        {"scores within a factor 1.75", {{10, 10, kBase, 40}}, {{10, 10, kBase, 70}}, {{0, 0, INFINITY}}},
        {"scores beyond it", {{10, 10, kBase, 40}}, {{10, 10, kBase, 71}}, {}},
        {"outside the window", {{10, 10, kBase}}, {{14, 10, kBase}}, {}},
        // Inside the 3-pixel window but beyond the gate of 2 (variance 1).
        {"outside the gate", {{10, 10, kBase}}, {{13, 10, kBase}}, {}},
    };
    // Elements 0 and 2 are the x and y variances. The gate is two standard deviations, so variance
    // 1 gives 2 pixels, narrower than the 3-pixel window; that gap is what lets the last case
    // reach the gate.
    CovMatrix3 covariance;
    covariance.element(0) = 1.0;
    covariance.element(2) = 1.0;
    MatchWindow window;
    window.values = {3.0, 3.0, 0.0, 0.0};
    for (const auto& c : cases) {
        const Side first(c.first);
        const Side second(c.second);
        AssociationList associations;
        matchMutually(first.table, second.table, first.features, second.features, associations, window, 0.6f,
            pose2{}, covariance, affine2{}, 5, 20);
        // Has to be an ASSERT: the loop below indexes expected by the size of associations. A
        // mismatch ends the whole test, so later cases do not run.
        ASSERT_EQ(associations.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < associations.size(); ++i) {
            EXPECT_EQ(associations[i].firstIndex, c.expected[i].firstIndex) << c.name;
            EXPECT_EQ(associations[i].secondIndex, c.expected[i].secondIndex) << c.name;
            EXPECT_FLOAT_EQ(associations[i].ratio, c.expected[i].ratio) << c.name;
        }
    }
}

TEST(MatchMutually, SearchesWhereThePosePutsTheFeature)
{
    // The second image sits 20 pixels right of the first: first pixel 30
    // shows at 10 in the second. A decoy with the same descriptor waits at
    // the unmoved place.
    const Side first({{30, 10, kBase}});
    const Side second({{10, 10, flipped(1)}, {30, 10, kBase}});
    CovMatrix3 covariance;
    covariance.element(0) = 1.0;
    covariance.element(2) = 1.0;
    MatchWindow window;
    window.values = {3.0, 3.0, 0.0, 0.0};
    AssociationList associations;
    matchMutually(first.table, second.table, first.features, second.features, associations, window, 0.6f,
        pose2{20, 0, 0}, covariance, affine2{}, 5, 20);
    ASSERT_EQ(associations.size(), 1u);
    // Index 0 is the corner at 10 = 30 - 20, although its descriptor is one bit off. Index 1 would
    // mean that the pose was ignored or applied with the wrong sign.
    EXPECT_EQ(associations[0].secondIndex, 0);
}

TEST(MatchMutually, WideningWindowGrowsAwayFromTheCentreOfRotation)
{
    // Angular deviation 0.05 (twice that per pixel of lever) and a positional
    // gate of 1 pixel. A decoy 3 pixels to the side, closer in descriptor
    // than the true match, falls inside the window 25 rows from the centre of
    // rotation (half-width 3.5), where it wins the search and then fails the
    // gate; 5 rows from the centre (half-width 1.5) it is out of reach.
    CovMatrix3 covariance;
    // Standard deviation 0.5 gives the 1-pixel gate. The half-width adds 2 * 0.05 per row of
    // lever: 1 + 25 * 0.1 = 3.5 at row 75 and 1 + 5 * 0.1 = 1.5 at row 55.
    covariance.element(0) = 0.25;
    covariance.element(2) = 0.25;
    covariance.element(5) = 0.05 * 0.05;
    MatchWindow window;
    window.fixed = false;
    // For a widening window the last two values hold the centre of rotation, here (50, 50).
    window.values = {0.0, 0.0, 50.0, 50.0};
    for (const auto& [row, matched] : {std::pair{75, false}, std::pair{55, true}}) {
        const Side first({{50, row, kBase}});
        const Side second({{50, row, flipped(2)}, {53, row, kBase}});
        AssociationList associations;
        matchMutually(first.table, second.table, first.features, second.features, associations, window, 0.6f,
            pose2{}, covariance, affine2{}, 5, 20);
        EXPECT_EQ(associations.size(), matched ? 1u : 0u) << "row " << row;
    }
}

TEST(MatchMutually, DegenerateTransformsAndCovariancesFindNothing)
{
    // Both sides hold the same corner, which would match perfectly under ordinary inputs, so an
    // empty result can only come from the degenerate argument.
    const Side first({{10, 10, kBase}});
    const Side second({{10, 10, kBase}});
    CovMatrix3 negative;
    negative.element(0) = -1.0;
    negative.element(2) = -1.0;
    CovMatrix3 unit;
    unit.element(0) = 1.0;
    unit.element(2) = 1.0;
    MatchWindow fixed;
    fixed.values = {3.0, 3.0, 0.0, 0.0};
    MatchWindow widening;
    widening.fixed = false;
    const affine2 collapsed{0, 0, 0, 0, 0, 0};
    const affine2 identity{};
    struct {
        const char* name;
        const MatchWindow& window;
        const CovMatrix3& covariance;
        const affine2& transform;
    } const cases[] = {
        {"transform without scale", fixed, unit, collapsed},
        {"widening window without scale", widening, unit, collapsed},
        {"negative variances", widening, negative, identity},
    };
    for (const auto& c : cases) {
        AssociationList associations;
        matchMutually(first.table, second.table, first.features, second.features, associations, c.window,
            0.6f, pose2{}, c.covariance, c.transform, 5, 20);
        EXPECT_TRUE(associations.empty()) << c.name;
    }
    // Row 10 with half-height 3 takes in the stored corner, and its descriptor, score and polarity
    // agree. Only the NaN column can keep it out, even with an infinite half-width.
    const BestMatch none
        = findBestMatch(kBase, 40, false, second.table, second.features, NAN, 10, INFINITY, 3);
    EXPECT_EQ(none.index, -1);
}

TEST(FindBestMatch, FirstOfEqualCandidatesInRowOrderWins)
{
    const Side side({{10, 8, flipped(4)}, {12, 9, flipped(4)}, {11, 12, flipped(6)}});
    const BestMatch match = findBestMatch(kBase, 40, false, side.table, side.features, 11, 10, 3, 3);
    EXPECT_EQ(match.index, 0);
    EXPECT_EQ(match.bestDistance, 4);
    // The tied candidate counts as second best instead of being dropped. That leaves a gap of 0,
    // which is how matchMutually can turn down equal candidates by the margin.
    EXPECT_EQ(match.secondDistance, 4);

    const BestMatch none = findBestMatch(kBase, 40, false, side.table, side.features, 40, 40, 3, 3);
    EXPECT_EQ(none.index, -1);
    EXPECT_EQ(none.bestDistance, kNoDistance);
}

} // namespace
