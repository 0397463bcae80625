#include "tracking/qualitytrack/FinalAttempts.h"

#include "tracking/match/AlignmentWorkspace.h"
#include "tracking/qualitytrack/MatchingLoop.h"

#include <foundation/threading/SideBySide.h>
#include <foundation/util/DefaultShuffle.h>

#include <algorithm>
#include <new>
#include <random>
#include <system_error>
#include <utility>

namespace Core::Registration::QualityTrack {

namespace {

// A page's last alignment tries a few dozen pairs; more threads than this
// only contend for the memory bus.
constexpr int kMostThreads = 8;

double errorOver(Matching::FeatureBased::AlignmentWorkspace& workspace, const FinalAttempt::Placed& under,
    const Utilities::Types::Basic::ImageWithTransform& over, const Utilities::Types::Basic::pose2& pose)
{
    return Matching::FeatureBased::computeAlignmentError(workspace, under.gray, under.transform, over, pose)
        .error;
}

// The matcher's consensus search draws from the running thread's shuffle
// source: every attempt draws afresh from the default seed, so its match
// depends neither on the thread that ran it nor on what that thread drew
// before. The thread's own draws come back afterwards.
class FreshDraws {
public:
    FreshDraws() { Utilities::seedDefaultGenerator(); }
    ~FreshDraws() { Utilities::DefaultGenerator().engine() = m_saved; }
    FreshDraws(const FreshDraws&) = delete;
    FreshDraws& operator=(const FreshDraws&) = delete;

private:
    const std::mt19937 m_saved = Utilities::DefaultGenerator().engine();
};

void runAttempt(FinalAttempt& attempt, const FinalMatcherFactory& makeMatcher,
    Matching::FeatureBased::AlignmentWorkspace& workspace)
{
    const auto matcher = makeMatcher();
    if (!matcher)
        return;
    {
        const FreshDraws draws;
        attempt.result = attemptMatch(*matcher, attempt.request);
    }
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

// An attempt run holds no pixels: only the pairs waiting or running do.
void letPixelsGo(FinalAttempt& attempt)
{
    attempt.request.firstImage = {};
    attempt.request.secondImage = {};
    attempt.request.firstFeatures.reset();
    attempt.request.secondFeatures.reset();
    attempt.older.gray = {};
    attempt.newerGray = {};
    if (attempt.beforeOlder)
        attempt.beforeOlder->gray = {};
    if (attempt.beforeNewer)
        attempt.beforeNewer->gray = {};
}

} // namespace

int defaultFinalAttemptThreads()
{
    return core::threadsUpTo(kMostThreads);
}

FinalAttemptRunner::FinalAttemptRunner(FinalMatcherFactory makeMatcher, int threads)
    : m_makeMatcher(std::move(makeMatcher))
    , m_window(2 * static_cast<std::size_t>(std::max(threads, 1)))
    , m_callerWorkspace(std::make_unique<Matching::FeatureBased::AlignmentWorkspace>())
{
    try {
        for (int i = 1; i < threads; ++i)
            m_workers.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
        // Fewer threads make the same attempts, only later.
    } catch (const std::bad_alloc&) {
    }
}

FinalAttemptRunner::~FinalAttemptRunner()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Attempts not started are dropped: no one reads them any more.
        m_next = m_attempts.size();
        m_closed = true;
    }
    m_changed.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
}

void FinalAttemptRunner::add(FinalAttempt attempt)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // While the window is full the caller helps: with no helper thread it
    // runs every attempt itself, one at a time.
    while (m_attempts.size() - m_finished >= m_window) {
        if (!runNext(lock, *m_callerWorkspace))
            m_changed.wait(lock);
    }
    m_attempts.push_back(Slot{std::move(attempt), nullptr});
    lock.unlock();
    m_changed.notify_all();
}

std::vector<FinalAttempt> FinalAttemptRunner::finish()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (m_finished < m_attempts.size()) {
        if (!runNext(lock, *m_callerWorkspace))
            m_changed.wait(lock);
    }
    std::vector<FinalAttempt> done;
    done.reserve(m_attempts.size());
    std::exception_ptr failure;
    for (Slot& slot : m_attempts) {
        if (slot.failure && !failure)
            failure = slot.failure;
        done.push_back(std::move(slot.attempt));
    }
    m_attempts.clear();
    m_next = 0;
    m_finished = 0;
    lock.unlock();
    if (failure)
        std::rethrow_exception(failure);
    return done;
}

bool FinalAttemptRunner::runNext(
    std::unique_lock<std::mutex>& lock, Matching::FeatureBased::AlignmentWorkspace& workspace)
{
    if (m_next >= m_attempts.size())
        return false;
    // A deque's elements stay where they are while others are added.
    Slot& slot = m_attempts[m_next++];
    lock.unlock();
    try {
        runAttempt(slot.attempt, m_makeMatcher, workspace);
    } catch (...) {
        slot.failure = std::current_exception();
    }
    letPixelsGo(slot.attempt);
    lock.lock();
    ++m_finished;
    m_changed.notify_all();
    return true;
}

void FinalAttemptRunner::work()
{
    // The pixel checks' scratch, one per thread.
    Matching::FeatureBased::AlignmentWorkspace workspace;
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_closed) {
        if (!runNext(lock, workspace))
            m_changed.wait(lock);
    }
}

} // namespace Core::Registration::QualityTrack
