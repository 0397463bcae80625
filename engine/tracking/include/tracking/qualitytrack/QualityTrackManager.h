#pragma once

#include "tracking/qualitytrack/QTBackEnd.h"
#include "tracking/qualitytrack/QTFrontEnd.h"

#include <pthread.h>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace Core::Registration::QualityTrack {

// Owns the quality track's machinery: the queues between the front end and
// the back end, both of them, the loop-closing matcher and the back end's
// thread (8 MiB of stack,
// as deep recursion in the optimiser needs). The thread lives as long as the
// manager, across scans; the destructor stops it cooperatively and joins it
// within one poll plus the step under way. Requests still queued are dropped.
class QualityTrackManager {
public:
    static constexpr std::size_t kBackEndStackSize = 0x800000;

    // Without a loopClosing channel the manager runs the Lucas-Kanade area
    // matcher on a thread of its own (stopped and joined after the back end).
    // oneRequestPerPass: see QTBackEnd::setOneRequestPerPass; finalAlignment:
    // QTBackEnd::setFinalAlignment.
    // Throws std::runtime_error when the back end's thread cannot be started.
    QualityTrackManager(std::shared_ptr<NodeSelector> nodeSelector,
        std::shared_ptr<Matching::FeatureBased::Associator::BriefAssociatorQuality> associator,
        std::shared_ptr<Matching::FeatureBased::PoseSolver::CovPoseSolverAbstract> poseSolver,
        std::shared_ptr<GraphOptimization::PoseGraph> poseGraph, int supporterUncertainty,
        double featureSigma, double minDistImagesExcluded, double matcherLambda, int nLastImagesExcluded,
        int nAssociationsMin, int nAssociationsMinHotspot, int nFramesEdgeCreationDisabled,
        int lkmFallbackDelay, bool useTagFilter, int tagFilter,
        std::shared_ptr<LoopClosingChannel> loopClosing = nullptr, bool oneRequestPerPass = false,
        FinalMatcherFactory finalAlignment = nullptr);
    ~QualityTrackManager();
    QualityTrackManager(const QualityTrackManager&) = delete;
    QualityTrackManager& operator=(const QualityTrackManager&) = delete;

    // Kept, not owned, by the engine core and its time machine.
    QualityTrackAbstract* getFrontEnd() const { return m_frontEnd.get(); }

private:
    static void* backEndEntry(void* backEnd);

    RequestQueue m_requests;
    ResultQueue m_results;
    std::mutex m_finalizeMutex;
    std::condition_variable m_finalizeCondition;
    std::shared_ptr<LoopClosingChannel> m_loopClosing;
    std::unique_ptr<QTFrontEnd> m_frontEnd;
    std::unique_ptr<QTBackEnd> m_backEnd;
    pthread_t m_backEndThread{};
};

} // namespace Core::Registration::QualityTrack
