/*
 * Drives the matching loop, on its own thread or by a direct call, and checks which attempts it
 * makes, in which order, and what it reports. Requests go into one queue, the loop hands them to
 * the matcher, and successful matches come out of a second queue. A scripted matcher stands in for
 * the image work in all but the last test, recording each attempt and failing, throwing or
 * blocking on demand. Most tests queue their requests before the thread starts, so the order of
 * attempts is fixed, then wait for the lowest id before they stop the loop and read the record.
 */
#include "../match/SyntheticFrames.h"
#include "testsupport/Eventually.h"

#include <tracking/match/LucasKanadeMatcherMobile.h>
#include <tracking/qualitytrack/LkmMatchingThread.h>
#include <tracking/qualitytrack/MatchingLoop.h>

#include <foundation/logging/BaseLogger.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace Core::Registration::QualityTrack;
using Core::Registration::Matching::AreaBased::LucasKanadeMatcherAbstract;
using Core::Registration::Matching::AreaBased::LucasKanadeMatchResult;
using Utilities::Types::Basic::affine2;
using Utilities::Types::Basic::pose2;

// A success for node n drops pending attempts from n - 5 to n + 5, both included: after 20, the
// ids 15 and 25 are gone while 14 and 26 are still tried.
constexpr int kWindow = 5;
// Lower than any node id: runs after every other pending attempt, so seeing
// it means the loop has worked through the rest.
constexpr int kSentinel = -1000;
// An upper limit that is only used up when something fails; the waits return as soon as their
// condition holds.
constexpr auto kPatience = std::chrono::seconds(10);

// (secondId, firstId) of an attempt, read back from the guess the test
// encodes them in.
using Call = std::pair<int, int>;

// A matcher that records the attempts it is asked for, succeeds for chosen
// ids, and can hold one attempt until the test releases it.
class ScriptedMatcher : public LucasKanadeMatcherAbstract {
public:
    // These sets hold second ids. The tests fill them without the lock, so that has to happen
    // before the loop starts.
    std::set<int> succeedFor;
    std::set<int> throwFor;
    // Matches that come back sure of a turn far from the guess.
    std::set<int> turnAwayFor;
    // The default is below the sentinel, an id that no test requests, so nothing is held unless a
    // test asks for it.
    int holdFor = kSentinel - 1;

    bool match(const std::shared_ptr<Core::CoreTypes::FeatureImage>&,
        const std::shared_ptr<Core::CoreTypes::FeatureImage>&) override
    {
        ADD_FAILURE() << "the matching thread only matches images";
        return false;
    }

    // Records the attempt first, then holds, throws or answers. A recorded call has therefore
    // started but not necessarily finished.
    LucasKanadeMatchResult matchImages(const cv::Mat&, const cv::Mat&, const pose2& guess, const affine2&,
        const std::shared_ptr<const FeatureList>&) override
    {
        // The ids are small whole numbers, which a double holds exactly, so the conversion back
        // loses nothing.
        const Call call{int(guess.x), int(guess.y)};
        std::unique_lock<std::mutex> lock(m_lock);
        m_calls.push_back(call);
        m_changed.notify_all();
        if (call.first == holdFor) {
            m_holding = true;
            m_changed.notify_all();
            // Waiting gives up the lock, so the test can read the record and call release
            // meanwhile. The flag is never set back, so only attempts before the release are held.
            m_changed.wait(lock, [this] { return m_released; });
        }
        // Comes before the success check, so an id in both sets throws.
        if (throwFor.count(call.first))
            throw std::runtime_error("scripted failure");
        LucasKanadeMatchResult result;
        result.ok = succeedFor.count(call.first) > 0;
        // A turn of 0.25 with variance 0.5, a deviation of about 0.7, is too vague to contradict a
        // guess of 0.
        result.pose.pose = pose2{guess.x, guess.y, 0.25};
        result.pose.covariance.element(5) = 0.5;
        if (turnAwayFor.count(call.first)) {
            // A turn of 0.3 with variance 1e-4 has a deviation of 0.01, so it lies 30 of its own
            // deviations from the guess of 0.
            result.pose.pose.phi = 0.3;
            result.pose.covariance.element(5) = 1e-4;
        }
        // Derived from the id, so a test can tell that the centre in a result belongs to its own
        // attempt.
        result.centre[0] = call.first;
        result.centre[1] = -call.first;
        return result;
    }

    void reset() override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        ++m_resets;
    }
    double minimumOverlap() const override { return 0.15; }

    // Returns true once an attempt for this id has started, including one made before the call,
    // and false when the patience runs out.
    bool waitUntilCalledFor(int secondId)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, kPatience, [&] {
            for (const Call& c : m_calls)
                if (c.first == secondId)
                    return true;
            return false;
        });
    }
    bool waitUntilHolding()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, kPatience, [this] { return m_holding; });
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_released = true;
        m_changed.notify_all();
    }
    // Returns a copy made under the lock, as the loop may still be adding calls.
    std::vector<Call> calls()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_calls;
    }
    int resets()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_resets;
    }

