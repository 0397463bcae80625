#include "tracking/qualitytrack/FinalAttempts.h"

#include "tracking/match/AlignmentWorkspace.h"
#include "tracking/match/FrameOrigin.h"
#include "tracking/qualitytrack/IntensityAlignment.h"
#include "tracking/qualitytrack/MatchingLoop.h"
#include "tracking/qualitytrack/QTBackEnd.h"

#include <foundation/threading/SideBySide.h>
#include <foundation/util/DefaultShuffle.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <new>
#include <random>
#include <system_error>
#include <utility>

namespace Core::Registration::QualityTrack {

namespace {

// A page's last alignment tries a few dozen pairs; more threads than this
// only contend for the memory bus.
constexpr int kMostThreads = 8;

// A match this far from the live guess, in frame pixels, came from a guess
// far off: the rows the last alignment joins mostly lie a few pixels off.
constexpr double kFarMovePixels = 10.0;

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

// Where the live graph placed a row far off (the fast track's chain alone
// holds it, drifting by tens of pixels and turning by degrees), the match at
// its guess finds nothing. Phase correlation of the frames' ink, at a quarter
// of their size on a canvas with room around the older frame, and over a few
// turns about the guess's, tells where the newer frame lies instead: a guess
// to match from once more. None without a peak.
std::optional<Utilities::Types::Basic::pose2> coarsePlace(const FinalAttempt& attempt)
{
    constexpr double kScale = 0.25;
    // Quarter-size pixels around the older frame: 320 frame pixels.
    constexpr int kMargin = 80;
    constexpr double kCoarseTurnStep = 0.04;
    constexpr int kCoarseTurns = 3;
    const cv::Mat older = attempt.request.firstImage.mat();
    const cv::Mat newer = attempt.request.secondImage.mat();
    // Too small to shrink, or no pixel size: nothing to search.
    if (older.cols < 8 || older.rows < 8 || older.size() != newer.size() || older.type() != CV_8UC1
        || newer.type() != CV_8UC1)
        return std::nullopt;
    const auto& t = attempt.request.secondTransform;
    const double px = t.a00;
    if (!(px > 0.0) || !std::isfinite(px))
        return std::nullopt;
    const auto& g = attempt.request.guess.pose;
    const Utilities::Types::Basic::pose2 grid = Matching::AreaBased::movedBetweenOrigins(g, t, -1.0);
    const double gx = grid.x / px;
    const double gy = grid.y / px;
    cv::Mat smallOlder;
    cv::Mat smallNewer;
    cv::resize(older, smallOlder, cv::Size(), kScale, kScale, cv::INTER_AREA);
    cv::resize(newer, smallNewer, cv::Size(), kScale, kScale, cv::INTER_AREA);
    // Ink above the paper, the paper nothing: the frames' outlines must not
    // correlate.
    const auto ink = [](const cv::Mat& gray) {
        cv::Mat out;
        gray.convertTo(out, CV_32F, -1.0, cv::mean(gray)[0]);
        cv::max(out, 0.0, out);
        return out;
    };
    const cv::Size canvas(smallOlder.cols + 2 * kMargin, smallOlder.rows + 2 * kMargin);
    cv::Mat a = cv::Mat::zeros(canvas, CV_32F);
    ink(smallOlder).copyTo(a(cv::Rect(kMargin, kMargin, smallOlder.cols, smallOlder.rows)));
    const cv::Mat newerFloat = ink(smallNewer);
    double bestResponse = -1.0;
    Utilities::Types::Basic::pose2 best{};
    cv::Mat b;
    for (int k = -kCoarseTurns; k <= kCoarseTurns; ++k) {
        const double phi = g.phi + k * kCoarseTurnStep;
        const double c = std::cos(phi);
        const double sn = std::sin(phi);
        const cv::Matx23d place(c, -sn, kScale * gx + kMargin, sn, c, kScale * gy + kMargin);
        cv::warpAffine(newerFloat, b, place, canvas, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(0));
        double response = 0.0;
        const cv::Point2d shift = cv::phaseCorrelate(a, b, cv::noArray(), &response);
        if (response > bestResponse) {
            bestResponse = response;
            best = Matching::AreaBased::movedBetweenOrigins(
                {(gx - shift.x / kScale) * px, (gy - shift.y / kScale) * px, phi}, t, 1.0);
        }
    }
    if (!(bestResponse > 0.0))
        return std::nullopt;
    return best;
}

// Whether the match lies far from the live guess and lays the frames over
// each other plainly better than the guess does: the last alignment takes
// such a match without a neighbouring one to confirm it and keeps it against
// the solve. Sliding along a line of text from a guess tens of pixels off, a
// match may have settled on a word beside the true overlap, which the
// pixels still prefer to the far-off guess.
bool plainlyFarFromGuess(const FinalAttempt& attempt)
{
    const double px = attempt.request.secondTransform.a00;
    if (!attempt.result || !(px > 0.0))
        return false;
    const auto& found = attempt.result->relativePose.pose;
    const auto& guess = attempt.request.guess.pose;
    return std::hypot(found.x - guess.x, found.y - guess.y) > kFarMovePixels * px && attempt.evident();
}

// One match on a matcher and draws of its own.
std::optional<LkmResult> matchAfresh(const FinalMatcherFactory& makeMatcher, const LkmRequest& request)
{
    const auto matcher = makeMatcher();
    if (!matcher)
        return std::nullopt;
    const FreshDraws draws;
    return attemptMatch(*matcher, request);
}

void runAttempt(FinalAttempt& attempt, const FinalMatcherFactory& makeMatcher,
    Matching::FeatureBased::AlignmentWorkspace& workspace)
{
    // What the match is judged against; by gray levels, where most pairs
    // over paper align to nothing, only once there is a match.
    const auto measureFloors = [&] {
        attempt.liveError = errorOver(workspace, attempt.older, attempt.newerGray, attempt.older.pose);
        if (attempt.beforeOlder)
            attempt.floorOlder
                = errorOver(workspace, *attempt.beforeOlder, attempt.older.gray, attempt.beforeOlder->pose);
        if (attempt.beforeNewer)
            attempt.floorNewer
                = errorOver(workspace, *attempt.beforeNewer, attempt.newerGray, attempt.beforeNewer->pose);
    };
    if (attempt.byGrayLevels) {
        attempt.result = alignByIntensity(attempt.request, attempt.reach);
        if (attempt.result) {
            measureFloors();
            attempt.matchedError
                = errorOver(workspace, attempt.older, attempt.newerGray, attempt.result->relativePose.pose);
        }
        return;
    }
    measureFloors();
    attempt.result = matchAfresh(makeMatcher, attempt.request);
    if (attempt.result)
        attempt.matchedError
            = errorOver(workspace, attempt.older, attempt.newerGray, attempt.result->relativePose.pose);
    // Nothing found at the live guess, a place the pixels refuse (from a
    // guess far off the match settles beside the overlap), or something
    // plainly better far from it: once more from where the frames' ink
    // places the pair, and of the two matches the one whose pixels agree
    // better kept.
    if (!attempt.result || !attempt.borneOut() || plainlyFarFromGuess(attempt)) {
        if (const auto place = coarsePlace(attempt)) {
            LkmRequest moved = attempt.request;
            moved.guess.pose = *place;
            if (auto other = matchAfresh(makeMatcher, moved)) {
                const double error
                    = errorOver(workspace, attempt.older, attempt.newerGray, other->relativePose.pose);
                if (!attempt.result || error < attempt.matchedError) {
                    attempt.result = std::move(other);
                    attempt.matchedError = error;
                }
            }
        }
    }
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

bool FinalAttempt::borneOut() const
{
    // Without a frame before each one there is nothing to judge by.
    const double floor = floorOlder && floorNewer ? std::max(*floorOlder, *floorNewer) : 0.0;
    return result && matchedError <= QTBackEnd::kFinalEdgeFloorShare * floor
        && matchedError <= QTBackEnd::kFinalEdgeLiveShare * liveError + QTBackEnd::kFinalEdgeGrayLevels;
}

bool FinalAttempt::evident() const
{
    const double share
        = byGrayLevels ? QTBackEnd::kGrayLevelsEvidentShare : QTBackEnd::kFinalEdgeEvidentShare;
    return result && matchedError <= share * liveError;
}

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
