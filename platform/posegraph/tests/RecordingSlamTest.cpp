/*
 * Drives a recording optimiser through a forced batch step and a normal one, then checks its log
 * and call counters. The solved estimate is checked too, so recording must not replace the
 * optimisation.
 */
#include "TestGraph.h"

#include "posegraph/RecordingSlam.h"

#include <gtest/gtest.h>

using isam::Pose2d;

TEST(RecordingSlam, RecordsCallsWithThePropertiesInForce)
{
    isam::RecordingSlam slam;
    testgraph::TestGraph g(slam);
    isam::NodeT<Pose2d>* a = g.node();
    isam::NodeT<Pose2d>* b = g.node();
    g.prior(a, Pose2d());
    g.edge(a, b, Pose2d(1.0, 0.0, 0.0));

    // A forced batch as a schedule would do it: batch interval 1, one update, restore.
    isam::Properties saved = slam.properties();
    isam::Properties forced = saved;
    forced.modBatch = 1;
    slam.setProperties(forced);
    slam.update();
    // An interval far beyond the step count keeps the second update off the batch schedule.
    saved.modBatch = 424242;
    slam.setProperties(saved);
    slam.update();

    ASSERT_EQ(slam.updates().size(), 2u);
    // Each record needs its own copy of the properties; a reference to the current ones would show
    // 424242 here.
    EXPECT_EQ(slam.updates()[0].properties.modBatch, 1);
    EXPECT_TRUE(slam.updates()[0].stats.batch);
    EXPECT_EQ(slam.updates()[1].properties.modBatch, 424242);
    EXPECT_FALSE(slam.updates()[1].stats.batch);
    EXPECT_EQ(slam.addedNodes(), 2);
    // The prior counts as a factor alongside the edge.
    EXPECT_EQ(slam.addedFactors(), 2);
    EXPECT_EQ(slam.propertyChanges(), 2);
    // The real optimiser ran underneath.
    EXPECT_NEAR(b->value().x(), 1.0, 1e-9);

    slam.removeNode(b);
    EXPECT_EQ(slam.removedNodes(), 1);
    slam.clearRecord();
    EXPECT_TRUE(slam.updates().empty());
    // The counters count calls, not graph contents: a is still in the graph when this reads zero.
    EXPECT_EQ(slam.addedNodes(), 0);
}
