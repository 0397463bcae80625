#include "TestGraph.h"

#include "posegraph/LoadedGraph.h"
#include "posegraph/Slam.h"

#include <Eigen/Cholesky>
#include <Eigen/LU>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using isam::NodeT;
using isam::Pose2d;
using testgraph::difference;
using testgraph::TestGraph;

namespace {

isam::Properties quietProperties()
{
    isam::Properties p;
    p.quiet = true;
    return p;
}

// Square-root information of a covariance: RᵀR = C⁻¹.
Eigen::Matrix3d sqrtInformationOf(const Eigen::Matrix3d& covariance)
{
    return Eigen::LLT<Eigen::Matrix3d>(covariance.inverse()).matrixU();
}

double largestDifference(const isam::LoadedGraph& a, const isam::LoadedGraph& b)
{
    double worst = 0.0;
    for (int i = 0; i < a.numNodes(); ++i)
        worst = std::max(worst, difference(a.node(i)->value(), b.node(i)->value()).cwiseAbs().maxCoeff());
    return worst;
}

// Nodes along `truth`, the first held by a prior, each linked to the one
// before by its exact motion.
std::vector<NodeT<Pose2d>*> exactChain(TestGraph& g, const std::vector<Pose2d>& truth)
{
    std::vector<NodeT<Pose2d>*> n;
    for (size_t i = 0; i < truth.size(); ++i)
        n.push_back(g.node());
    g.prior(n[0], truth[0]);
    for (size_t i = 1; i < truth.size(); ++i)
        g.edge(n[i - 1], n[i], truth[i].ominus(truth[i - 1]));
    return n;
}

} // namespace

TEST(Slam, RecoversSquareLoopOfExactMeasurements)
{
    isam::Slam slam;
    slam.setProperties(quietProperties());
    TestGraph g(slam);
    const Pose2d truth[4] = {{0, 0, 0}, {1, 0, M_PI / 2}, {1, 1, M_PI}, {0, 1, -M_PI / 2}};
    const Pose2d guess[4] = {{0.1, -0.1, 0.2}, {1.3, 0.2, 1.2}, {0.7, 1.2, 2.7}, {-0.2, 0.8, -1.2}};
    NodeT<Pose2d>* n[4];
    for (int i = 0; i < 4; ++i)
        n[i] = g.node(guess[i]);
    g.prior(n[0], truth[0]);
    for (int i = 0; i < 4; ++i)
        g.edge(n[i], n[(i + 1) % 4], truth[(i + 1) % 4].ominus(truth[i]));

    const isam::UpdateStats stats = slam.update();
    EXPECT_TRUE(stats.batch);
    EXPECT_TRUE(stats.converged) << stats.iterations << " iterations, chi2 " << stats.chi2;
    for (int i = 0; i < 4; ++i) {
        EXPECT_LT(difference(n[i]->value(), truth[i]).cwiseAbs().maxCoeff(), 1e-9) << i;
        EXPECT_GT(n[i]->value().t(), -M_PI);
        EXPECT_LE(n[i]->value().t(), M_PI);
    }
    EXPECT_LT(slam.chi2(), 1e-16);
}

TEST(Slam, PlacesNodesWithoutEstimateFromTheFactorsThatReachThem)
{
    isam::Slam slam;
    TestGraph g(slam);
    NodeT<Pose2d>* a = g.node();
    NodeT<Pose2d>* b = g.node();
    NodeT<Pose2d>* c = g.node();
    EXPECT_FALSE(a->initialized());

    // An edge between two unplaced nodes places nothing yet.
    const Pose2d bc(0.5, -1.0, 0.4);
    g.edge(c, b, bc.inverse());
    EXPECT_FALSE(b->initialized());
    EXPECT_FALSE(c->initialized());

    const Pose2d origin(2.0, 1.0, 3.0);
    g.prior(a, origin);
    EXPECT_TRUE(a->initialized());
    EXPECT_EQ(a->value(), origin);

    // Placing b from a also places c through the waiting edge (c as its first node).
    const Pose2d ab(1.0, 0.5, 0.6);
    g.edge(a, b, ab);
    EXPECT_LT(difference(b->value(), origin.oplus(ab)).norm(), 1e-12);
    EXPECT_TRUE(c->initialized());
    EXPECT_LT(difference(c->value(), origin.oplus(ab).oplus(bc)).norm(), 1e-12);

    // Exact measurements: the placement is already the solution.
    slam.update();
    EXPECT_LT(difference(c->value(), origin.oplus(ab).oplus(bc)).norm(), 1e-9);
}

