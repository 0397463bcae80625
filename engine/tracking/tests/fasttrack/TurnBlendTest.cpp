#include <tracking/fasttrack/TurnBlend.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Core::Registration::FastTrack::blendTurnWithPrediction;
using Core::Registration::FastTrack::SensorTurnSpread;
using Utilities::Types::Basic::CovMatrix3;
using Utilities::Types::Basic::CovPose;
using Utilities::Types::Basic::pose2;

CovPose motion(double x, double y, double phi, double phiVariance)
{
    return CovPose(pose2{x, y, phi}, CovMatrix3::diagonal(1e-8, 1e-8, phiVariance));
}

// Where the pose puts a point of the second frame, in the first.
void place(const pose2& p, double u, double v, double& x, double& y)
{
    x = std::cos(p.phi) * u - std::sin(p.phi) * v + p.x;
    y = std::sin(p.phi) * u + std::cos(p.phi) * v + p.y;
}

// A measurement whose features sit at one end of the frame turns the frame
// wrongly about them; a precise sensor turn brings the far end back to
// where the true motion puts it, and the features stay where they were seen.
TEST(TurnBlend, ASharpSensorTurnMendsATurnMeasuredFromClusteredFeatures)
{
    const pose2 truth{0.0021, -0.0004, 0.003};
    const double pivotX = 0.001, pivotY = 0.0005; // the features' centre
    // The true motion turned by 0.02 rad more about the pivot.
    const double error = 0.02;
    double px, py;
    place(truth, pivotX, pivotY, px, py);
    pose2 wrong{0, 0, truth.phi + error};
    wrong.x = px - (std::cos(wrong.phi) * pivotX - std::sin(wrong.phi) * pivotY);
    wrong.y = py - (std::sin(wrong.phi) * pivotX + std::cos(wrong.phi) * pivotY);

    const CovPose blended = blendTurnWithPrediction(
        motion(wrong.x, wrong.y, wrong.phi, 4e-4), motion(0.0025, 0.0, truth.phi, 1e-8), pivotX, pivotY);

    EXPECT_NEAR(blended.pose.phi, truth.phi, 1e-5);
    double fx, fy, tx, ty;
    place(blended.pose, 0.02, 0.01, fx, fy); // a far corner of the frame
    place(truth, 0.02, 0.01, tx, ty);
    EXPECT_NEAR(fx, tx, 1e-6);
    EXPECT_NEAR(fy, ty, 1e-6);
    place(blended.pose, pivotX, pivotY, fx, fy);
    EXPECT_NEAR(fx, px, 1e-12);
    EXPECT_NEAR(fy, py, 1e-12);
    // The covariance stays the measurement's.
    EXPECT_EQ(blended.covariance, CovMatrix3::diagonal(1e-8, 1e-8, 4e-4));
}

TEST(TurnBlend, WeighsTheTurnsByTheirVariances)
{
    struct Case {
        const char* name;
        double measuredPhi, measuredVariance, predictedPhi, predictedVariance, blendedPhi;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"a less certain measurement goes most of the way", 0.01, 3e-4, 0.03, 1e-4, 0.025},
        {"a measurement as certain as the prediction is kept", 0.01, 1e-4, 0.03, 1e-4, 0.01},
        {"a precise measurement keeps its turn", 0.01, 1e-10, 0.03, 1e-2, 0.01},
        {"the sensors' error stays out of a well measured turn", 0.01, 1e-4, 0.03, 2e-4, 0.01},
        {"across the half turn", M_PI - 0.01, 3e-4, -M_PI + 0.01, 1e-4, M_PI + 0.005},
        {"a prediction without variance is not used", 0.01, 1e-4, 0.03, 0.0, 0.01},
        {"a prediction with a broken variance is not used", 0.01, 1e-4, 0.03, nan, 0.01},
        {"a broken predicted turn is not used", 0.01, 1e-4, nan, 1e-4, 0.01},
        {"a measurement without variance is kept", 0.01, 0.0, 0.03, 1e-4, 0.01},
    };
    for (const Case& c : cases) {
        const CovPose measured = motion(0.001, 0.002, c.measuredPhi, c.measuredVariance);
        const CovPose blended = blendTurnWithPrediction(
            measured, motion(0.001, 0.002, c.predictedPhi, c.predictedVariance), 0.0005, 0.0005);
        EXPECT_NEAR(std::remainder(blended.pose.phi - c.blendedPhi, 2 * M_PI), 0.0, 1e-9) << c.name;
        EXPECT_TRUE(std::isfinite(blended.pose.x) && std::isfinite(blended.pose.y)) << c.name;
    }
}

