/*
 * Checks in two tables how pose candidates are grouped by overlapping rectangles and how one of
 * them is then chosen. The hint kind settles which group counts, the number of associations
 * decides inside it, and the result is an index into the candidates.
 */
#include <testsupport/RecordingLog.h>

#include <tracking/fasttrack/PoseSelector.h>

#include <gtest/gtest.h>

namespace {

using Core::PoseSelector;
using Core::Registration::FastTrack::PoseCandidate;

// A candidate covering [x - 1, x + 1] x [y - 1, y + 1] with n associations.
PoseCandidate at(double x, double y, std::size_t n = 10)
{
    PoseCandidate c;
    c.centerX = x;
    c.centerY = y;
    c.extentX = 2.0;
    c.extentY = 2.0;
    c.associations.resize(n);
    return c;
}

TEST(PoseSelector, GroupsAreTheConnectedOverlaps)
{
    struct Case {
        const char* name;
        std::vector<PoseCandidate> candidates;
        std::vector<int> labels;
    };
    // Labels are numbered by each group's first member. In the chain case [-1, 1] and [2, 4] do
    // not meet, but the third candidate's [0.5, 2.5] overlaps both, so all three get 0.
    const std::vector<Case> cases{
        {"one", {at(0, 0)}, {0}},
        {"two overlapping", {at(0, 0), at(1, 1)}, {0, 0}},
        {"two apart", {at(0, 0), at(5, 0)}, {0, 1}},
        {"touching edges do not overlap", {at(0, 0), at(2, 0)}, {0, 1}},
        {"apart in y only", {at(0, 0), at(0, 3)}, {0, 1}},
        {"chain through the third", {at(0, 0), at(3, 0), at(1.5, 0)}, {0, 0, 0}},
        {"second and third", {at(0, 0), at(5, 0), at(6, 0)}, {0, 1, 1}},
        {"none", {at(0, 0), at(5, 0), at(10, 0)}, {0, 1, 2}},
        {"first with both", {at(0, 0), at(-1.5, 0), at(1.5, 0)}, {0, 0, 0}},
        {"first and second", {at(0, 0), at(1, 0), at(9, 0)}, {0, 0, 1}},
        {"first and third", {at(0, 0), at(9, 0), at(1, 0)}, {0, 1, 0}},
    };
    // Shared by all cases, so groupLabels must replace the old contents, not append to them.
    std::vector<int> labels;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PoseSelector::groupLabels(c.candidates.data(), c.candidates.size(), labels);
        EXPECT_EQ(labels, c.labels);
    }
}

TEST(PoseSelector, HintKindPicksTheGroupAndAssociationsTheCandidate)
{
    struct Case {
        const char* name;
        std::vector<PoseCandidate> candidates;
        int hintKind;
        std::size_t chosen;
    };
    // For kind 1, y = 9 and y = 10 overlap and form the furthest group; 8 associations beat 5,
    // giving index 2. With a single group the count is ignored: index 0 wins with 5 against 50.
    const std::vector<Case> cases{
        {"no hint kind takes the primary", {at(0, 0, 5), at(0, 9, 50)}, 0, 0},
        {"one group takes the primary", {at(0, 0, 5), at(1, 1, 50)}, 1, 0},
        {"kind 1: group furthest in y", {at(0, 0, 50), at(0, 9, 5), at(0, 10, 8)}, 1, 2},
        {"kind 2: group least far in y", {at(0, 5, 50), at(0, 0, 5), at(0, 9, 80)}, 2, 1},
        {"other kinds: the primary's group", {at(0, 0, 5), at(0, 9, 50), at(1, 0, 9)}, 3, 2},
        {"tie: the earliest", {at(0, 0, 5), at(0, 9, 7), at(0.5, 9, 7)}, 1, 1},
    };
    PoseSelector selector;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::RecordingLog log;
        EXPECT_EQ(selector.select(c.candidates, c.hintKind), c.chosen);
        // The choice is logged for every nonzero hint kind, even when one group leaves nothing to
        // choose.
        EXPECT_EQ(log.hasLine("bestPose: " + std::to_string(c.chosen)), c.hintKind != 0);
    }
    // An empty list also yields 0, which is then no valid index.
    EXPECT_EQ(selector.select(std::vector<PoseCandidate>(), 1), 0u);
}

} // namespace
