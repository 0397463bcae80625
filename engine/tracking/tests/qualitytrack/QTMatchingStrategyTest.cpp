#include "tracking/qualitytrack/QTMatchingStrategy.h"

#include "GraphImages.h"
#include "tracking/qualitytrack/OverlapEstimator.h"
#include "tracking/qualitytrack/PoseGraph.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

using Core::Registration::QualityTrack::QTMatchingStrategy;
using Core::Registration::QualityTrack::GraphOptimization::PoseGraph;
using qualitytrack_test::graphImage;
using Target = QTMatchingStrategy::Target;
using Utilities::Types::Basic::CovMatrix3;
using Utilities::Types::Basic::CovPose;

namespace {

std::vector<int> ids(const Core::Registration::QualityTrack::IdIntervals& set)
{
    return set.ids();
}

class QTMatchingStrategyTest : public testing::Test {
protected:
    // A strategy without a pose graph: every descriptor-tracked frame is a
    // hotspot of no features.
    static QTMatchingStrategy strategy(int edgeGap = 5, int lkmDelay = 5)
    {
        return QTMatchingStrategy(edgeGap, lkmDelay, nullptr, [] { return 8; });
    }
};

} // namespace

TEST_F(QTMatchingStrategyTest, LabelsFormSectors)
{
    auto s = strategy();
    for (int id = 10; id <= 14; ++id)
        s.insertFrame(id, 1);
    s.insertFrame(15, 3);
    s.insertFrame(16, 1);
    s.insertFrame(17, 0);
    s.insertFrame(18, -1);

    ASSERT_EQ(s.briefSectors().size(), 2u);
    EXPECT_EQ(s.briefSectors()[0].first, 10);
    EXPECT_EQ(s.briefSectors()[0].last, 15);
    EXPECT_EQ(s.briefSectors()[1].first, 16);
    EXPECT_EQ(s.briefSectors()[1].last, 17);
    ASSERT_EQ(s.lkmSectors().size(), 1u);
    EXPECT_EQ(s.lkmSectors()[0].first, 15);
    EXPECT_EQ(s.lkmSectors()[0].last, 16);
    EXPECT_EQ(s.tip(), 18);
    EXPECT_EQ(s.framesSinceLoop(), 8);
}

TEST_F(QTMatchingStrategyTest, UnknownLabelThrowsAfterTheTipMoved)
{
    for (int label : {2, 4}) {
        auto s = strategy();
        s.insertFrame(3, 1);
        try {
            s.insertFrame(4, label);
            ADD_FAILURE() << "nothing thrown for " << label;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "QTMatchingStrategy not implemented for this pose label");
        }
        EXPECT_EQ(s.tip(), 4);
        EXPECT_EQ(s.framesSinceLoop(), 1);
        EXPECT_EQ(s.briefSectors().size(), 1u);
    }
}