TEST(Slam, StartsUnreachedPartsAtTheOrigin)
{
    isam::Slam slam;
    slam.setProperties(quietProperties());
    TestGraph g(slam);
    NodeT<Pose2d>* a = g.node();
    NodeT<Pose2d>* b = g.node();
    g.edge(a, b, Pose2d(1.0, 0.0, 0.5));
    // No prior: the gauge is free, damping keeps the factorisation definite.
    slam.update();
    ASSERT_TRUE(a->initialized());
    EXPECT_LT(difference(b->value().ominus(a->value()), Pose2d(1.0, 0.0, 0.5)).norm(), 1e-6);
    EXPECT_LT(difference(a->value(), Pose2d()).norm(), 1e-3);
}

TEST(Slam, ConditionalCovarianceOfTwoNodeChainIsTheEdgeCovariance)
{
    isam::Slam slam;
    slam.setProperties(quietProperties());
    TestGraph g(slam);
    Eigen::Matrix3d sigma;
    sigma << 0.04, 0.01, 0.002, //
        0.01, 0.09, -0.003, //
        0.002, -0.003, 0.01;
    NodeT<Pose2d>* a = g.node();
    NodeT<Pose2d>* b = g.node();
    NodeT<Pose2d>* c = g.node();
    g.prior(a, Pose2d(1.0, 2.0, 2.8), 1e3);
    g.edge(a, b, Pose2d(1.5, -0.5, 0.9), sqrtInformationOf(sigma));
    g.edge(b, c, Pose2d(0.5, 0.5, -0.3), sqrtInformationOf(2.0 * sigma));
    slam.update();

    const std::vector<Eigen::Matrix3d> cov = slam.relativeCovariances(a, {b, c, b});
    ASSERT_EQ(cov.size(), 3u);
    EXPECT_LT((cov[0] - sigma).cwiseAbs().maxCoeff(), 1e-9 * sigma.norm());
    EXPECT_LT((cov[2] - cov[0]).cwiseAbs().maxCoeff(), 1e-15);
    EXPECT_TRUE(cov[1].isApprox(cov[1].transpose()));
    EXPECT_GT(cov[1].trace(), cov[0].trace()); // c is two uncertain edges away

    // Given each listed node, into storage a longer answer left: the
    // numbers returned, to the bit, and those of the single queries.
    const std::vector<Eigen::Matrix3d> given = slam.covariancesRelativeTo(c, {a, b});
    std::vector<Eigen::Matrix3d> kept(5, Eigen::Matrix3d::Constant(7.0));
    slam.covariancesRelativeTo(c, {a, b}, kept);
    ASSERT_EQ(kept.size(), 2u);
    ASSERT_EQ(given.size(), 2u);
    for (size_t k = 0; k < kept.size(); ++k) {
        EXPECT_TRUE(kept[k] == given[k]) << k;
        EXPECT_LT((kept[k] - slam.relativeCovariances(k == 0 ? a : b, {c})[0]).cwiseAbs().maxCoeff(), 1e-12)
            << k;
    }

    // The global marginal of b also carries a's uncertainty, turned into the world frame.
    const Eigen::Matrix3d marginal = slam.marginalCovariance(b);
    EXPECT_GT(marginal(2, 2), sigma(2, 2));
    EXPECT_NEAR(marginal.trace(), sigma.trace(), 1e-3);
}

TEST(Slam, CovarianceOfUnconstrainedNodeIsRefused)
{
    isam::Slam slam;
    TestGraph g(slam);
    NodeT<Pose2d>* a = g.node();
    NodeT<Pose2d>* lonely = g.node(Pose2d());
    g.prior(a, Pose2d());
    slam.update();
    EXPECT_THROW(slam.relativeCovariances(a, {lonely}), std::invalid_argument);
    EXPECT_TRUE(slam.relativeCovariances(a, {}).empty());
}

