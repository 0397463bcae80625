// Figures of the quality track's back end on textured frames:
//   bench_qualitytrack_backend [laps] [directory]   (default 5 laps)
// The scanner circles over a textured page, 40 frames a lap; fast tracking's
// motion carries a steady bias. Each frame goes through the front end and one
// pass of the back end on this thread (node insertion, at most one
// descriptor-edge search, publication). Printed per lap: mean and worst time
// of a pass, descriptor edges made and heap allocations per frame; then the
// time of one edge search on the newest frame. With a directory, the graph
// (optimised) is written there and every edge made is listed, all digits: two
// builds that must register alike give the same files and lines.
#include "AllocationCounter.h"
#include "TexturedPage.h"
#include "render/blend/BlenderNull.h"
#include "tracking/match/BriefAssociatorQuality.h"
#include "tracking/match/VariableCovPoseSolver.h"
#include "tracking/qualitytrack/NodeSelector.h"
#include "tracking/qualitytrack/OverlapEstimator.h"
#include "tracking/qualitytrack/PoseGraph.h"
#include "tracking/qualitytrack/QTBackEnd.h"
#include "tracking/qualitytrack/QTFrontEnd.h"

#include <imgproc/frames/FeatureImage.h>

#include <QString>
#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace Core::Registration::QualityTrack;
using Core::CoreTypes::FeatureImage;
using Core::CoreTypes::PointFeature;
using Utilities::Types::Basic::CovMatrix3;
using Utilities::Types::Basic::CovPose;
using Utilities::Types::Basic::pose2;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 200;
constexpr int kHeight = 160;
constexpr double kPixel = 0.05;
constexpr int kFramesPerLap = 40;
constexpr double kRadius = 50.0;

// Takes the quality track's batches and drops them.
using DiscardingBlender = rendering::BlenderNull;

// Frame i of the circle: its view of the page, grid features clear of the
// border, and the biased motion since frame i - 1.
std::shared_ptr<FeatureImage> frame(const cv::Mat& texture, int index)
{
    auto placement = [](int i) {
        const double t = 2.0 * M_PI * i / kFramesPerLap;
        return cv::Point2d(100 + kRadius * std::cos(t) - kRadius, 100 + kRadius * std::sin(t));
    };
    const cv::Point2d at = placement(index);
    const cv::Point2d before = placement(index - 1);

    IplImage* gray = cvCreateImage(cvSize(kWidth, kHeight), IPL_DEPTH_8U, 1);
    cv::Mat target = cv::cvarrToMat(gray);
    texture(cv::Rect(int(std::lround(at.x)), int(std::lround(at.y)), kWidth, kHeight)).copyTo(target);
    const Utilities::Types::Basic::ImageWithTransform image(
        gray, Utilities::Types::Basic::affine2{kPixel, 0, 0, kPixel, 0, 0}, 0);

    auto features = std::make_shared<std::vector<PointFeature>>();
    const int ox = int(std::lround(at.x));
    const int oy = int(std::lround(at.y));
    for (int y = 0; y < 400; y += 9)
        for (int x = 0; x < 400; x += 9) {
            const int u = x - ox;
            const int v = y - oy;
            if (u < 24 || v < 24 || u >= kWidth - 24 || v >= kHeight - 24)
                continue;
            PointFeature f;
            f.px = u;
            f.py = v;
            f.x = kPixel * u;
            f.y = kPixel * v;
            f.score = 40;
            features->push_back(f);
        }
    const pose2 motion{kPixel * (std::lround(at.x) - std::lround(before.x)) + 0.006,
        kPixel * (std::lround(at.y) - std::lround(before.y)), 0.002};
    return std::make_shared<FeatureImage>(image,
        CovPose(index == 0 ? pose2{} : motion, CovMatrix3::diagonal(4e-4, 4e-4, 2.5e-5)), 1, index + 1, 0, 0,
        0, features, image);
}

} // namespace

int main(int argc, char** argv)
{
    const int laps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const cv::Mat texture = benchsupport::texturedPage(400, 400, 3, 1.6);

    auto blender = std::make_shared<DiscardingBlender>();
    auto graph = std::make_shared<GraphOptimization::PoseGraph>(blender,
        std::make_shared<Utilities::OverlapEstimator>(-1, kWidth * kPixel, kHeight * kPixel), 50, false, 0,
        kPixel);
    RequestQueue requests;
    ResultQueue results;
    std::mutex finalizeMutex;
    std::condition_variable finalizeCondition;
    QTFrontEnd frontEnd(&requests, &results, &finalizeMutex, &finalizeCondition);
    QTBackEnd backEnd(&requests, &results, &finalizeMutex, &finalizeCondition, nullptr, 0.45 * kPixel, 0.015,
        std::make_shared<NodeSelector>(0.2, 0.4),
        std::make_shared<Core::Registration::Matching::FeatureBased::Associator::BriefAssociatorQuality>(
            3, 0.7, 0.01),
        std::make_shared<Core::Registration::Matching::FeatureBased::PoseSolver::VariableCovPoseSolver>(
            CovMatrix3::diagonal(1e-4, 1e-4, 1e-4), kPixel),
        graph, 4, 10, 5, 7, 5, 424242, false, 0);

    std::printf("lap  frames  mean pass ms  worst pass ms  edges  allocations/frame\n");
    int index = 0;
    for (int lap = 0; lap < laps; ++lap) {
        double total = 0.0;
        double worst = 0.0;
        const std::size_t edgesBefore = backEnd.edgeLog().size();
        std::uint64_t allocated = 0;
        for (int i = 0; i < kFramesPerLap; ++i, ++index) {
            auto image = frame(texture, index);
            allocations::start();
            const auto begin = Clock::now();
            frontEnd.insert(*image, false);
            backEnd.runPass();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
            allocated += allocations::stop();
            total += ms;
            worst = std::max(worst, ms);
        }
        std::printf("%3d  %6d  %12.3f  %13.3f  %5zu  %17.1f\n", lap + 1, index, total / kFramesPerLap, worst,
            backEnd.edgeLog().size() - edgesBefore, double(allocated) / kFramesPerLap);
    }

    const auto newest = graph->getImage(graph->lastNodeId());
    const auto begin = Clock::now();
    const int edges = backEnd.createBriefEdges(newest);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    std::printf("edge search on frame %d: %.3f ms, %d edges\n", newest ? newest->getId() : -1, ms, edges);
    if (argc > 2) {
        for (const auto& edge : backEnd.edgeLog())
            std::printf("edge %d -> %d: %.17g %.17g %.17g, variances %.17g %.17g %.17g\n", edge.from, edge.to,
                edge.relativePose.pose.x, edge.relativePose.pose.y, edge.relativePose.pose.phi,
                edge.relativePose.covariance.element(0), edge.relativePose.covariance.element(2),
                edge.relativePose.covariance.element(5));
        graph->optimizeNow();
        graph->dumpGraph(QString::fromLocal8Bit(argv[2]));
    }
    return 0;
}