private:
    // Guards the members below, which the loop's thread and the test's thread both use.
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Call> m_calls;
    int m_resets = 0;
    bool m_holding = false;
    bool m_released = false;
};

// Writes the ids into the guess as x = second id and y = first id, where the scripted matcher
// reads them back. The images stay unset, since that matcher ignores them.
LkmRequest matchRequest(int firstId, int secondId)
{
    LkmRequest request;
    request.type = ELkmRequestType_Match;
    request.firstId = firstId;
    request.secondId = secondId;
    request.guess.pose = pose2{double(secondId), double(firstId), 0.0};
    return request;
}

// Builds the expected record in the order given, which has to be the order of the attempts and not
// that of the pushes.
std::vector<Call> secondIds(std::initializer_list<int> ids, int firstId = 1)
{
    std::vector<Call> calls;
    for (int id : ids)
        calls.emplace_back(id, firstId);
    return calls;
}

// Tests declare the fixture before the thread, so the thread is destroyed first and the queues it
// refers to outlive it.
struct Fixture {
    std::shared_ptr<ScriptedMatcher> matcher = std::make_shared<ScriptedMatcher>();
    LkmRequestQueue requests;
    LkmResultQueue results;

    void push(std::initializer_list<int> secondIdList, int firstId = 1)
    {
        for (int id : secondIdList)
            requests.push(matchRequest(firstId, id));
    }
};

TEST(LkmMatchingThread, ServesTheNewestNodeFirstAndTheLatestArrivalAmongEqualIds)
{
    Fixture f;
    f.push({3, 7, 5});
    f.push({7}, 2);
    f.push({kSentinel});
    // Started only after all pushes; otherwise the loop could take 3 before 7 had arrived.
    LkmMatchingThread thread(f.matcher, f.requests, f.results, kWindow);
    ASSERT_TRUE(f.matcher->waitUntilCalledFor(kSentinel));
    thread.stop();

    const std::vector<Call> expected{{7, 2}, {7, 1}, {5, 1}, {3, 1}, {kSentinel, 1}};
    EXPECT_EQ(f.matcher->calls(), expected);
    EXPECT_TRUE(f.results.empty());
    EXPECT_EQ(f.matcher->resets(), 0);
}

TEST(LkmMatchingThread, CancelRequestsDropInclusiveRangesAndOnlyTheFullRangeResets)
{
    struct Case {
        const char* name;
        LkmRequest cancel;
        std::vector<Call> survivors;
        int resets;
    };
    // Bounds are inclusive, so 5 to 9 leaves 10 and 4. A range one short of everything drops the
    // same requests but doesn't reset the matcher, and the reversed range 9 to 5 drops nothing.
    const Case cases[] = {
        {"five to nine", LkmRequest::cancel(5, 9), secondIds({10, 4, kSentinel}), 0},
        {"everything", LkmRequest::cancelEverything(), secondIds({kSentinel}), 1},
        {"almost everything",
            LkmRequest::cancel(LkmRequest::kEverythingFirst, LkmRequest::kEverythingLast - 1),
            secondIds({kSentinel}), 0},
        {"empty range", LkmRequest::cancel(9, 5), secondIds({10, 9, 8, 7, 6, 5, 4, kSentinel}), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.push({4, 5, 6, 7, 8, 9, 10});
        f.requests.push(c.cancel);
        // Pushed behind the cancel request, which only drops what arrived before it. That is why
        // the sentinel survives even when everything is cancelled.
        f.push({kSentinel});
        LkmMatchingThread thread(f.matcher, f.requests, f.results, kWindow);
        ASSERT_TRUE(f.matcher->waitUntilCalledFor(kSentinel));
        thread.stop();
        EXPECT_EQ(f.matcher->calls(), c.survivors);
        EXPECT_EQ(f.matcher->resets(), c.resets);
    }
}

TEST(LkmMatchingThread, StopBehindMatchRequestsRunsNone)
{
    Fixture f;
    f.push({3, 4, 5});
    f.requests.push(LkmRequest::stop());
    // Called directly, so it returns only because of the stop request. That request takes effect
    // ahead of the matches queued before it, which are discarded.
    matchingLoop(f.matcher, &f.requests, &f.results, kWindow);
    EXPECT_TRUE(f.matcher->calls().empty());
    EXPECT_TRUE(f.requests.empty());
}

TEST(LkmMatchingThread, SuccessDropsPendingAttemptsAroundItIncludingLateArrivals)
{
    Fixture f;
    f.matcher->succeedFor = {20};
    f.matcher->holdFor = 20;
    f.push({10, 14, 15, 20, 30, kSentinel});
    LkmMatchingThread thread(f.matcher, f.requests, f.results, kWindow);
    ASSERT_TRUE(f.matcher->waitUntilHolding());
    // Arrive while 20 is being matched, and are dropped with the others in [15, 25].
    f.push({18, 25, 26});
    f.matcher->release();
    ASSERT_TRUE(f.matcher->waitUntilCalledFor(kSentinel));
    thread.stop();

    // 30 runs first and fails. The success of 20 then drops 15, 18 and 25, so 26, which arrived
    // late but lies outside the range, is the newest one left.
    EXPECT_EQ(f.matcher->calls(), secondIds({30, 20, 26, 14, 10, kSentinel}));
    const auto result = f.results.tryPopFront();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->firstId, 1);
    EXPECT_EQ(result->secondId, 20);
    EXPECT_EQ(result->relativePose.pose, (pose2{20.0, 1.0, 0.25}));
    EXPECT_DOUBLE_EQ(result->relativePose.covariance.element(5), 0.5);
    EXPECT_DOUBLE_EQ(result->centre[0], 20.0);
    EXPECT_DOUBLE_EQ(result->centre[1], -20.0);
    EXPECT_FALSE(f.results.tryPopFront());
}

