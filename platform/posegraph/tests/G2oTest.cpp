/*
 * Covers the g2o text format in both directions and the conversion of its edge weights. Reading is
 * tested on in-memory streams, for accepted, ignored and malformed records. Writing is tested by
 * optimising a synthetic graph, saving it and comparing the reread file with the live estimates
 * and χ². Between these, one test ties the factor's residual convention to that of g2o, on which
 * the χ² of a loaded graph depends.
 */
#include "TestGraph.h"

#include "posegraph/G2o.h"
#include "posegraph/LoadedGraph.h"
#include "posegraph/Slam.h"

#include <testsupport/TempDir.h>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using isam::Pose2d;

TEST(G2o, ReadsPlanarRecordsAndSkipsTheRest)
{
    std::istringstream in("# a comment\n"
                          "VERTEX_SE2 0 0 0 0\n"
                          "VERTEX_SE2 1 1.5 -2 3.5\n"
                          "FIX 0\n"
                          "VERTEX_XY 7 1 2\n"
                          "\n"
                          "EDGE_SE2 0 1 1 0 0.5 10 1 0 20 0 30\n"
                          "EDGE_SE2_PRIOR 1 1.5 -2 3.5 4 0 0 4 0 9\n");
    const isam::G2oGraph g = isam::readG2o(in);
    ASSERT_EQ(g.vertices.size(), 2u);
    EXPECT_EQ(g.vertices[1].id, 1);
    // Headings are folded on reading: 3.5 becomes about -2.783.
    EXPECT_NEAR(g.vertices[1].pose.t(), 3.5 - 2.0 * M_PI, 1e-12);
    // The comment, FIX, VERTEX_XY and blank lines must neither add an entry nor raise an error.
    ASSERT_EQ(g.edges.size(), 1u);
    EXPECT_EQ(g.edges[0].to, 1);
    // The six numbers are the upper triangle row by row, so 10 1 0 20 0 30 puts the 1 at (0, 1),
    // and the reader has to mirror it to (1, 0).
    EXPECT_EQ(g.edges[0].information(0, 1), 1.0);
    EXPECT_EQ(g.edges[0].information(1, 0), 1.0);
    EXPECT_EQ(g.edges[0].information(2, 2), 30.0);
    ASSERT_EQ(g.priors.size(), 1u);
    EXPECT_EQ(g.priors[0].information(2, 2), 9.0);
}

TEST(G2o, NamesTheLineOfAMalformedRecord)
{
    const char* bad[] = {
        "VERTEX_SE2 0 0 0 0\nEDGE_SE2 0 1 1 0 0 1 0 0 1 0\n", // one information value short
        "VERTEX_SE2 0 0 0 0\nVERTEX_SE2 x 1 2 3\n", "VERTEX_SE2 0 0 0 0\nEDGE_SE2 0 1 nan 0 0 1 0 0 1 0 1\n",
        "VERTEX_SE2 0 0 0 0\nEDGE_SE2 1 1 0 0 0 1 0 0 1 0 1\n", // an edge from a node to itself
    };
    for (const char* text : bad) {
        std::istringstream in(text);
        try {
            isam::readG2o(in);
            // Without this, a record wrongly accepted would leave the test passing, because no
            // exception means no check runs.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const isam::G2oError& e) {
            EXPECT_NE(std::string(e.what()).find("line 2"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(isam::readG2oFile("/nonexistent/graph.g2o"), isam::G2oError);
}

TEST(G2o, FactorErrorWeightedLikeAG2oEdge)
{
    // A g2o edge's error lives in the measurement's frame: e = m⁻¹ ∘ (a⁻¹ ∘ b).
    const Pose2d a(0.3, -1.0, 2.5);
    const Pose2d b(1.2, 0.4, -2.9);
    const Pose2d m(0.8, 0.3, 1.3);
    Eigen::Matrix3d info;
    // Unequal x and y weights and nonzero off-diagonals matter here: with an isotropic position
    // block, a missing rotation could go unnoticed.
    info << 40, 3, 1, //
        3, 25, -2, //
        1, -2, 90;
    const Pose2d g2oError = b.ominus(a).ominus(m);
    const Eigen::Vector3d e = g2oError.vector();
    const double expected = e.dot(info * e);

    isam::NodeT<Pose2d> na, nb;
    na.init(a);
    nb.init(b);
    // The factor subtracts the measurement in a's frame, while g2o's error is turned into the
    // measurement's frame. The information therefore has to be rotated by m's heading before the
    // two χ² values can agree.
    const Eigen::Matrix3d r = isam::sqrtInformationFromG2o(m, info);
    const isam::Pose2d_Pose2d_Factor f(&na, &nb, m, r);
    EXPECT_NEAR(f.chi2(), expected, 1e-9 * expected);
    EXPECT_TRUE(isam::g2oInformation(m, r).isApprox(info, 1e-12));
}

TEST(G2o, SavedGraphReadsBackWithTheSameEstimatesAndError)
{
    isam::Slam slam;
    isam::Properties p;
    p.quiet = true;
    slam.setProperties(p);
    const isam::G2oGraph data = testgraph::synthetic(40, 2);
    isam::LoadedGraph graph(data);
    graph.addTo(slam);
    slam.update();

    testsupport::TempDir dir;
    const std::string file = (dir / "graph.g2o").string();
    ASSERT_TRUE(slam.save(file));
    // A directory that does not exist must give a false return, not an exception.
    EXPECT_FALSE(slam.save((dir / "missing" / "graph.g2o").string()));
    const isam::G2oGraph saved = isam::readG2oFile(file);
    ASSERT_EQ(saved.vertices.size(), 40u);
    EXPECT_EQ(saved.edges.size(), data.edges.size());
    EXPECT_EQ(saved.priors.size(), 1u); // the anchoring prior
    // Index i of the file is matched with node i, so saving must keep the node order. The poses
    // are compared by equality, with no tolerance given here.
    for (int i = 0; i < graph.numNodes(); ++i)
        EXPECT_EQ(saved.vertices[static_cast<size_t>(i)].pose, graph.node(i)->value());

    // The same χ² from the file, anchoring prior and all.
    isam::LoadedGraph reread(saved, true);
    // No update runs on the reread graph, so anything lost in the file cannot be hidden by
    // optimising again.
    EXPECT_NEAR(reread.chi2(), slam.chi2(), 1e-9 * slam.chi2());
}