TEST_F(QTMatchingStrategyTest, NoTargetDuringTheFirstGapThenTheTipFirst)
{
    auto s = strategy();
    for (int id = 0; id < 5; ++id) {
        s.insertFrame(id, 1);
        EXPECT_FALSE(s.nextMatchingTarget()) << id;
    }
    s.insertFrame(5, 1);
    EXPECT_EQ(s.nextMatchingTarget(), Target(1, 5));
    EXPECT_EQ(ids(s.briefSectors().back().processed), (std::vector<int>{3, 4, 5, 6}));
    // Then the highest frame not tried yet, which covers the rest.
    EXPECT_EQ(s.nextMatchingTarget(), Target(1, 2));
    EXPECT_EQ(ids(s.briefSectors().back().processed), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(s.nextMatchingTarget());
}

TEST_F(QTMatchingStrategyTest, GapOfOneMarksNothingSoTheTargetRepeats)
{
    auto s = strategy(1, 5);
    s.insertFrame(0, 1);
    s.insertFrame(1, 1);
    EXPECT_EQ(s.nextMatchingTarget(), Target(1, 1));
    EXPECT_EQ(s.nextMatchingTarget(), Target(1, 1));
}

TEST_F(QTMatchingStrategyTest, LoopClosureMarksSectorsAndSpacesTheNextAttempt)
{
    auto s = strategy();
    for (int id = 0; id < 20; ++id)
        s.insertFrame(id, id < 10 ? 1 : 3);
    s.onLoopClosed(3, 1);
    EXPECT_EQ(s.lastLoopId(), 3);
    EXPECT_EQ(s.framesSinceLoop(), 16);
    // BRIEF up to the gap past the loop; LKM up to gap and delay past it,
    // the sector's end (the id equal to last) included.
    EXPECT_EQ(ids(s.briefSectors()[0].processed), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(ids(s.lkmSectors()[0].processed), (std::vector<int>{10, 11, 12, 13}));

    // A loop that is not newer changes nothing.
    s.onLoopClosed(3, 3);
    s.onLoopClosed(2, 3);
    EXPECT_EQ(s.lastLoopKind(), 1);
    EXPECT_EQ(s.framesSinceLoop(), 16);

    s.onLoopClosed(19, 3);
    EXPECT_EQ(s.framesSinceLoop(), 0);
    EXPECT_EQ(ids(s.lkmSectors()[0].processed).back(), 20);
}

TEST_F(QTMatchingStrategyTest, TheLastTrackedFrameBeforeBlankPaperIsOfferedOnce)
{
    // A loop to 7 covers 8 and 9 too; the scanner then goes on over blank
    // paper (untracked frames), then over a stretch the area matcher follows.
    auto s = strategy();
    for (int id = 0; id < 10; ++id)
        s.insertFrame(id, 1);
    s.onLoopClosed(7, 1);
    s.insertFrame(10, 0);
    s.insertFrame(11, 0);
    // Not within the spacing after the loop.
    EXPECT_FALSE(s.nextMatchingTarget());
    for (int id = 12; id < 15; ++id)
        s.insertFrame(id, 0);
    EXPECT_EQ(s.nextMatchingTarget(), Target(1, 9));
    // Offered once; everything else is covered by the loop.
    EXPECT_FALSE(s.nextMatchingTarget());

    // Ink again, then a stretch the area matcher follows: the last tracked
    // frame comes first and covers its neighbours, as any target does.
    for (int id = 15; id < 25; ++id)
        s.insertFrame(id, 1);
    s.insertFrame(25, 3);
    EXPECT_EQ(s.nextMatchingTarget(), Target(1, 24));
    EXPECT_EQ(s.nextMatchingTarget(), Target(1, 21));
}

TEST_F(QTMatchingStrategyTest, ATrackedFrameTriedAlreadyIsNotOfferedAgainAtTheBlankPaper)
{
    auto s = strategy();
    for (int id = 0; id < 6; ++id)
        s.insertFrame(id, 1);
    EXPECT_EQ(s.nextMatchingTarget(), Target(1, 5));
    EXPECT_EQ(s.nextMatchingTarget(), Target(1, 2));
    s.insertFrame(6, 0);
    EXPECT_FALSE(s.nextMatchingTarget());

    // A frame that was rolled back is forgotten: its id comes back as a new
    // frame, which was not tried.
    s.rollback(4);
    s.insertFrame(5, 1);
    s.insertFrame(6, 3);
    EXPECT_EQ(s.nextMatchingTarget(), Target(1, 5));
}

TEST_F(QTMatchingStrategyTest, LucasKanadeTargetsWaitForGapAndDelay)
{
    struct Case {
        int lkmDelay;
        int framesNeeded;
    };
    for (const Case c : {Case{5, 10}, Case{424242, 424247}}) {
        SCOPED_TRACE(c.lkmDelay);
        auto s = strategy(5, c.lkmDelay);
        s.insertFrame(0, 3);
        s.insertFrame(1, 3);
        s.onLoopClosed(1, 3); // starts the count, with no BRIEF spacing
        EXPECT_EQ(ids(s.lkmSectors()[0].processed), (std::vector<int>{0, 1, 2}));
        s.rollback(1); // tip back, sectors cut to [0, 2): nothing left to try
        s.insertFrame(2, 3);
        s.insertFrame(3, 3);
        EXPECT_EQ(s.framesSinceLoop(), 2);
        EXPECT_FALSE(s.nextMatchingTarget());
        // The count only matters, not which frames passed.
        for (int i = 4; s.framesSinceLoop() < c.framesNeeded - 1; ++i)
            s.insertFrame(i, 0);
        EXPECT_FALSE(s.nextMatchingTarget());
        s.insertFrame(s.tip() + 1, 0);
        EXPECT_EQ(s.nextMatchingTarget(), Target(3, 3));
    }
}

TEST_F(QTMatchingStrategyTest, RandomTargetEveryThirdCallAfterALongStretch)
{
    auto s = strategy(2, 3);
    for (int id = 0; id <= 30; ++id)
        s.insertFrame(id, 0);
    std::srand(1);
    std::vector<bool> offered;
    for (int call = 0; call < 6; ++call) {
        const auto target = s.nextMatchingTarget();
        offered.push_back(target.has_value());
        if (target) {
            EXPECT_EQ(target->first, 1);
            EXPECT_GE(target->second, 2);
            EXPECT_LT(target->second, 30);
        }
    }
    EXPECT_EQ(offered, (std::vector<bool>{true, false, false, true, false, false}));
}

TEST_F(QTMatchingStrategyTest, RestartedDrawsOfferWhatANewStrategyOffers)
{
    // A scan of 31 untracked frames, then `calls` targets asked for.
    const auto scan = [](QTMatchingStrategy& s, int calls) {
        s.reset();
        for (int id = 0; id <= 30; ++id)
            s.insertFrame(id, 0);
        std::vector<std::optional<Target>> targets;
        for (int call = 0; call < calls; ++call)
            targets.push_back(s.nextMatchingTarget());
        return targets;
    };
    std::srand(1);
    auto fresh = strategy(2, 3);
    const auto expected = scan(fresh, 7);

    // An earlier scan left the countdown and the generator part way.
    auto used = strategy(2, 3);
    scan(used, 5);
    used.restartDraws();
    EXPECT_EQ(scan(used, 7), expected);
}

TEST_F(QTMatchingStrategyTest, RollbackCutsSectorsLoopAndHotspots)
{
    auto s = strategy();
    for (int id = 0; id < 5; ++id)
        s.insertFrame(id, 3);
    for (int id = 5; id < 12; ++id)
        s.insertFrame(id, 1);
    s.onLoopClosed(9, 1);
    s.raiseHotspotFloor(8);

    s.rollback(6);
    EXPECT_EQ(s.lastLoopId(), 6);
    EXPECT_EQ(s.lastLoopKind(), -1);
    EXPECT_EQ(s.framesSinceLoop(), 0);
    EXPECT_EQ(s.tip(), 6);
    EXPECT_EQ(s.getHotspotWindow(), std::make_pair(6, 6));
    ASSERT_EQ(s.briefSectors().size(), 1u);
    EXPECT_EQ(s.briefSectors()[0].last, 7);
    EXPECT_EQ(ids(s.briefSectors()[0].processed), (std::vector<int>{5, 6}));
    std::vector<int> hotspots;
    for (const auto& h : s.hotspots().get<QTMatchingStrategy::ById>())
        hotspots.push_back(h.id);
    // The hotspot with exactly the roll-back id goes too.
    EXPECT_EQ(hotspots, (std::vector<int>{5}));

    s.rollback(3);
    EXPECT_FALSE(s.hasBriefSectors());
    EXPECT_EQ(s.lkmSectors()[0].last, 4);
}

TEST(QTMatchingStrategyHotspots, NewestThenMostFeaturesThenTheRestWithoutTheTip)
{
    // Frames far apart from each other, so each becomes a hotspot.
    auto graph = std::make_shared<PoseGraph>(
        nullptr, std::make_shared<Utilities::OverlapEstimator>(-1, 1.0, 1.0), 50, false, 0, 0.001);
    QTMatchingStrategy s(5, 5, graph, [] { return 8; });
    const int features[] = {5, 40, 12, 33, 7, 50, 21, 3, 45, 18, 27, 9};
    graph->initialize(graphImage(0, 0, 0, 0, 0, features[0]));
    s.insertFrame(0, 1);
    for (int id = 1; id < 12; ++id) {
        graph->insertNode(graphImage(id, 0, 0, 0, 0, features[id]),
            CovPose({3.0, 0.0, 0.0}, CovMatrix3::diagonal(1e-6, 1e-6, 1e-6)), 1, 0);
        s.insertFrame(id, 1);
    }
    ASSERT_EQ(s.hotspots().size(), 12u);

    auto idsOf = [](const std::vector<std::pair<int, int>>& hotspots) {
        std::vector<int> out;
        for (const auto& [id, one] : hotspots) {
            EXPECT_EQ(one, 1);
            out.push_back(id);
        }
        return out;
    };
    EXPECT_EQ(idsOf(s.getHotspots(true)), (std::vector<int>{11, 5, 8, 1, 3, 10, 6, 9}));
    EXPECT_EQ(idsOf(s.getHotspots(false)), (std::vector<int>{7, 2, 4, 0}));
    EXPECT_TRUE(s.getHotspots(false).empty());

    // A frame that overlaps a hotspot by more than 0.2 does not become one.
    graph->insertNode(graphImage(12), CovPose({0.5, 0.0, 0.0}, CovMatrix3::diagonal(1e-6, 1e-6, 1e-6)), 1, 0);
    s.insertFrame(12, 1);
    EXPECT_EQ(s.hotspots().size(), 12u);
}

TEST_F(QTMatchingStrategyTest, PrintShowsLoopTipAndSectors)
{
    auto s = strategy();
    s.insertFrame(1, 1);
    s.insertFrame(2, 1);
    s.insertFrame(3, 3);
    s.onLoopClosed(1, 1);
    std::ostringstream out;
    s.print(out);
    EXPECT_EQ(out.str(),
        "QTMatchingStrategy: last loop ID = 1 tip = 3\nBRIEF sectors:\nSector: [1, 3), processed: 1, 2, 3, "
        "\nLKM sectors:\nSector: [3, 4), processed: 3, 4, \n");
}
