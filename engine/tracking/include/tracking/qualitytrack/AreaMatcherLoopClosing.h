#pragma once

#include "tracking/qualitytrack/LkmMatchingThread.h"
#include "tracking/qualitytrack/LoopClosingChannel.h"

#include <memory>

namespace Core::Registration::Matching::AreaBased {
class LucasKanadeMatcherAbstract;
}

namespace Core::Registration::QualityTrack {

// Loop closing by the Lucas-Kanade area matcher on its own thread: attempts
// and cancels go out on one queue, matches come back on another. The thread
// runs from construction to destruction, across scans; the destructor stops
// it cooperatively and joins it.
class AreaMatcherLoopClosing : public LoopClosingChannel {
public:
    // window: the half-width of the id range whose pending attempts a match
    // makes redundant.
    AreaMatcherLoopClosing(
        std::shared_ptr<Matching::AreaBased::LucasKanadeMatcherAbstract> matcher, int window);
    ~AreaMatcherLoopClosing() override;

    double minimumOverlap() const override { return m_minimumOverlap; }
    void requestMatch(const GraphOptimization::GraphImage& first, const GraphOptimization::GraphImage& second,
        const Utilities::Types::Basic::CovPose& guess) override;
    void cancel(int firstId, int lastId) override;
    std::optional<Closure> takeClosure() override;
    void clearClosures() override;

    // The matching thread's request for one attempt; the pixels and features
    // are shared with the graph images.
    static LkmRequest matchRequest(const GraphOptimization::GraphImage& first,
        const GraphOptimization::GraphImage& second, const Utilities::Types::Basic::CovPose& guess);
    // The back end's record of a match the matching thread made.
    static Closure closureOf(const LkmResult& result);

private:
    LkmRequestQueue m_requests;
    LkmResultQueue m_results;
    double m_minimumOverlap;
    std::unique_ptr<LkmMatchingThread> m_thread;
};

} // namespace Core::Registration::QualityTrack