TEST(Slam, RemovalDetachesFactorsAndTheNextUpdateIsABatchStep)
{
    isam::Slam slam;
    slam.setProperties(quietProperties());
    TestGraph g(slam);
    const std::vector<Pose2d> truth = testgraph::syntheticTruth(8);
    const std::vector<NodeT<Pose2d>*> n = exactChain(g, truth);
    // A wrong loop edge that the removal takes away.
    isam::Factor* wrong = g.edge(n[7], n[2], Pose2d(3.0, 0.0, 1.0));
    EXPECT_TRUE(slam.update().batch);
    EXPECT_GT(slam.chi2(), 1.0);
    EXPECT_FALSE(slam.update().batch);

    slam.removeNode(n[7]);
    EXPECT_EQ(slam.numNodes(), 7);
    EXPECT_EQ(slam.numFactors(), 7);
    for (isam::Factor* f : slam.factors())
        EXPECT_NE(f, wrong);
    const Pose2d removedAt = n[7]->value();

    const isam::UpdateStats stats = slam.update();
    EXPECT_TRUE(stats.batch);
    EXPECT_LT(slam.chi2(), 1e-12);
    for (int i = 0; i < 7; ++i)
        EXPECT_LT(difference(n[static_cast<size_t>(i)]->value(), truth[static_cast<size_t>(i)]).norm(), 1e-6)
            << i;
    EXPECT_EQ(n[7]->value(), removedAt);
    EXPECT_FALSE(slam.update().batch);

    // A node that never reached the factorisation goes without a batch step.
    NodeT<Pose2d>* extra = g.node();
    g.edge(n[6], extra, Pose2d(1.0, 0.0, 0.0));
    slam.removeNode(extra);
    EXPECT_EQ(slam.numFactors(), 7);
    EXPECT_FALSE(slam.update().batch);
}

TEST(Slam, JournalListsTheNodesWhoseEstimateWasWrittenAcrossRemovals)
{
    isam::Slam slam;
    slam.setProperties(quietProperties());
    TestGraph g(slam);
    const std::vector<Pose2d> truth = testgraph::syntheticTruth(6);
    const std::vector<NodeT<Pose2d>*> n = exactChain(g, truth);
    slam.update();
    auto taken = [&slam] {
        std::vector<isam::Node*> moved;
        slam.takeMovedNodes(moved);
        return moved;
    };
    auto sameNodes = [](std::vector<isam::Node*> a, std::vector<isam::Node*> b) {
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        return a == b;
    };
    // Placed and then moved by the batch step: each listed once.
    EXPECT_TRUE(sameNodes(taken(), {n[0], n[1], n[2], n[3], n[4], n[5]}));
    EXPECT_TRUE(taken().empty());

    // A removal and a new node on an older one: the batch step compacts the
    // optimiser's records, and the journal still names the right nodes.
    slam.removeNode(n[2]);
    g.edge(n[1], n[3], truth[3].ominus(truth[1]));
    NodeT<Pose2d>* extra = g.node();
    g.edge(n[1], extra, Pose2d(0.5, 0.0, 0.0));
    EXPECT_TRUE(slam.update().batch);
    const std::vector<isam::Node*> moved = taken();
    EXPECT_EQ(std::count(moved.begin(), moved.end(), n[2]), 0);
    EXPECT_EQ(std::count(moved.begin(), moved.end(), extra), 1);
    for (isam::Node* node : moved)
        EXPECT_EQ(std::count(moved.begin(), moved.end(), node), 1);
    EXPECT_TRUE(sameNodes(moved, {n[0], n[1], n[3], n[4], n[5], extra}));
}

TEST(Slam, UpdateRunsBatchStepsOnTheScheduleAndWhenNeeded)
{
    isam::Slam slam;
    isam::Properties p = quietProperties();
    p.modBatch = 3;
    slam.setProperties(p);
    TestGraph g(slam);
    NodeT<Pose2d>* last = g.node();
    g.prior(last, Pose2d());
    std::vector<bool> batches;
    for (int step = 1; step <= 7; ++step) {
        NodeT<Pose2d>* next = g.node();
        g.edge(last, next, Pose2d(1.0, 0.0, 0.1));
        last = next;
        const isam::UpdateStats stats = slam.update();
        EXPECT_EQ(stats.step, step);
        batches.push_back(stats.batch);
    }
    // The first update has no factorisation to build on; then every third.
    EXPECT_EQ(batches, (std::vector<bool>{true, false, true, false, false, true, false}));

    p.modBatch = 424242;
    slam.setProperties(p);
    EXPECT_FALSE(slam.update().batch);
    EXPECT_TRUE(slam.batchOptimization().batch);
}

