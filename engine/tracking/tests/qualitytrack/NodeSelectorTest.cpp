/*
 * Checks which earlier frames a selector picks from a list of overlap candidates, and in what
 * order. Each case builds candidates with an id, a pose and an overlap, runs select and compares
 * the chosen ids. The expected lists show the order of choice: first a thinned chain from the
 * lowest eligible run of consecutive ids, then the best overlap among the rest, then a frame far
 * from those already taken. chainCount tells how many of the chosen entries form the chain. The
 * last case checks that a selector carries nothing over from one call to the next.
 */
#include "tracking/qualitytrack/NodeSelector.h"

#include <opencv2/core/core_c.h>

#include <gtest/gtest.h>

#include <random>
#include <vector>

using Core::Registration::QualityTrack::NodeSelector;
using Core::Registration::QualityTrack::GraphOptimization::GraphImage;
using Core::Registration::QualityTrack::GraphOptimization::OverlapCandidate;
using Utilities::Types::Basic::pose2;

namespace {

// A 100 x 100 pixel frame of 1 x 1 scan units.
OverlapCandidate candidate(int id, pose2 relativePose, double overlap)
{
    const Utilities::Types::Basic::affine2 transform{0.01, 0.0, 0.0, 0.01, 0.0, 0.0};
    const Utilities::Types::Basic::ImageWithTransform gray(
        cvCreateImage(cvSize(100, 100), IPL_DEPTH_8U, 1), transform, id);
    auto image = std::make_shared<GraphImage>(
        id, gray, transform, 0, 0, 0.0, 0.0, std::make_shared<GraphImage::FeatureList>());
    return {image, relativePose, overlap};
}

// Reduces a selection to its ids in the order chosen, so that the comparisons below check the
// order as well as the members.
std::vector<int> ids(const std::vector<OverlapCandidate>& list)
{
    std::vector<int> out;
    for (const auto& c : list)
        out.push_back(c.image->getId());
    return out;
}

} // namespace

TEST(NodeSelectorTest, ThinnedChainThenBestOverlap)
{
    // Consecutive frames 0.7 frame widths apart overlap each other by 0.3.
    const std::vector<OverlapCandidate> candidates{candidate(10, {0.0, 0.1, 0.0}, 0.5),
        candidate(11, {-0.7, 0.1, 0.0}, 0.3), candidate(12, {-1.4, 0.1, 0.0}, 0.25),
        candidate(13, {-2.1, 0.1, 0.0}, 0.35), candidate(20, {0.2, 0.0, 0.0}, 0.8)};
    const NodeSelector selector(0.2, 0.4);
    std::vector<OverlapCandidate> selected;
    // Starts at a value no selection can give, so the check below proves that select writes it.
    int chainCount = -1;
    // The last argument is the highest id allowed and is inclusive: frame 20 is still chosen with
    // a limit of 20.
    selector.select(candidates, 30, selected, chainCount, 20);

    EXPECT_EQ(chainCount, 4);
    // Chain members past the first two are ordered by their overlap.
    EXPECT_EQ(ids(selected), (std::vector<int>{10, 11, 13, 12, 20}));
}

// The comparison is with the last kept frame, not with the direct predecessor: 13 overlaps the
// skipped 12 by 0.65 and would otherwise fall out too. Skipped frames are not picked up later as
// best overlap either, though 11 has 0.6.
TEST(NodeSelectorTest, ChainSkipsFramesThatOverlapTheLastKeptOneTooMuch)
{
    // 11 and 12 overlap 10 by 0.7 and 0.45 and are skipped; 13 overlaps it by 0.1.
    const std::vector<OverlapCandidate> candidates{candidate(10, {0.0, 0.0, 0.0}, 0.9),
        candidate(11, {-0.3, 0.0, 0.0}, 0.6), candidate(12, {-0.55, 0.0, 0.0}, 0.4),
        candidate(13, {-0.9, 0.0, 0.0}, 0.3)};
    const NodeSelector selector(0.2, 0.4);
    std::vector<OverlapCandidate> selected;
    int chainCount = 0;
    selector.select(candidates, 30, selected, chainCount, 100);
    EXPECT_EQ(chainCount, 2);
    EXPECT_EQ(ids(selected), (std::vector<int>{10, 13}));
}

// The ids have gaps, so the chain is frame 1 alone. Frame 9 follows with the best overlap, 0.7.
// Frame 5 has more overlap than 14 (0.5 against 0.3) but lies about 0.07 from both chosen frames,
// while 14 is about 0.51 from the nearer one.
TEST(NodeSelectorTest, SpreadPicksTheFrameFarFromTheOthers)
{
    const std::vector<OverlapCandidate> candidates{candidate(1, {0.3, 0.0, 0.0}, 0.4),
        candidate(5, {0.25, 0.05, 0.0}, 0.5), candidate(9, {0.2, 0.1, 0.0}, 0.7),
        candidate(14, {-0.3, 0.2, 0.0}, 0.3)};
    const NodeSelector selector(0.2, 0.4);
    std::vector<OverlapCandidate> selected;
    int chainCount = 0;
    selector.select(candidates, 30, selected, chainCount, 100);
    EXPECT_EQ(chainCount, 1);
    EXPECT_EQ(ids(selected), (std::vector<int>{1, 9, 14}));
}

