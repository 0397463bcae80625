/*
 * Checks the pose solvers on point pairs whose true motion is known, because the second list is
 * computed from the first by moved(). FullPoseSolver is tested for exact recovery, for its
 * fallback on the hint and for the warnings it logs. The two covariance solvers are tested for
 * refusing bad input and for the covariance they return with the pose. Warnings pass through one
 * shared logger, so tests that examine them empty its cache first.
 */
#include "SyntheticMatches.h"

#include <tracking/match/ConstantCovPoseSolver.h>
#include <tracking/match/FullPoseSolver.h>
#include <tracking/match/VariableCovPoseSolver.h>

#include <foundation/logging/BaseLogger.h>

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

using namespace Core::Registration::Matching::FeatureBased::PoseSolver;
using Utilities::Types::Basic::CovMatrix3;
using Utilities::Types::Basic::pose2;

constexpr double kDegree = M_PI / 180.0;

// Takes the cached messages out of the shared logger and keeps only the warning texts. Messages of
// other levels taken along the way are dropped.
std::vector<std::string> takeWarnings()
{
    std::vector<BaseLogger::CachedMessage> cached;
    LoggerSingleton::instance().takeCachedMessages(cached);
    std::vector<std::string> texts;
    for (const auto& message : cached)
        if (message.level == BaseLogger::ELevel_Warning)
            texts.emplace_back(message.text);
    return texts;
}

// The second list that motion carries onto first.
PointList moved(const PointList& first, const pose2& motion)
{
    // A motion maps second onto first as first = R(phi) * second + t, so this applies the inverse.
    // With motion {2.5, -1.25, 0} the point (4, 3) becomes (1.5, 4.25), and adding the shift gives
    // (4, 3) again.
    PointList second;
    for (const auto& p : first) {
        double u = 0.0;
        double v = 0.0;
        secondFromFirst(motion, p.x, p.y, u, v);
        second.emplace_back(u, v);
    }
    return second;
}

// Corners of a 4 by 3 rectangle plus an inner point off its centre, so a half turn does not map
// the set onto itself.
const PointList kSquare{{0, 0}, {4, 0}, {4, 3}, {0, 3}, {1, 2}};

struct MotionCase {
    const char* name;
    pose2 motion;
    // Kept apart from motion.phi because the solver may return an equivalent angle: -170 + 360 =
    // 190 degrees.
    double expectedPhi;
};

TEST(FullPoseSolver, RecoversMotionsOfNoiselessPairs)
{
    const MotionCase cases[] = {
        {"identity", {0, 0, 0}, 0.0},
        {"translation", {2.5, -1.25, 0}, 0.0},
        {"small turn", {0.3, 0.1, 3 * kDegree}, 3 * kDegree},
        {"turn and shift", {-7, 4, -40 * kDegree}, -40 * kDegree},
        {"170 degrees", {1, 2, 170 * kDegree}, 170 * kDegree},
        // Angles are not wrapped: the turn comes back on the far branch.
        {"-170 degrees", {1, 2, -170 * kDegree}, 190 * kDegree},
    };
    const FullPoseSolver solver;
    // Discards warnings left by earlier tests, which would otherwise fail the emptiness check at
    // the end.
    takeWarnings();
    for (const auto& c : cases) {
        // The hint is far from every case, so a solver leaning on it would miss the expected
        // angle.
        const pose2 solved = solver.solve(kSquare, moved(kSquare, c.motion), pose2{9, 9, 9});
        EXPECT_NEAR(solved.phi, c.expectedPhi, 1e-12) << c.name;
        // The translation always matches the returned angle.
        const PointList back = moved(kSquare, solved);
        // Comparing moved points instead of pose fields tests angle and shift together, and is
        // indifferent to a full turn in phi.
        const PointList expected = moved(kSquare, c.motion);
        for (std::size_t i = 0; i < back.size(); ++i) {
            EXPECT_NEAR(back[i].x, expected[i].x, 1e-9) << c.name;
            EXPECT_NEAR(back[i].y, expected[i].y, 1e-9) << c.name;
        }
    }
    EXPECT_TRUE(takeWarnings().empty());
}