TEST(LkmMatchingThread, SuccessForNodeZeroDropsNothing)
{
    Fixture f;
    f.matcher->succeedFor = {0};
    f.matcher->holdFor = 0;
    // Node 0 is the highest id at the start, so it is the attempt being held when 3 arrives.
    f.push({0, kSentinel});
    LkmMatchingThread thread(f.matcher, f.requests, f.results, kWindow);
    ASSERT_TRUE(f.matcher->waitUntilHolding());
    f.push({3});
    f.matcher->release();
    ASSERT_TRUE(f.matcher->waitUntilCalledFor(kSentinel));
    thread.stop();
    // 3 lies within five of 0 and would have been dropped after a success for another node; for
    // node 0 it is still tried.
    EXPECT_EQ(f.matcher->calls(), secondIds({0, 3, kSentinel}));
    EXPECT_EQ(f.results.size(), 1u);
}

TEST(LkmMatchingThread, MatchRunningAtTheStopFinishesAndKeepsItsResult)
{
    Fixture f;
    f.matcher->succeedFor = {5};
    f.matcher->holdFor = 5;
    f.push({4, 5});
    // A std::thread can't fill in default arguments, so the poll interval, left out in the direct
    // calls, is given here.
    std::thread loop(matchingLoop, f.matcher, &f.requests, &f.results, kWindow, kLkmPollInterval);
    ASSERT_TRUE(f.matcher->waitUntilHolding());
    // The stop has to be queued before the release, so that the loop finds it as soon as 5 is
    // finished and never gets to 4.
    f.requests.push(LkmRequest::stop());
    f.matcher->release();
    loop.join();

    EXPECT_EQ(f.matcher->calls(), secondIds({5}));
    const auto result = f.results.tryPopFront();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->secondId, 5);
}

TEST(LkmMatchingThread, AMatchThatThrowsCountsAsFailedAndTheLoopGoesOn)
{
    Fixture f;
    f.matcher->throwFor = {7};
    // 7 is listed as a success too, but the throw comes first. Had it counted as a success, it
    // would have dropped 5, which lies in 2 to 12.
    f.matcher->succeedFor = {7, 5};
    f.push({5, 7, kSentinel});
    LkmMatchingThread thread(f.matcher, f.requests, f.results, kWindow);
    ASSERT_TRUE(f.matcher->waitUntilCalledFor(kSentinel));
    thread.stop();
    EXPECT_EQ(f.matcher->calls(), secondIds({7, 5, kSentinel}));
    ASSERT_EQ(f.results.size(), 1u);
    EXPECT_EQ(f.results.tryPopFront()->secondId, 5);
    // The exception was dealt with for that one attempt and isn't reported as a failure of the
    // thread.
    EXPECT_FALSE(thread.failure());
}

TEST(LkmMatchingThread, AMatchWhoseTurnDisagreesWithTheGuessIsRefusedAndDropsNothing)
{
    Fixture f;
    f.matcher->succeedFor = {20, 18, 30};
    f.matcher->turnAwayFor = {20, 30};
    f.push({18, 20, kSentinel});
    // Predicted loosely enough that the same turn agrees with it.
    LkmRequest loose = matchRequest(1, 30);
    // A variance of 0.05 is a deviation of about 0.22, so the turn of 0.3 is only some 1.3
    // deviations off the prediction and is accepted.
    loose.guess.covariance.element(5) = 0.05;
    f.requests.push(loose);
    LkmMatchingThread thread(f.matcher, f.requests, f.results, kWindow);
    ASSERT_TRUE(f.matcher->waitUntilCalledFor(kSentinel));
    thread.stop();

    // 30 closes, which drops 25 to 35 only; the refused 20 leaves 18 to be tried.
    EXPECT_EQ(f.matcher->calls(), secondIds({30, 20, 18, kSentinel}));
    std::vector<int> closed;
    while (const auto result = f.results.tryPopFront())
        closed.push_back(result->secondId);
    EXPECT_EQ(closed, (std::vector<int>{30, 18}));
}

