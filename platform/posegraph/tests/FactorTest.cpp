/*
 * Checks the errors and Jacobians of the one-pose and two-pose planar factors. Analytic Jacobians
 * are compared with central differences of the same factor's error, so a sign or frame mismatch
 * between the two shows up. The two-pose tests pass poses as pointer arrays and leave their nodes
 * without estimates; the one-pose test also uses the overloads that read the node's own value.
 */
#include "posegraph/Factor.h"

#include <gtest/gtest.h>

#include <cmath>

using isam::NodeT;
using isam::Pose2d;

namespace {

// Central differences of the error, with the angle difference wrapped.
Eigen::Matrix3d numericalJacobian(const isam::Factor& f, const Pose2d* const* poses, int k)
{
    Eigen::Matrix3d j;
    // Truncation error is of order h², about 1e-12, and rounding about 1e-16 / h, or 1e-10 for
    // values near one. Both stay well under the 1e-6 the tests allow.
    const double h = 1e-6;
    for (int c = 0; c < 3; ++c) {
        // A one-node factor comes with a one-element array, so poses[1] must not be read; a
        // default pose fills the unused slot.
        Pose2d shifted[2] = {*poses[0], f.numNodes() > 1 ? *poses[1] : Pose2d()};
        const Pose2d* ptrs[2] = {&shifted[0], &shifted[1]};
        Eigen::Vector3d plus = poses[k]->vector();
        Eigen::Vector3d minus = plus;
        plus[c] += h;
        minus[c] -= h;
        shifted[k] = Pose2d(plus);
        const Eigen::Vector3d ePlus = f.error(ptrs);
        shifted[k] = Pose2d(minus);
        Eigen::Vector3d diff = ePlus - f.error(ptrs);
        // The two errors can fall on either side of pi. Unwrapped, a difference near 2 pi divided
        // by 2e-6 would give about 3e6 where the true derivative is of order one.
        diff[2] = isam::normalizeAngle(diff[2]);
        j.col(c) = diff / (2.0 * h);
    }
    return j;
}

struct Case {
    Pose2d a, b, measurement;
};

// Headings on both sides of pi, errors that wrap, and a measurement that turns past pi.
const Case g_cases[] = {
    {{0, 0, 0}, {1, 2, 0.3}, {1, 2, 0.3}},
    {{1, -2, 3.1}, {-0.5, 0.4, -3.1}, {0.2, 0.1, 0.1}},
    {{0.3, 0.2, -M_PI + 1e-4}, {2.0, -1.0, M_PI - 1e-4}, {1.0, 1.0, -0.2}},
    {{5, 5, M_PI}, {4, 6, -M_PI / 2}, {1.0, 0.0, M_PI - 0.05}},
    {{-3, 1, -2.0}, {-3.5, 0.2, 2.5}, {-0.7, 0.4, -1.6}},
};

} // namespace

TEST(Pose2dPose2dFactor, AnalyticJacobiansMatchNumericalOnesAcrossTheWrap)
{
    NodeT<Pose2d> a, b;
    for (const Case& c : g_cases) {
        const isam::Pose2d_Pose2d_Factor f(&a, &b, c.measurement, Eigen::Matrix3d::Identity());
        const Pose2d* poses[2] = {&c.a, &c.b};
        Eigen::Matrix3d j[2];
        const Eigen::Vector3d e = f.linearize(poses, j);
        // linearize() has its own path to the error, so it must agree with error() at the same
        // poses.
        EXPECT_TRUE(e.isApprox(f.error(poses)));
        for (int k = 0; k < 2; ++k)
            EXPECT_LT((j[k] - numericalJacobian(f, poses, k)).cwiseAbs().maxCoeff(), 1e-6)
                << "node " << k << " at a.t " << c.a.t() << ", b.t " << c.b.t();
    }
}

TEST(Pose2dPose2dFactor, ErrorIsRelativePoseMinusMeasurementInFirstFrame)
{
    NodeT<Pose2d> a, b;
    for (const Case& c : g_cases) {
        const isam::Pose2d_Pose2d_Factor f(&a, &b, c.measurement, Eigen::Matrix3d::Identity());
        const Pose2d* poses[2] = {&c.a, &c.b};
        const Eigen::Vector3d e = f.error(poses);
        const Pose2d relative = c.b.ominus(c.a);
        EXPECT_NEAR(e[0], relative.x() - c.measurement.x(), 1e-12);
        EXPECT_NEAR(e[1], relative.y() - c.measurement.y(), 1e-12);
        EXPECT_NEAR(e[2], isam::normalizeAngle(relative.t() - c.measurement.t()), 1e-12);
        // The tolerance above would let a value slightly beyond pi pass; these bounds hold the
        // error strictly to (-pi, pi].
        EXPECT_GT(e[2], -M_PI);
        EXPECT_LE(e[2], M_PI);
    }
    // Headings just either side of pi differ by a small angle, not by 2 pi.
    const isam::Pose2d_Pose2d_Factor f(&a, &b, Pose2d(0, 0, 0), Eigen::Matrix3d::Identity());
    // The raw heading difference is (-pi + 0.01) - (pi - 0.01) = -2 pi + 0.02, which folds to
    // 0.02.
    const Pose2d pa(0, 0, M_PI - 0.01);
    const Pose2d pb(0, 0, -M_PI + 0.01);
    const Pose2d* poses[2] = {&pa, &pb};
    EXPECT_NEAR(f.error(poses)[2], 0.02, 1e-12);
}

TEST(Pose2dFactor, ErrorWrapsAndJacobianIsIdentity)
{
    NodeT<Pose2d> a;
    a.init(Pose2d(1.0, 2.0, -M_PI + 0.01));
    const isam::Pose2d_Factor f(&a, Pose2d(0.5, 2.5, M_PI - 0.02), 2.0 * Eigen::Matrix3d::Identity());
    // The error is value minus measurement: 1.0 - 0.5 and 2.0 - 2.5, and for the heading -2 pi +
    // 0.03, folded to 0.03.
    EXPECT_NEAR(f.error()[0], 0.5, 1e-12);
    EXPECT_NEAR(f.error()[1], -0.5, 1e-12);
    EXPECT_NEAR(f.error()[2], 0.03, 1e-12);
    // A square-root information of 2I doubles each residual, so the squared sum grows by 4: 4 *
    // 0.5009 = 2.0036.
    EXPECT_NEAR(f.chi2(), 4.0 * (0.25 + 0.25 + 0.0009), 1e-12);
    const Pose2d* poses[1] = {&a.value()};
    Eigen::Matrix3d j[1];
    f.linearize(poses, j);
    // The numerical side differentiates the unweighted error, so this holds only if linearize()
    // leaves the factor of 2 out of the Jacobian.
    EXPECT_LT((j[0] - numericalJacobian(f, poses, 0)).cwiseAbs().maxCoeff(), 1e-6);
}
