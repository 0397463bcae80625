/*
 * Builds a complete quality track that a test can step through on its own thread. Requests go from
 * the front end through one queue to the back end, and results return through another; loop
 * closing is replaced by a script, and drawing by a recorder. A test inserts frames, calls
 * settle() to run the passes, then inspects the results, the recorded attempts and the blender's
 * commands. The structs rely on declaration order, since later members are built from earlier
 * ones.
 */
#pragma once

#include "RecordingBlender.h"
#include "SyntheticScan.h"

#include "tracking/match/BriefAssociatorQuality.h"
#include "tracking/match/VariableCovPoseSolver.h"
#include "tracking/qualitytrack/EdgeSearchSteps.h"
#include "tracking/qualitytrack/NodeSelector.h"
#include "tracking/qualitytrack/OverlapEstimator.h"
#include "tracking/qualitytrack/PoseGraph.h"
#include "tracking/qualitytrack/QTBackEnd.h"
#include "tracking/qualitytrack/QTFrontEnd.h"
#include "tracking/qualitytrack/QTMatchingStrategy.h"

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace qualitytrack_test {

using namespace Core::Registration::QualityTrack;

// Records the attempts the back end makes and hands out scripted closures.
class ScriptedLoopClosing : public LoopClosingChannel {
public:
    // One requested match, reduced to the two image ids and the guessed pose; the images
    // themselves are not kept.
    struct Attempt {
        int firstId;
        int secondId;
        CovPose guess;
    };
    std::vector<Attempt> attempts;
    std::vector<std::pair<int, int>> cancels;
    // Filled by the test and handed out from the front, one closure per call.
    std::deque<Closure> closures;

    double minimumOverlap() const override { return 0.15; }
    void requestMatch(const GraphOptimization::GraphImage& first, const GraphOptimization::GraphImage& second,
        const CovPose& guess) override
    {
        // Only records the request. No closure follows from it unless the test queues one itself.
        attempts.push_back({first.getId(), second.getId(), guess});
    }
    void cancel(int firstId, int lastId) override { cancels.emplace_back(firstId, lastId); }
    std::optional<Closure> takeClosure() override
    {
        if (closures.empty())
            return std::nullopt;
        // Copied before the pop, which destroys the element that front() refers to.
        Closure c = closures.front();
        closures.pop_front();
        return c;
    }
    void clearClosures() override { closures.clear(); }
};

// The components the engine core builds for the quality track, with their
// default settings, over frames of the synthetic page.
struct QualityTrackParts {
    std::shared_ptr<RecordingBlender> blender = std::make_shared<RecordingBlender>();
    // Takes the blender, so it must stay declared below it. The page size is passed as pixels
    // times pixel size, the same scale as the last argument.
    std::shared_ptr<GraphOptimization::PoseGraph> poseGraph
        = std::make_shared<GraphOptimization::PoseGraph>(blender,
            std::make_shared<Utilities::OverlapEstimator>(
                -1, synthetic::kWidth* synthetic::kPixel, synthetic::kHeight* synthetic::kPixel),
            50, false, 0, synthetic::kPixel);
    std::shared_ptr<NodeSelector> nodeSelector = std::make_shared<NodeSelector>(0.2, 0.4);
    std::shared_ptr<Core::Registration::Matching::FeatureBased::Associator::BriefAssociatorQuality> associator
        = std::make_shared<Core::Registration::Matching::FeatureBased::Associator::BriefAssociatorQuality>(
            3, 0.7, 0.01);
    std::shared_ptr<Core::Registration::Matching::FeatureBased::PoseSolver::CovPoseSolverAbstract> solver
        = std::make_shared<Core::Registration::Matching::FeatureBased::PoseSolver::VariableCovPoseSolver>(
            CovMatrix3::diagonal(1e-4, 1e-4, 1e-4), synthetic::kPixel);

    // 0.45 of a pixel, expressed in the unit of kPixel.
    static constexpr double kFeatureSigma = 0.45 * synthetic::kPixel;
    static constexpr double kMinDistImagesExcluded = 0.015;
    static constexpr int kSupporterUncertainty = 4;
    static constexpr int kLastImagesExcluded = 10;
    static constexpr int kAssociationsMin = 5;
    static constexpr int kAssociationsMinHotspot = 7;
    static constexpr int kEdgeCreationDisabled = 5;
    static constexpr int kLkmFallbackDelay = 5;
};

// Front end and back end over their queues, with the back end driven pass by
// pass on the test's thread.
struct SteppedQualityTrack : QualityTrackParts {
    // The queues, mutex and condition are shared by both ends through plain pointers, so they must
    // be declared before the front end and the back end and outlive them.
    RequestQueue requests;
    ResultQueue results;
    std::mutex finalizeMutex;
    std::condition_variable finalizeCondition;
    std::shared_ptr<ScriptedLoopClosing> loopClosing = std::make_shared<ScriptedLoopClosing>();
    QTFrontEnd frontEnd{&requests, &results, &finalizeMutex, &finalizeCondition};
    // Must stay the last member: its initializer calls makeBackEnd(), which reads the queues,
    // loopClosing and the inherited parts, and these have to be constructed by then.
    std::unique_ptr<QTBackEnd> backEnd = makeBackEnd();

    // Every back end made here works on the same queues, pose graph and other parts, so one that
    // replaces an earlier one, for example to turn on the tag filter, finds the pose graph as it
    // was left.
    std::unique_ptr<QTBackEnd> makeBackEnd(bool useTagFilter = false, int tagFilter = 0)
    {
        // The integer settings are passed by position next to each other, so two swapped ones
        // would still compile.
        return std::make_unique<QTBackEnd>(&requests, &results, &finalizeMutex, &finalizeCondition,
            loopClosing, kFeatureSigma, kMinDistImagesExcluded, nodeSelector, associator, solver, poseGraph,
            kSupporterUncertainty, kLastImagesExcluded, kAssociationsMin, kAssociationsMinHotspot,
            kEdgeCreationDisabled, kLkmFallbackDelay, useTagFilter, tagFilter);
    }

    // Everything queued so far, and two passes more: publication asked for
    // by a pass happens at the end of the next one.
    void settle()
    {
        // The passes run on the calling thread. A blocking call such as finalize() therefore has
        // to come from another thread, or nothing would answer it.
        while (!requests.empty())
            backEnd->runPass();
        backEnd->runPass();
        backEnd->runPass();
    }

    // Empties the result queue that the front end reads too, so results taken here no longer reach
    // its counters.
    std::vector<QualityTrackResult> takeResults()
    {
        std::vector<QualityTrackResult> out;
        // The first dereference opens the optional, the second the shared pointer; the result is
        // copied out.
        while (auto r = results.tryPopFront())
            out.push_back(**r);
        return out;
    }

    // Searches from the newest command backwards and returns null if no poses were sent yet. The
    // pointer refers into the blender's own list, so use it before running further passes.
    const rendering::Command* lastPoseBatch() const
    {
        for (auto it = blender->commands.rbegin(); it != blender->commands.rend(); ++it)
            if (it->kind == rendering::Command::EType_UpdatePoses)
                return &*it;
        return nullptr;
    }
};

} // namespace qualitytrack_test
