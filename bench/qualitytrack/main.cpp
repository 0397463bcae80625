// Figures of the quality track's pose graph along a long synthetic sweep:
//   bench_qualitytrack [frames]   (default 6000)
// The scanner sweeps a page in rows of 100 frames, back and forth; fast
// tracking's motion carries a little noise, and every fifth frame from the
// second row on closes a loop to the frame beside it in the row before, as
// BRIEF edges would. Per frame: insertNode; sendPoseUpdates (optimisation,
// incremental with a batch step every 50 frames, plus the poses that moved
// for the blender); collectCandidates for the new frame; the new frame's
// covariances in the frames of up to five candidates before the ten newest,
// as descriptor edges ask for their search windows. Printed per block of
// 1000 frames: mean and worst time of each, and heap allocations per frame;
// the loop closures here move most of the sweep each time, so what is sent
// grows with it.
#include "AllocationCounter.h"
#include "render/blend/BlenderNull.h"
#include "tracking/qualitytrack/OverlapEstimator.h"
#include "tracking/qualitytrack/PoseGraph.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <list>
#include <random>
#include <sstream>
#include <vector>

namespace {

using Core::Registration::QualityTrack::GraphOptimization::GraphImage;
using Core::Registration::QualityTrack::GraphOptimization::OverlapCandidate;
using Core::Registration::QualityTrack::GraphOptimization::PoseGraph;
using Utilities::Types::Basic::CovMatrix3;
using Utilities::Types::Basic::CovPose;
using Utilities::Types::Basic::pose2;
using Clock = std::chrono::steady_clock;

// Takes the batches and drops them, as a blender that draws later would.
class DiscardingBlender : public rendering::BlenderNull {
public:
    std::size_t poses = 0;
    boost::shared_ptr<rendering::Command::PoseUpdates> last;
    void addCommand(const rendering::Command& command) override
    {
        if (command.poseUpdates)
            poses += command.poseUpdates->size();
        last = command.poseUpdates;
    }
};

constexpr int kRowLength = 100;
constexpr double kStep = 0.002; // scan units between frames along a row
constexpr double kRowSpacing = 0.006;
constexpr double kFrameWidth = 0.012;
constexpr double kFrameHeight = 0.009;

pose2 truePose(int frame)
{
    const int row = frame / kRowLength;
    const int along = frame % kRowLength;
    const double x = (row % 2 == 0 ? along : kRowLength - 1 - along) * kStep;
    return {x, row * kRowSpacing, 0.02 * std::sin(frame * 0.05)};
}

pose2 relative(const pose2& a, const pose2& b)
{
    const double c = std::cos(a.phi);
    const double s = std::sin(a.phi);
    return {c * (b.x - a.x) + s * (b.y - a.y), -s * (b.x - a.x) + c * (b.y - a.y), b.phi - a.phi};
}

// The frame of the previous row beside this one.
int besideInRowBefore(int frame)
{
    const int row = frame / kRowLength;
    const int along = frame % kRowLength;
    return (row - 1) * kRowLength + (kRowLength - 1 - along);
}

struct Series {
    double sum = 0.0;
    double worst = 0.0;
    void add(double ms)
    {
        sum += ms;
        worst = std::max(worst, ms);
    }
};

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::max(2, std::atoi(argv[1])) : 6000;
    auto blender = std::make_shared<DiscardingBlender>();
    PoseGraph graph(blender, std::make_shared<Utilities::OverlapEstimator>(-1, kFrameWidth, kFrameHeight), 50,
        false, 0, 1e-5);

    // The graph reports its batch steps on standard output; keep the figures readable.
    std::ostringstream quiet;
    std::streambuf* const console = std::cout.rdbuf(quiet.rdbuf());

    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, 1.0);
    const CovMatrix3 odometry = CovMatrix3::diagonal(1e-10, 1e-10, 1e-6);
    const CovMatrix3 loop = CovMatrix3::diagonal(1e-11, 1e-11, 1e-7);
    auto features = std::make_shared<GraphImage::FeatureList>(300);
    auto image = [&](int id) {
        const double ox = 0.0005 * (id % 7);
        return GraphImage(id, {}, {}, id * 33, 0, ox, -ox, features);
    };

    std::printf(
        "frames       insert ms (mean/worst)   optimise+send ms (mean/worst)   candidates ms (mean/worst)"
        "   covariances ms (mean/worst)   allocations/frame\n");
    graph.initialize(image(0));
    graph.sendPoseUpdates();
    std::list<OverlapCandidate> candidates;
    std::list<OverlapCandidate> older;
    PoseGraph::CovarianceList covariances;
    Series insert, update, collect, covariance;
    std::uint64_t allocationCount = 0;
    int blockStart = 1;
    for (int frame = 1; frame < frames; ++frame) {
        pose2 measured = relative(truePose(frame - 1), truePose(frame));
        measured.x += 1e-5 * noise(random);
        measured.y += 1e-5 * noise(random);
        measured.phi += 1e-3 * noise(random);
        const GraphImage next = image(frame);

        allocations::start();
        Clock::time_point start = Clock::now();
        graph.insertNode(next, CovPose(measured, odometry), 1, 0);
        if (frame >= kRowLength && frame % 5 == 0) {
            const int other = besideInRowBefore(frame);
            graph.insertEdge(static_cast<unsigned>(other), static_cast<unsigned>(frame),
                CovPose(relative(truePose(other), truePose(frame)), loop), Eigen::Vector2d(0.003, 0.002));
        }
        insert.add(msSince(start));
        start = Clock::now();
        graph.sendPoseUpdates();
        update.add(msSince(start));
        start = Clock::now();
        graph.collectCandidates(static_cast<unsigned>(frame), frame, candidates);
        collect.add(msSince(start));
        older.clear();
        for (const OverlapCandidate& candidate : candidates)
            if (candidate.image->getId() < frame - 10 && older.size() < 5)
                older.push_back(candidate);
        start = Clock::now();
        graph.relativeCovariancesOf(static_cast<unsigned>(frame), older, covariances);
        covariance.add(msSince(start));
        allocationCount += allocations::stop();

        if (frame % 1000 == 999 || frame == frames - 1) {
            const double n = frame - blockStart + 1;
            std::printf("%5d-%-5d  %8.4f / %-8.3f         %8.3f / %-8.2f              %8.4f / %-8.3f         "
                        "%8.4f / %-8.3f            %8.1f\n",
                blockStart, frame, insert.sum / n, insert.worst, update.sum / n, update.worst,
                collect.sum / n, collect.worst, covariance.sum / n, covariance.worst, allocationCount / n);
            insert = update = collect = covariance = Series();
            allocationCount = 0;
            blockStart = frame + 1;
        }
    }
    std::cout.rdbuf(console);

    // The figures mean little unless the graph follows the sweep.
    double worst = 0.0;
    for (const auto& update : *blender->last) {
        const pose2 truth = truePose(static_cast<int>(update.id));
        worst = std::max(worst, std::hypot(update.x - truth.x, update.y - truth.y));
    }
    std::printf("largest position error against the true sweep: %.6f scan units\n", worst);
    std::printf("%zu pose updates sent in all\n", blender->poses);
    return 0;
}
