#pragma once

#include "tracking/match/LucasKanadeMatcherAbstract.h"
#include "tracking/qualitytrack/IntensityAlignment.h"
#include "tracking/qualitytrack/LkmRequest.h"

#include <foundation/frame/ImageWithTransform.h>
#include <foundation/pose/Pose.h>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace Core::Registration::Matching::FeatureBased {
struct AlignmentWorkspace;
} // namespace Core::Registration::Matching::FeatureBased

namespace Core::Registration::QualityTrack {

// Makes the area matcher of one attempt of the last alignment.
using FinalMatcherFactory = std::function<std::shared_ptr<Matching::AreaBased::LucasKanadeMatcherAbstract>()>;

// One pair of frames of neighbouring rows the last alignment tries, with
// everything its match and its pixel checks read: copies that share the
// frames' pixels, so that no attempt reads the pose graph (whose packed
// images unpack into a few shared slots) while others run.
struct FinalAttempt {
    // A gray image with its transform, and where the live graph places
    // another frame over it (that frame's pose relative to this one).
    struct Placed {
        Utilities::Types::Basic::ImageWithTransform gray;
        Utilities::Types::Basic::affine2 transform;
        Utilities::Types::Basic::pose2 pose;
    };

    LkmRequest request;
    // The older frame, the newer one placed over it.
    Placed older;
    Utilities::Types::Basic::ImageWithTransform newerGray;
    // The frame just before each of the two along the path, that one placed
    // over it; none where the path has no such frame.
    std::optional<Placed> beforeOlder;
    std::optional<Placed> beforeNewer;
    // Frames along the path of which one shows only some ink: aligned by
    // their gray levels as a whole (alignByIntensity) instead of the area
    // matcher, which finds few corners to follow there.
    bool byGrayLevels = false;
    // Whose guess that alignment starts from (see alignByIntensity).
    GuessReach reach = GuessReach::Graph;

    // The outcome: the match, and with it the root mean square gray
    // differences of the pair at the match and at the live placement, and
    // of each frame over the one before it.
    std::optional<LkmResult> result;
    double matchedError = 0.0;
    double liveError = 0.0;
    std::optional<double> floorOlder;
    std::optional<double> floorNewer;

    // Whether the pixels bear the match out: it lays the pair over each
    // other about as well as each frame lies over the one before it, and
    // not worse than the live graph does.
    bool borneOut() const;
    // Whether the match lays the pair over each other clearly better than
    // the live graph does (byGrayLevels: see QTBackEnd::kGrayLevelsEvidentShare).
    bool evident() const;
};

// How many threads the last alignment's attempts run on by default: the
// machine's cores, at most a few.
int defaultFinalAttemptThreads();

// Runs the last alignment's attempts as they come, each on a matcher of its
// own fresh from makeMatcher (a matcher adapts its thresholds from match to
// match, so one carried over would make an attempt's outcome depend on which
// ran before it on its thread) and on draws of its own, with its pixel
// checks; a match that finds nothing at the guess, one its pixels do not
// bear out, or one far from the guess whose pixels show it plainly better,
// is tried once more, on a fresh matcher, from where phase correlation of
// the frames' ink places the pair (the live graph may hold a row tens of
// pixels and degrees off), and the match whose pixels lay the frames over
// each other better is kept; an attempt byGrayLevels is aligned by its
// frames' gray levels alone. On up to `threads` threads (the caller's
// among them; fewer when no more can start). The outcomes do not depend on
// the number of threads or their order. The pairs are chosen while the
// first ones run, and no attempt waits for a slower one to start: only a
// few attempts wait or run at a time, and an attempt run lets its pixels
// go, so the pixels held stay few.
class FinalAttemptRunner {
public:
    FinalAttemptRunner(FinalMatcherFactory makeMatcher, int threads);
    // Attempts not started are dropped; those running are waited for.
    ~FinalAttemptRunner();
    FinalAttemptRunner(const FinalAttemptRunner&) = delete;
    FinalAttemptRunner& operator=(const FinalAttemptRunner&) = delete;

    // Queues an attempt; while a few wait or run the caller runs one.
    void add(FinalAttempt attempt);
    // Waits for every attempt queued and hands them back in their order,
    // their outcomes filled in and their pixels let go. An attempt that
    // throws leaves the others to finish; the first such failure in the
    // attempts' order is rethrown.
    std::vector<FinalAttempt> finish();

private:
    struct Slot {
        FinalAttempt attempt;
        std::exception_ptr failure;
    };

    // Starts the next attempt queued, with the lock let go while it runs;
    // false when none waits.
    bool runNext(std::unique_lock<std::mutex>& lock, Matching::FeatureBased::AlignmentWorkspace& workspace);
    void work();

    const FinalMatcherFactory m_makeMatcher;
    const std::size_t m_window;
    const std::unique_ptr<Matching::FeatureBased::AlignmentWorkspace> m_callerWorkspace;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Slot> m_attempts;
    std::size_t m_next = 0; // the first attempt not started
    std::size_t m_finished = 0;
    bool m_closed = false;
    std::vector<std::thread> m_workers;
};

} // namespace Core::Registration::QualityTrack