TEST(Slam, IncrementalStepsAreExactWhereTheProblemIsLinear)
{
    // Exact headings make the problem linear in the positions: the factor
    // updates, row additions and back substitution must then give the batch
    // solution to rounding.
    const isam::G2oGraph data = testgraph::synthetic(120, 7, true);
    isam::LoadedGraph incremental(data);
    isam::LoadedGraph batch(data);
    isam::Properties p = quietProperties();
    p.modBatch = 0;
    p.backSubstitutionTolerance = 0.0;
    isam::Slam a;
    a.setProperties(p);
    int batchSteps = 0;
    for (int i = 0; i < incremental.numNodes(); ++i) {
        incremental.addStep(a, i);
        batchSteps += a.update().batch;
    }
    EXPECT_EQ(batchSteps, 1);
    isam::Slam b;
    b.setProperties(p);
    batch.addTo(b);
    b.update();
    // Rounding of the placeholder downdates stays far below a micrometre.
    EXPECT_LT(largestDifference(incremental, batch), 1e-8);
}

TEST(Slam, IncrementalAndBatchSolutionsAgree)
{
    const isam::G2oGraph data = testgraph::synthetic(300, 11);
    isam::LoadedGraph incremental(data);
    isam::LoadedGraph batch(data);
    isam::Slam a;
    a.setProperties(quietProperties());
    for (int i = 0; i < incremental.numNodes(); ++i) {
        incremental.addStep(a, i);
        a.update();
    }
    isam::Slam b;
    b.setProperties(quietProperties());
    batch.addTo(b);
    const isam::UpdateStats solved = b.update();
    ASSERT_TRUE(solved.converged);
    EXPECT_LT(largestDifference(incremental, batch), 1e-3);
    EXPECT_NEAR(incremental.chi2(), batch.chi2(), 1e-3 * batch.chi2());
    // The solution is close to the truth the measurements came from.
    const std::vector<Pose2d> truth = testgraph::syntheticTruth(300);
    for (int i = 0; i < batch.numNodes(); i += 50)
        EXPECT_LT(difference(batch.node(i)->value(), truth[static_cast<size_t>(i)]).head<2>().norm(), 0.5)
            << i;

    EXPECT_TRUE(a.batchOptimization().batch);
    EXPECT_LT(largestDifference(incremental, batch), 1e-5);
}

TEST(Slam, NumericalJacobiansGiveTheSameSolution)
{
    const isam::G2oGraph data = testgraph::synthetic(60, 3);
    isam::LoadedGraph analytic(data);
    isam::LoadedGraph numerical(data);
    isam::Slam a;
    a.setProperties(quietProperties());
    analytic.addTo(a);
    a.update();
    isam::Slam b;
    isam::Properties p = quietProperties();
    p.forceNumericalJacobian = true;
    b.setProperties(p);
    numerical.addTo(b);
    b.update();
    EXPECT_LT(largestDifference(analytic, numerical), 1e-6);
}

TEST(Slam, DampingRescuesStepsThatGaussNewtonMakesWorse)
{
    // A ring whose start is far off in heading: plain Gauss-Newton overshoots.
    isam::Slam slam;
    slam.setProperties(quietProperties());
    TestGraph g(slam);
    const int count = 24;
    std::vector<NodeT<Pose2d>*> n;
    for (int i = 0; i < count; ++i) {
        const double angle = 2.0 * M_PI * i / count;
        n.push_back(g.node(Pose2d(
            std::cos(angle) * 4.0, std::sin(angle) * 4.0, angle + M_PI / 2 + 2.5 * std::sin(3.0 * i))));
    }
    g.prior(n[0], n[0]->value());
    const Pose2d step(2.0 * 4.0 * std::sin(M_PI / count), 0.0, 2.0 * M_PI / count);
    for (int i = 0; i < count; ++i)
        g.edge(n[static_cast<size_t>(i)], n[static_cast<size_t>((i + 1) % count)], step);
    const isam::UpdateStats stats = slam.update();
    EXPECT_TRUE(stats.damped);
    EXPECT_TRUE(stats.converged);
    EXPECT_LT(slam.chi2(), 1e-10);
}