// A gyroscope that agrees with the features closely is weighed by that
// agreement; a noisy one, or one not yet seen long enough, by its own
// variance; a lone stray turn is forgotten as the agreement returns.
TEST(TurnBlend, TheSensorsTurnIsWeighedByItsRecentAgreement)
{
    const double variance = 2.5e-5;
    SensorTurnSpread spread;
    for (int i = 0; i + 1 < SensorTurnSpread::kWarmUp; ++i)
        spread.add(i % 2 ? 4e-4 : -4e-4, variance);
    EXPECT_EQ(spread.variance(variance), variance) << "not seen long enough";
    spread.add(4e-4, variance);
    EXPECT_NEAR(spread.variance(variance), 1.6e-7, 1e-12);
    // A sample over two frames: twice the variance, the same share of it.
    EXPECT_NEAR(spread.variance(2.0 * variance), 3.2e-7, 1e-12);
    // Across the half turn the disagreement is the short way round.
    spread.add(2.0 * M_PI + 4e-4, variance);
    EXPECT_NEAR(spread.variance(variance), 1.6e-7, 1e-12);

    spread.add(0.05, variance);
    EXPECT_EQ(spread.variance(variance), variance) << "a stray turn";
    for (int i = 0; i < 400; ++i)
        spread.add(i % 2 ? 4e-4 : -4e-4, variance);
    EXPECT_NEAR(spread.variance(variance), 1.6e-7, 1e-9);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    spread.add(nan, variance);
    spread.add(0.05, nan);
    spread.add(0.05, 0.0);
    EXPECT_NEAR(spread.variance(variance), 1.6e-7, 1e-9) << "broken values are not counted";
    EXPECT_TRUE(std::isnan(spread.variance(nan))) << "a broken variance stays broken";

    // An ordinary gyroscope, noisy or in a calm stretch, keeps its variance.
    for (const double deviation : {0.007, 0.0025}) {
        SensorTurnSpread ordinary;
        for (int i = 0; i < 100; ++i)
            ordinary.add(i % 2 ? deviation : -deviation, variance);
        EXPECT_EQ(ordinary.variance(variance), variance) << deviation;
    }

    spread.reset();
    EXPECT_EQ(spread.variance(variance), variance) << "a new scan starts over";
}

// Through the spread: with the product's variance a less certain measured
// turn is blended and keeps its covariance; once the gyroscope has agreed
// closely with well measured turns, it is weighed by that agreement and the
// blended turn is as certain as both together.
TEST(TurnBlend, AGyroscopeThatProvedCloseLendsTheTurnItsCertainty)
{
    const double sensorVariance = 2.5e-5;
    const double measuredVariance = 3e-6;
    SensorTurnSpread spread;
    const CovPose first = spread.blend(
        motion(0.001, 0.002, 0.0104, measuredVariance), motion(0.001, 0.002, 0.01, sensorVariance), 0.0, 0.0);
    EXPECT_EQ(first.pose.phi, 0.0104) << "the product's variance is above the measurement's";
    EXPECT_EQ(first.covariance.element(5), measuredVariance);
    for (int i = 0; i < SensorTurnSpread::kWarmUp; ++i)
        spread.blend(motion(0.001, 0.002, 0.01 + (i % 2 ? 4e-4 : -4e-4), measuredVariance),
            motion(0.001, 0.002, 0.01, sensorVariance), 0.0, 0.0);
    const double proven = 1.6e-7;
    const CovPose blended = spread.blend(
        motion(0.001, 0.002, 0.0104, measuredVariance), motion(0.001, 0.002, 0.01, sensorVariance), 0.0, 0.0);
    const double weight = measuredVariance / (measuredVariance + proven);
    EXPECT_NEAR(blended.pose.phi, 0.0104 - weight * 4e-4, 1e-9);
    EXPECT_NEAR(
        blended.covariance.element(5), measuredVariance * proven / (measuredVariance + proven), 1e-12);
    EXPECT_EQ(blended.covariance.element(0), 1e-8);
}

} // namespace
