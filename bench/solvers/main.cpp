// Runs the consensus search and the covariance fit of the inliers over 1000
// synthetic frames of 300 associations, 30 % of them outliers, as the fast
// track sees them: prints microseconds per frame, inliers
// found against the true count, and heap allocations per frame once warm.

#include "AllocationCounter.h"

#include <tracking/match/ProsacEstimator.h>
#include <tracking/match/VariableCovPoseSolver.h>

#include <foundation/util/DefaultShuffle.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

using namespace Core::Registration::Matching::FeatureBased;
using namespace Core::Registration::Matching::FeatureBased::PoseSolver;
using Core::CoreTypes::PointFeature;
using Utilities::Types::Basic::CovMatrix3;
using Utilities::Types::Basic::pose2;

constexpr int kFrames = 1000;
constexpr int kAssociations = 300;
constexpr double kOutlierShare = 0.3;
constexpr double kPixel = 0.05;

struct Frame {
    std::vector<PointFeature> first;
    std::vector<PointFeature> second;
    AssociationList associations;
    int trueInliers = 0;
};

PointFeature at(double x, double y)
{
    PointFeature f;
    f.x = x;
    f.y = y;
    f.px = int(x / kPixel);
    f.py = int(y / kPixel);
    f.score = 40;
    return f;
}

Frame makeFrame(std::mt19937& random)
{
    std::uniform_real_distribution<double> coordinate(0.0, 10.0);
    std::normal_distribution<double> noise(0.0, 0.45 * kPixel);
    std::uniform_real_distribution<float> ratio(1.0f, 4.0f);
    const pose2 motion{
        coordinate(random) * 0.05, coordinate(random) * 0.05, (coordinate(random) - 5.0) * 0.002};
    const double c = std::cos(motion.phi);
    const double s = std::sin(motion.phi);
    Frame frame;
    for (int i = 0; i < kAssociations; ++i) {
        const double x = coordinate(random);
        const double y = coordinate(random);
        double u = c * (x - motion.x) + s * (y - motion.y);
        double v = -s * (x - motion.x) + c * (y - motion.y);
        const bool outlier = i < int(kAssociations * kOutlierShare);
        if (outlier) {
            u = coordinate(random);
            v = coordinate(random);
        } else {
            u += noise(random);
            v += noise(random);
            ++frame.trueInliers;
        }
        frame.first.push_back(at(x, y));
        frame.second.push_back(at(u, v));
        frame.associations.push_back({i, i, ratio(random)});
    }
    return frame;
}

} // namespace

int main()
{
    std::mt19937 random(11);
    std::vector<Frame> frames;
    for (int i = 0; i < kFrames; ++i)
        frames.push_back(makeFrame(random));

    Utilities::seedDefaultGenerator();
    const ProsacEstimator estimator(3, 0.01);
    const double threshold = std::pow(0.45 * kPixel * 4, 2);
    const VariableCovPoseSolver solver(
        CovMatrix3::diagonal(std::pow(1.1 * kPixel, 2), std::pow(1.1 * kPixel, 2), 1.9495514866349354e-06),
        kPixel);
    AssociationList inliers;
    PointList first;
    PointList second;
    pose2 pose;
    CovMatrix3 covariance;

    // Warm the scratch buffers, then measure.
    for (int round = 0; round < 2; ++round) {
        long found = 0;
        long expected = 0;
        std::uint64_t allocations = 0;
        const auto start = std::chrono::steady_clock::now();
        allocations::start();
        for (auto& frame : frames) {
            AssociationList associations = frame.associations;
            const std::uint64_t before = allocations::count();
            found += estimator.findInliers(
                frame.first, frame.second, pose2{}, associations, inliers, threshold);
            first.clear();
            second.clear();
            for (const auto& a : inliers) {
                first.emplace_back(
                    frame.first[std::size_t(a.firstIndex)].x, frame.first[std::size_t(a.firstIndex)].y);
                second.emplace_back(
                    frame.second[std::size_t(a.secondIndex)].x, frame.second[std::size_t(a.secondIndex)].y);
            }
            solver.solve(first, second, pose, covariance);
            allocations += allocations::count() - before;
            expected += frame.trueInliers;
        }
        allocations::stop();
        const double seconds
            = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (round == 1) {
            std::printf("consensus search and fit, %d associations, %.0f %% outliers\n", kAssociations,
                kOutlierShare * 100);
            std::printf("  %.1f us per frame\n", seconds * 1e6 / kFrames);
            std::printf(
                "  inliers found %.1f %% of the true ones\n", 100.0 * double(found) / double(expected));
            std::printf("  heap allocations per frame: %.2f\n", double(allocations) / kFrames);
        }
    }
    return 0;
}