TEST(FullPoseSolver, QuarterTurnOfIntegerPointsIsSolved)
{
    // The dot-product sum is exactly 0 here; the quarter turn is still the
    // only least-squares answer, so the hint's angle must not be taken.
    const PointList first{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    // Around their centre the corners are (±1, ±1) with squared length 2, so the cross-product sum
    // is 8 in magnitude while the dot-product sum vanishes. Its sign alone tells +90 from -90
    // degrees.
    takeWarnings();
    for (const double turn : {90 * kDegree, -90 * kDegree}) {
        const pose2 solved = FullPoseSolver().solve(first, moved(first, {0, 0, turn}), pose2{0, 0, 0.5});
        EXPECT_NEAR(solved.phi, turn, 1e-12);
        EXPECT_NEAR(solved.x, 0.0, 1e-12);
        EXPECT_NEAR(solved.y, 0.0, 1e-12);
    }
    EXPECT_TRUE(takeWarnings().empty());
}

TEST(FullPoseSolver, DegenerateListsFallBackOnTheHint)
{
    const FullPoseSolver solver;
    const pose2 hint{1, 2, 0.3};
    takeWarnings();
    // A single pair cannot fix an angle, so the whole hint comes back, translation included, and
    // nothing is logged.
    const pose2 fromOne = solver.solve({{5, 5}}, {{1, 1}}, hint);
    EXPECT_EQ(fromOne, hint);
    EXPECT_EQ(solver.solve({}, {}, hint), hint);
    EXPECT_TRUE(takeWarnings().empty());

    // All points on one spot: the angle is the hint's, the translation still
    // brings the spot onto its partner.
    const pose2 same = solver.solve({{3, 4}, {3, 4}, {3, 4}}, {{1, 1}, {1, 1}, {1, 1}}, hint);
    EXPECT_DOUBLE_EQ(same.phi, 0.3);
    // The shift is the first spot minus the turned second spot: x = 3 - cos(0.3) + sin(0.3), about
    // 2.340, and not the hint's 1.
    EXPECT_NEAR(same.x + std::cos(0.3) * 1 - std::sin(0.3) * 1, 3.0, 1e-12);
    EXPECT_NEAR(same.y + std::sin(0.3) * 1 + std::cos(0.3) * 1, 4.0, 1e-12);
    EXPECT_EQ(takeWarnings(), std::vector<std::string>{"FullPoseSolver: This case should never happen."});

    // Lists of different length throw here, whereas the covariance solvers below return false for
    // them.
    EXPECT_THROW(solver.solve(kSquare, {{0, 0}}, hint), std::runtime_error);
}

TEST(FullPoseSolver, CollinearPointsStillFixTheMotion)
{
    // Measured from the centroid (2, 2) the squared lengths add up to 8 + 2 + 0 + 18 = 28, so the
    // direction of the line is enough to determine the angle.
    const PointList line{{0, 0}, {1, 1}, {2, 2}, {5, 5}};
    const pose2 motion{0.5, -2, 25 * kDegree};
    const pose2 solved = FullPoseSolver().solve(line, moved(line, motion), pose2{});
    EXPECT_NEAR(solved.phi, motion.phi, 1e-12);
    EXPECT_NEAR(solved.x, motion.x, 1e-12);
    EXPECT_NEAR(solved.y, motion.y, 1e-12);
}

// Fills the six stored elements in the order of the lower triangle, row by row, which puts the
// variances at 0, 2 and 5.
CovMatrix3 packed(double xx, double yx, double yy, double phix, double phiy, double phiphi)
{
    CovMatrix3 c;
    const double values[] = {xx, yx, yy, phix, phiy, phiphi};
    for (std::size_t k = 0; k < 6; ++k)
        c.element(k) = values[k];
    return c;
}

TEST(CovPoseSolvers, RefuseFewerThanTwoPointsAndLeaveOutputsAlone)
{
    const ConstantCovPoseSolver constant(packed(1, 0, 1, 0, 0, 1));
    const VariableCovPoseSolver variable(packed(1, 0, 1, 0, 0, 1), 0.05);
    const CovPoseSolverAbstract* solvers[] = {&constant, &variable};
    for (const auto* solver : solvers) {
        pose2 pose{7, 8, 9};
        // Distinct values in pose and covariance make any partial write before a refusal show up.
        CovMatrix3 covariance = packed(6, 5, 4, 3, 2, 1);
        EXPECT_FALSE(solver->solve({{1, 1}}, {{2, 2}}, pose, covariance));
        EXPECT_FALSE(solver->solve({}, {}, pose, covariance));
        EXPECT_FALSE(solver->solve(kSquare, {{1, 1}, {2, 2}}, pose, covariance));
        EXPECT_EQ(pose, (pose2{7, 8, 9}));
        EXPECT_EQ(covariance, packed(6, 5, 4, 3, 2, 1));
    }
}

TEST(CovPoseSolvers, ConstantSolverAttachesItsCovariance)
{
    const CovMatrix3 given = packed(1.21e-4, 0, 1.21e-4, 0, 0, 1.9495514866349354e-06);
    const pose2 motion{1, -1, 10 * kDegree};
    pose2 pose;
    CovMatrix3 covariance;
    ASSERT_TRUE(ConstantCovPoseSolver(given).solve(kSquare, moved(kSquare, motion), pose, covariance));
    EXPECT_NEAR(pose.phi, motion.phi, 1e-12);
    EXPECT_NEAR(pose.x, motion.x, 1e-12);
    EXPECT_EQ(covariance, given);
}

TEST(CovPoseSolvers, AngularVarianceShrinksAsPointsSpreadWider)
{
    const double scale = 0.05;
    // The given angular variance of 1 is there to be replaced; the other elements must come
    // through unchanged.
    const VariableCovPoseSolver solver(packed(2, 0.5, 3, 0.1, 0.2, 1), scale);
    double previous = INFINITY;
    for (const double extent : {1.0, 2.0, 4.0, 8.0}) {
        // x spans extent and y only half of it; the expected value uses the x span. For extent 1
        // it is (0.5 * atan(0.1))^2, about 0.002483, and for extent 2 about 0.000624, a ratio of
        // 3.98.
        const PointList second{{0, 0}, {extent, 0.25 * extent}, {0.5 * extent, 0.5 * extent}};
        pose2 pose;
        CovMatrix3 covariance;
        ASSERT_TRUE(solver.solve(second, second, pose, covariance));
        const double expected = std::pow(0.5 * std::atan(2 * scale / extent), 2);
        EXPECT_NEAR(covariance.element(5), expected, 1e-15) << extent;
        EXPECT_LT(covariance.element(5), previous);
        // The first round has no finite predecessor, so there is no ratio to check yet.
        if (std::isfinite(previous)) {
            EXPECT_NEAR(previous / covariance.element(5), 4.0, 0.05) << "doubling a wide spread quarters it";
        }
        previous = covariance.element(5);
        // The rest comes from the given covariance.
        EXPECT_EQ(covariance.element(0), 2);
        EXPECT_EQ(covariance.element(1), 0.5);
        EXPECT_EQ(covariance.element(4), 0.2);
    }
}

TEST(CovPoseSolvers, CoincidentSecondPointsGiveTheLargestAngularVariance)
{
    const VariableCovPoseSolver solver(CovMatrix3{}, 0.05);
    // With zero spread the arctangent reaches its limit of pi / 2, and half of that squared is
    // about 0.617, a finite bound instead of a division failure.
    EXPECT_NEAR(solver.angularVariance({{2, 2}, {2, 2}}), std::pow(M_PI / 4, 2), 1e-15);
}

} // namespace
