#pragma once

#include "tracking/match/LucasKanadeMatcherAbstract.h"
#include "tracking/qualitytrack/LkmRequest.h"

#include <foundation/threading/LockedQueue.h>

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <memory>
#include <optional>

namespace Core::Registration::QualityTrack {

using LkmRequestQueue = LockedQueue<LkmRequest>;
using LkmResultQueue = LockedQueue<LkmResult>;

// How long the loop waits for a request before it looks at its pending work.
inline const boost::posix_time::time_duration kLkmPollInterval = boost::posix_time::milliseconds(20);

// One attempt: registers the request's second image onto its first and
// gives the closed loop, or nothing when the matcher fails, throws (logged)
// or turns the frame further from the guess than both uncertainties allow
// (ClosureGate, logged).
std::optional<LkmResult> attemptMatch(
    Core::Registration::Matching::AreaBased::LucasKanadeMatcherAbstract& matcher, const LkmRequest& job);

// The body of the loop-closing matching thread; returns on a stop request.
//
// Each pass takes every queued request (match requests are kept pending by
// their newer node's id, cancel requests drop a range of them), then runs
// the one attempt for the newest node, the latest arrival among equal ids,
// and pushes it to results when it matches and its turn agrees with the
// guess within both uncertainties (ClosureGate; a refused match is logged
// and counts as failed). A match at node n makes the
// attempts for nodes within window of n redundant: they are dropped before
// the next one runs. Work still pending at the stop is dropped.
//
// Throws std::invalid_argument for a missing matcher or queue and
// std::runtime_error "Unknown matching request type!" for a request of an
// unknown type. A match that throws counts as a failed one and is logged.
void matchingLoop(
    std::shared_ptr<Core::Registration::Matching::AreaBased::LucasKanadeMatcherAbstract> matcher,
    LkmRequestQueue* requests, LkmResultQueue* results, int window,
    boost::posix_time::time_duration poll = kLkmPollInterval);

} // namespace Core::Registration::QualityTrack
