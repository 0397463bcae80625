#include "tracking/qualitytrack/NodeSelector.h"

#include <opencv2/core/core_c.h>

#include <gtest/gtest.h>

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

std::vector<int> ids(const std::list<OverlapCandidate>& list)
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
    const std::list<OverlapCandidate> candidates{candidate(10, {0.0, 0.1, 0.0}, 0.5),
        candidate(11, {-0.7, 0.1, 0.0}, 0.3), candidate(12, {-1.4, 0.1, 0.0}, 0.25),
        candidate(13, {-2.1, 0.1, 0.0}, 0.35), candidate(20, {0.2, 0.0, 0.0}, 0.8)};
    const NodeSelector selector(0.2, 0.4);
    std::list<OverlapCandidate> selected;
    int chainCount = -1;
    selector.select(candidates, 30, selected, chainCount, 20);

    EXPECT_EQ(chainCount, 4);
    // Chain members past the first two are ordered by their overlap.
    EXPECT_EQ(ids(selected), (std::vector<int>{10, 11, 13, 12, 20}));
}

TEST(NodeSelectorTest, ChainSkipsFramesThatOverlapTheLastKeptOneTooMuch)
{
    // 11 and 12 overlap 10 by 0.7 and 0.45 and are skipped; 13 overlaps it by 0.1.
    const std::list<OverlapCandidate> candidates{candidate(10, {0.0, 0.0, 0.0}, 0.9),
        candidate(11, {-0.3, 0.0, 0.0}, 0.6), candidate(12, {-0.55, 0.0, 0.0}, 0.4),
        candidate(13, {-0.9, 0.0, 0.0}, 0.3)};
    const NodeSelector selector(0.2, 0.4);
    std::list<OverlapCandidate> selected;
    int chainCount = 0;
    selector.select(candidates, 30, selected, chainCount, 100);
    EXPECT_EQ(chainCount, 2);
    EXPECT_EQ(ids(selected), (std::vector<int>{10, 13}));
}

TEST(NodeSelectorTest, SpreadPicksTheFrameFarFromTheOthers)
{
    const std::list<OverlapCandidate> candidates{candidate(1, {0.3, 0.0, 0.0}, 0.4),
        candidate(5, {0.25, 0.05, 0.0}, 0.5), candidate(9, {0.2, 0.1, 0.0}, 0.7),
        candidate(14, {-0.3, 0.2, 0.0}, 0.3)};
    const NodeSelector selector(0.2, 0.4);
    std::list<OverlapCandidate> selected;
    int chainCount = 0;
    selector.select(candidates, 30, selected, chainCount, 100);
    EXPECT_EQ(chainCount, 1);
    EXPECT_EQ(ids(selected), (std::vector<int>{1, 9, 14}));
}

TEST(NodeSelectorTest, PicksRemoveTheirWholeRunOfConsecutiveFrames)
{
    // Best overlap 8 takes 7 and 9 out; otherwise the far 7 would be the spread pick.
    const std::list<OverlapCandidate> candidates{candidate(3, {0.1, 0.0, 0.0}, 0.3),
        candidate(7, {-0.5, 0.4, 0.0}, 0.3), candidate(8, {0.0, 0.05, 0.0}, 0.9),
        candidate(9, {0.5, -0.4, 0.0}, 0.3), candidate(12, {0.05, 0.1, 0.0}, 0.3)};
    const NodeSelector selector(0.2, 0.4);
    std::list<OverlapCandidate> selected;
    int chainCount = 0;
    selector.select(candidates, 30, selected, chainCount, 100);
    EXPECT_EQ(ids(selected), (std::vector<int>{3, 8, 12}));
}

TEST(NodeSelectorTest, IneligibleCandidatesAreNeverChosen)
{
    const NodeSelector selector(0.2, 0.4);
    std::list<OverlapCandidate> selected;
    int chainCount = -1;
    selector.select({}, 30, selected, chainCount, 100);
    EXPECT_TRUE(selected.empty());
    EXPECT_EQ(chainCount, 0);

    // 6 overlaps most but lies above maxId; 2 overlaps too little.
    const std::list<OverlapCandidate> candidates{candidate(2, {0.0, 0.0, 0.0}, 0.2),
        candidate(4, {0.1, 0.0, 0.0}, 0.5), candidate(6, {0.0, 0.0, 0.0}, 0.95)};
    selector.select(candidates, 30, selected, chainCount, 5);
    EXPECT_EQ(chainCount, 1);
    EXPECT_EQ(ids(selected), (std::vector<int>{4}));
}