TEST(LkmMatchingThread, UnknownRequestTypeIsRefused)
{
    Fixture f;
    LkmRequest odd = matchRequest(1, 2);
    odd.type = 7;
    f.requests.push(odd);
    // In a direct call the exception reaches the caller, so its message can be checked here.
    try {
        matchingLoop(f.matcher, &f.requests, &f.results, kWindow);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Unknown matching request type!");
    }

    // On its own thread the refusal ends the loop without ending the program.
    f.requests.push(odd);
    LkmMatchingThread thread(f.matcher, f.requests, f.results, kWindow);
    // Read the state only after stop has returned: by then the loop has ended and its failure is
    // on record. Stopping a loop that ended by itself is allowed.
    thread.stop();
    EXPECT_FALSE(thread.isRunning());
    EXPECT_TRUE(thread.failure());

    // A missing matcher or request queue is refused with another exception type than a bad
    // request.
    EXPECT_THROW(matchingLoop(nullptr, &f.requests, &f.results, kWindow), std::invalid_argument);
    EXPECT_THROW(matchingLoop(f.matcher, nullptr, &f.results, kWindow), std::invalid_argument);
}

TEST(LkmMatchingThread, IdleThreadStopsOnRequest)
{
    Fixture f;
    {
        LkmMatchingThread thread(f.matcher, f.requests, f.results, kWindow);
        EXPECT_TRUE(thread.isRunning());
        thread.stop();
        EXPECT_FALSE(thread.isRunning());
        EXPECT_FALSE(thread.failure());
        thread.stop(); // a second stop has nothing left to do
    }
    {
        // Leaving the scope without a call to stop must end the thread as well, through its
        // destructor.
        LkmMatchingThread stoppedByDestructor(f.matcher, f.requests, f.results, kWindow);
    }
    // No stop request is left in the queue, where it would end the next loop at once.
    EXPECT_TRUE(f.requests.empty());
    // Only the fixture still holds the matcher, so both threads have given up their shares.
    EXPECT_EQ(f.matcher.use_count(), 1);
}

// Copies the pixels into an image of its own. The source has to be 8-bit with one channel: for
// another type copyTo would allocate a new buffer for the matrix and leave the image unfilled.
Utilities::Types::Basic::SharedIplImage sharedGray(const cv::Mat& pixels)
{
    auto image = Utilities::Types::Basic::SharedIplImage::create(pixels.cols, pixels.rows, IPL_DEPTH_8U, 1);
    cv::Mat target = image.mat();
    pixels.copyTo(target);
    return image;
}

TEST(LkmMatchingThread, ClosesALoopWithTheAreaMatcher)
{
    const cv::Mat page = synthetic::page();
    const cv::Matx23d placement = synthetic::turned(0.05, 9.0, -6.0);
    const pose2 truth = synthetic::poseOf(placement);

    LkmRequest request = matchRequest(3, 40);
    request.firstImage = sharedGray(synthetic::view(page, cv::Matx23d(1, 0, 0, 0, 1, 0)));
    request.secondImage = sharedGray(synthetic::view(page, placement));
    // The guess is the true pose, so this test checks the way from request to result with real
    // images, not how far off a guess may be.
    request.guess.pose = truth;
    request.secondTransform = synthetic::pixelToFrame();

    LkmRequestQueue requests;
    LkmResultQueue results;
    requests.push(request);
    LkmMatchingThread thread(
        std::make_shared<Core::Registration::Matching::AreaBased::LucasKanadeMatcherMobile>(
            synthetic::kPixel),
        requests, results, kWindow);
    // Lives outside the polling function because popping removes the result from the queue; a
    // later poll couldn't fetch it again.
    boost::optional<LkmResult> result;
    testsupport::eventually([&] { return bool(result = results.tryPopFront()); }, kPatience);
    thread.stop();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->firstId, 3);
    EXPECT_EQ(result->secondId, 40);
    // Allows a tenth of a pixel for the offset, converted to frame units, and 0.002 radians for a
    // turn of 0.05.
    EXPECT_NEAR(result->relativePose.pose.x, truth.x, 0.1 * synthetic::kPixel);
    EXPECT_NEAR(result->relativePose.pose.y, truth.y, 0.1 * synthetic::kPixel);
    EXPECT_NEAR(result->relativePose.pose.phi, truth.phi, 0.002);
}

} // namespace
