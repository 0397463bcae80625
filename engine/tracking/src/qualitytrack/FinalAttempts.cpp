#include "tracking/qualitytrack/FinalAttempts.h"

#include "tracking/match/AlignmentWorkspace.h"
#include "tracking/qualitytrack/MatchingLoop.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>

namespace Core::Registration::QualityTrack {

namespace {

// A page's last alignment tries a few dozen pairs; more threads than this
// only contend for the memory bus.
constexpr unsigned kMostThreads = 8;

double errorOver(Matching::FeatureBased::AlignmentWorkspace& workspace, const FinalAttempt::Placed& under,
    const Utilities::Types::Basic::ImageWithTransform& over, const Utilities::Types::Basic::pose2& pose)
{
    return Matching::FeatureBased::computeAlignmentError(workspace, under.gray, under.transform, over, pose)
        .error;
}

void runAttempt(FinalAttempt& attempt, const FinalMatcherFactory& makeMatcher,
    Matching::FeatureBased::AlignmentWorkspace& workspace)
{
    const auto matcher = makeMatcher();
    if (!matcher)
        return;
    attempt.result = attemptMatch(*matcher, attempt.request);
    if (!attempt.result)
        return;
    attempt.matchedError
        = errorOver(workspace, attempt.older, attempt.newerGray, attempt.result->relativePose.pose);
    attempt.liveError = errorOver(workspace, attempt.older, attempt.newerGray, attempt.older.pose);
    if (attempt.beforeOlder)
        attempt.floorOlder
            = errorOver(workspace, *attempt.beforeOlder, attempt.older.gray, attempt.beforeOlder->pose);
    if (attempt.beforeNewer)
        attempt.floorNewer
            = errorOver(workspace, *attempt.beforeNewer, attempt.newerGray, attempt.beforeNewer->pose);
}

} // namespace

int defaultFinalAttemptThreads()
{
    return int(std::clamp(std::thread::hardware_concurrency(), 1U, kMostThreads));
}

void runFinalAttempts(
    std::vector<FinalAttempt>& attempts, const FinalMatcherFactory& makeMatcher, int threads)
{
    const int count = int(attempts.size());
    std::vector<std::exception_ptr> failures(attempts.size());
    std::atomic<int> next{0};
    const auto work = [&] {
        // The pixel checks' scratch, one per thread.
        Matching::FeatureBased::AlignmentWorkspace workspace;
        for (int i = next++; i < count; i = next++) {
            try {
                runAttempt(attempts[std::size_t(i)], makeMatcher, workspace);
            } catch (...) {
                failures[std::size_t(i)] = std::current_exception();
            }
        }
    };
    const int helpers = std::min(count, std::max(threads, 1)) - 1;
    std::vector<std::thread> workers;
    try {
        workers.reserve(std::size_t(std::max(helpers, 0)));
        for (int i = 0; i < helpers; ++i)
            workers.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer threads make the same attempts, only later.
    } catch (const std::bad_alloc&) {
    }
    work();
    for (std::thread& worker : workers)
        worker.join();
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

} // namespace Core::Registration::QualityTrack