TEST(Slam, ABlockTurnedAgainstStiffBindingsConvergesInAFewSteps)
{
    // A chain (millimetres) whose one wrong step turns the frames after it by
    // 0.02 rad. Exact matches from the first frame reach each later frame
    // through an anchor bound to it, almost rigidly, 18 mm off its origin:
    // a full step then leaves the bindings off by their lever's second-order
    // share, and damping alone needs dozens of steps to turn the block back.
    isam::Slam slam;
    isam::Properties p = quietProperties();
    p.maxIterations = 20;
    slam.setProperties(p);
    TestGraph g(slam);
    const int count = 30;
    const double wrongTurn = 0.02;
    std::vector<Pose2d> truth;
    std::vector<NodeT<Pose2d>*> n;
    for (int i = 0; i < count; ++i) {
        truth.emplace_back(1.5 * i, 0.2 * std::sin(i), 0.01 * i);
        n.push_back(g.node(truth.back()));
    }
    g.prior(n[0], truth[0]);
    const Eigen::Matrix3d motion = sqrtInformationOf(Eigen::Vector3d(0.05, 0.05, 1e-4).asDiagonal());
    for (int i = 1; i < count; ++i) {
        Pose2d step = truth[static_cast<size_t>(i)].ominus(truth[static_cast<size_t>(i) - 1]);
        if (i == 4)
            step = Pose2d(step.x(), step.y(), step.t() + wrongTurn);
        g.edge(n[static_cast<size_t>(i) - 1], n[static_cast<size_t>(i)], step, motion);
    }
    // The start guess follows the wrong chain.
    for (int i = 4; i < count; ++i)
        n[static_cast<size_t>(i)]->init(
            n[static_cast<size_t>(i) - 1]
                ->value()
                .oplus(truth[static_cast<size_t>(i)].ominus(truth[static_cast<size_t>(i) - 1]))
                .oplus(Pose2d(0, 0, i == 4 ? wrongTurn : 0.0)));
    const Pose2d lever(10.0, 15.0, 0.0);
    const Eigen::Matrix3d binding
        = sqrtInformationOf(Eigen::Vector3d(3.2e-12, 3.2e-12, 6.25e-11).asDiagonal());
    const Eigen::Matrix3d match = sqrtInformationOf(Eigen::Vector3d(2.5e-7, 2.5e-7, 1e-8).asDiagonal());
    for (int i = 6; i < count; i += 2) {
        NodeT<Pose2d>* anchor = g.node(n[static_cast<size_t>(i)]->value().oplus(lever));
        g.edge(anchor, n[static_cast<size_t>(i)], Pose2d().ominus(lever), binding);
        g.edge(n[0], anchor, truth[static_cast<size_t>(i)].oplus(lever).ominus(truth[0]), match);
    }

    const isam::UpdateStats stats = slam.update();
    EXPECT_TRUE(stats.converged) << stats.iterations << " iterations, chi2 " << stats.chi2;
    EXPECT_LE(stats.iterations, 6);
    // The matches hold the block; the wrong turn stays in the steps before it.
    for (int i = 6; i < count; ++i)
        EXPECT_LT(difference(n[static_cast<size_t>(i)]->value(), truth[static_cast<size_t>(i)])
                      .cwiseAbs()
                      .maxCoeff(),
            1e-5)
            << i;
}

TEST(Slam, RefusesMisuse)
{
    isam::Slam slam;
    NodeT<Pose2d> a;
    NodeT<Pose2d> outside;
    slam.addNode(&a);
    EXPECT_THROW(slam.addNode(&a), std::invalid_argument);
    isam::Pose2d_Pose2d_Factor f(&a, &outside, Pose2d(), Eigen::Matrix3d::Identity());
    EXPECT_THROW(slam.addFactor(&f), std::invalid_argument);
    EXPECT_EQ(slam.numFactors(), 0);
    slam.removeNode(&outside); // not part of the graph: nothing happens
    EXPECT_EQ(slam.numNodes(), 1);
}

TEST(Slam, BatchStepsOnTheDriftedNodesReachTheBatchSolution)
{
    // A batch step every 25 updates that relinearises only the nodes whose
    // heading drifted must end where relinearising everything does, and
    // report each of its steps as a batch step.
    const isam::G2oGraph data = testgraph::synthetic(300, 11);
    isam::LoadedGraph drifted(data);
    isam::LoadedGraph batch(data);
    isam::Properties p = quietProperties();
    p.modBatch = 25;
    p.batchRelinearizeThreshold = 1e-3;
    isam::Slam a;
    a.setProperties(p);
    int batchSteps = 0;
    for (int i = 0; i < drifted.numNodes(); ++i) {
        drifted.addStep(a, i);
        batchSteps += a.update().batch;
    }
    EXPECT_EQ(batchSteps, drifted.numNodes() / 25 + 1);
    // One more scheduled batch step at the end, as the scan's end asks.
    p.modBatch = 1;
    a.setProperties(p);
    const isam::UpdateStats last = a.update();
    EXPECT_TRUE(last.batch);
    EXPECT_TRUE(last.converged);

    isam::Slam b;
    b.setProperties(quietProperties());
    batch.addTo(b);
    ASSERT_TRUE(b.update().converged);
    EXPECT_LT(largestDifference(drifted, batch), 1e-4);
    EXPECT_NEAR(drifted.chi2(), batch.chi2(), 1e-4 * batch.chi2());
}