TEST(NodeSelectorTest, PicksRemoveTheirWholeRunOfConsecutiveFrames)
{
    // Best overlap 8 takes 7 and 9 out; otherwise the far 7 would be the spread pick.
    const std::vector<OverlapCandidate> candidates{candidate(3, {0.1, 0.0, 0.0}, 0.3),
        candidate(7, {-0.5, 0.4, 0.0}, 0.3), candidate(8, {0.0, 0.05, 0.0}, 0.9),
        candidate(9, {0.5, -0.4, 0.0}, 0.3), candidate(12, {0.05, 0.1, 0.0}, 0.3)};
    const NodeSelector selector(0.2, 0.4);
    std::vector<OverlapCandidate> selected;
    int chainCount = 0;
    selector.select(candidates, 30, selected, chainCount, 100);
    EXPECT_EQ(ids(selected), (std::vector<int>{3, 8, 12}));
}

TEST(NodeSelectorTest, IneligibleCandidatesAreNeverChosen)
{
    const NodeSelector selector(0.2, 0.4);
    std::vector<OverlapCandidate> selected;
    int chainCount = -1;
    // An empty list is valid input: the output stays empty and the count is set to 0 rather than
    // left at -1.
    selector.select({}, 30, selected, chainCount, 100);
    EXPECT_TRUE(selected.empty());
    EXPECT_EQ(chainCount, 0);

    // 6 overlaps most but lies above maxId; 2 overlaps too little.
    const std::vector<OverlapCandidate> candidates{candidate(2, {0.0, 0.0, 0.0}, 0.2),
        candidate(4, {0.1, 0.0, 0.0}, 0.5), candidate(6, {0.0, 0.0, 0.0}, 0.95)};
    // Frame 2 has exactly the lower limit of 0.2, so an overlap must exceed the limit to count.
    // The chain therefore starts at 4, although 2 comes first in the list.
    selector.select(candidates, 30, selected, chainCount, 5);
    EXPECT_EQ(chainCount, 1);
    EXPECT_EQ(ids(selected), (std::vector<int>{4}));
}

TEST(NodeSelectorTest, ChainMembersOfEqualOverlapKeepTheirIdOrder)
{
    // Six chain members 0.7 frame widths apart; from the third on, overlaps
    // with ties: the falling order keeps equal ones in id order.
    const double overlaps[] = {0.5, 0.3, 0.3, 0.35, 0.3, 0.35};
    std::vector<OverlapCandidate> candidates;
    for (int i = 0; i < 6; ++i)
        candidates.push_back(candidate(10 + i, {-0.7 * i, 0.1, 0.0}, overlaps[i]));
    const NodeSelector selector(0.2, 0.4);
    std::vector<OverlapCandidate> selected;
    int chainCount = 0;
    selector.select(candidates, 30, selected, chainCount, 100);
    EXPECT_EQ(chainCount, 6);
    // After 10 and 11 the overlaps are 0.3, 0.35, 0.3, 0.35 for 12 to 15, which gives 13, 15, 12,
    // 14. A sort that does not keep ties in order could swap 13 with 15 or 12 with 14.
    EXPECT_EQ(ids(selected), (std::vector<int>{10, 11, 13, 15, 12, 14}));
}

TEST(NodeSelectorTest, OneSelectorChoosesForFrameAfterFrameAsAFreshOneDoes)
{
    // Runs of consecutive ids with random poses and overlaps (ties among
    // them), chosen by one selector call after call into an output that
    // already holds an entry: each time what a new selector chooses into an
    // empty one.
    std::mt19937 random(5);
    std::uniform_real_distribution<double> position(-1.2, 1.2);
    std::uniform_int_distribution<int> overlapStep(0, 8);
    std::uniform_int_distribution<int> gap(1, 4);
    std::uniform_int_distribution<int> runLength(1, 7);
    const NodeSelector reused(0.2, 0.4);
    std::vector<OverlapCandidate> held{candidate(99, {0.0, 0.0, 0.0}, 0.5)};
    for (int frame = 0; frame < 60; ++frame) {
        std::vector<OverlapCandidate> candidates;
        // The inner loop leaves id one past the run and the gap adds at least 1, so two runs are
        // always separated by a missing id. The size is tested only between runs, so a list can
        // exceed its target by up to six entries.
        for (int id = gap(random); candidates.size() < std::size_t(3 + frame % 17); id += gap(random))
            for (int n = runLength(random); n > 0; --n, ++id)
                candidates.push_back(
                    candidate(id, {position(random), position(random), 0.0}, 0.1 * overlapStep(random)));
        // A limit of 1000 lies above every id made here; 20 cuts off the longer lists part way.
        const int maxId = frame % 3 == 0 ? 1000 : 20;

        std::vector<OverlapCandidate> expected;
        int expectedChain = -1;
        NodeSelector(0.2, 0.4).select(candidates, 200, expected, expectedChain, maxId);

        std::vector<OverlapCandidate> chosen = held;
        int chain = -1;
        reused.select(candidates, 200, chosen, chain, maxId);
        // The sizes are unsigned, so the subtraction below would wrap round if entries had been
        // lost.
        ASSERT_GE(chosen.size(), held.size());
        EXPECT_EQ(chosen.front().image, held.front().image) << "entries already held stay";
        EXPECT_EQ(chain, expectedChain) << frame;
        ASSERT_EQ(chosen.size() - held.size(), expected.size()) << frame;
        auto want = expected.begin();
        for (std::size_t i = held.size(); i < chosen.size(); ++i, ++want) {
            // Both selections were made from the same candidate list, so equal pointers mean the
            // very same frame.
            EXPECT_EQ(chosen[i].image, want->image) << frame;
            EXPECT_EQ(chosen[i].overlap, want->overlap) << frame;
        }
    }
}
