#pragma once

#include "tracking/qualitytrack/LoopClosingChannel.h"

#include <deque>
#include <memory>

namespace Core::Registration::Matching::AreaBased {
class LucasKanadeMatcherAbstract;
}

namespace Core::Registration::QualityTrack {

// Loop closing by the Lucas-Kanade area matcher on the caller's thread: each
// attempt is made when it is asked for, so its loop is there to take before
// the back end goes on. A scan replayed twice then closes the same loops at
// the same frames, whatever the machine's load; the threaded channel closes
// them whenever its thread gets to them.
class InlineLoopClosing : public LoopClosingChannel {
public:
    explicit InlineLoopClosing(std::shared_ptr<Matching::AreaBased::LucasKanadeMatcherAbstract> matcher);

    double minimumOverlap() const override;
    void requestMatch(const GraphOptimization::GraphImage& first, const GraphOptimization::GraphImage& second,
        const Utilities::Types::Basic::CovPose& guess) override;
    // Attempts are made at once, so none is pending; the whole range still
    // restarts the matcher, as the threaded channel's does.
    void cancel(int firstId, int lastId) override;
    std::optional<Closure> takeClosure() override;
    void clearClosures() override;

private:
    std::shared_ptr<Matching::AreaBased::LucasKanadeMatcherAbstract> m_matcher;
    std::deque<Closure> m_closures;
};

} // namespace Core::Registration::QualityTrack
