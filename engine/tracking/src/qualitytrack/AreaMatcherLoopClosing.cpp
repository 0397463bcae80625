/*
 * Hands loop closing matches to a matching thread and brings its results back as closures.
 * Requests and cancellations go into one queue, the thread's results come out of another, and both
 * queues belong to this object. Callers push a request, then poll for closures, which carry the
 * two image ids to tell which pair they answer.
 */
#include "tracking/qualitytrack/AreaMatcherLoopClosing.h"

#include "tracking/match/LucasKanadeMatcherAbstract.h"

#include <stdexcept>

namespace Core::Registration::QualityTrack {

AreaMatcherLoopClosing::AreaMatcherLoopClosing(
    std::shared_ptr<Matching::AreaBased::LucasKanadeMatcherAbstract> matcher, int window)
    : m_minimumOverlap(matcher ? matcher->minimumOverlap() : 0.0)
{
    // The initializer list has already run by now, which is why it tests the matcher for null
    // itself.
    if (!matcher)
        throw std::invalid_argument("AreaMatcherLoopClosing needs a matcher");
    // The thread keeps its own owner of the matcher.
    m_thread = std::make_unique<LkmMatchingThread>(std::move(matcher), m_requests, m_results, window);
}

AreaMatcherLoopClosing::~AreaMatcherLoopClosing()
{
    // The thread works on this object's queues, so it has to stop before they are destroyed. A
    // constructor that threw never gets here, so m_thread is set.
    m_thread->stop();
}

LkmRequest AreaMatcherLoopClosing::matchRequest(const GraphOptimization::GraphImage& first,
    const GraphOptimization::GraphImage& second, const Utilities::Types::Basic::CovPose& guess)
{
    LkmRequest request;
    request.type = ELkmRequestType_Match;
    request.firstImage = first.getGrayImage().image();
    request.secondImage = second.getGrayImage().image();
    request.firstId = first.getId();
    request.secondId = second.getId();
    request.guess = guess;
    request.secondTransform = second.getTransform();
    request.firstFeatures = first.getFeatures();
    request.secondFeatures = second.getFeatures();
    return request;
}

void AreaMatcherLoopClosing::requestMatch(const GraphOptimization::GraphImage& first,
    const GraphOptimization::GraphImage& second, const Utilities::Types::Basic::CovPose& guess)
{
    m_requests.push(matchRequest(first, second, guess));
}

void AreaMatcherLoopClosing::cancel(int firstId, int lastId)
{
    m_requests.push(LkmRequest::cancel(firstId, lastId));
}

std::optional<LoopClosingChannel::Closure> AreaMatcherLoopClosing::takeClosure()
{
    const auto result = m_results.tryPopFront();
    // No result waiting is the normal case while the thread is still matching, not a failure.
    if (!result)
        return std::nullopt;
    return closureOf(*result);
}

LoopClosingChannel::Closure AreaMatcherLoopClosing::closureOf(const LkmResult& result)
{
    Closure closure;
    closure.firstId = result.firstId;
    closure.secondId = result.secondId;
    closure.relativePose = result.relativePose;
    closure.centre[0] = result.centre[0];
    closure.centre[1] = result.centre[1];
    return closure;
}

void AreaMatcherLoopClosing::clearClosures()
{
    m_results.clear();
}

} // namespace Core::Registration::QualityTrack
