/*
 * Drives a QTFrontEnd with no back end behind it: the fixture owns the request and result queues,
 * and each test plays the other side by popping requests and pushing results. Calls on the front
 * end become typed requests, and pushed results move its counters, which in turn decide the
 * sequence number of the next hotspot insert. Tests of blocking calls run them through std::async,
 * so that the test thread stays free to make room or answer. The last test stands apart and checks
 * the turn sequences used by the edge search.
 */
#include "QualityTrackFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

using namespace qualitytrack_test;

namespace {

class QTFrontEndTest : public testing::Test {
protected:
    RequestQueue requests;
    ResultQueue results;
    std::mutex finalizeMutex;
    std::condition_variable finalizeCondition;
    // Declared after the queues, mutex and condition because it keeps working on them through the
    // pointers given here; members are destroyed in reverse order, so it also goes before them.
    QTFrontEnd frontEnd{&requests, &results, &finalizeMutex, &finalizeCondition};
    Sweep sweep;
    // Four frames whose ids start at 1, so frames[i] has id i + 1: the tests below expect id 2 for
    // frames[1].
    std::vector<ScanFrame> frames = sweep.frames(Sweep::circle(4, 20.0));

    // Pops one request whatever its type. Null therefore means either an empty queue or a request
    // of another kind, which is then gone from the queue.
    std::shared_ptr<QTInsertRequest> takeInsert()
    {
        auto request = requests.tryPopFront();
        return request ? std::dynamic_pointer_cast<QTInsertRequest>(*request) : nullptr;
    }
    void answer(int id, bool registered, int sequence, int type = 0)
    {
        results.push(
            std::make_shared<QualityTrackResult>(QualityTrackResult{id, registered, sequence, type}));
    }
};

TEST_F(QTFrontEndTest, InsertQueuesTheFrameSharingItsPixelsAndFeatures)
{
    auto& frame = *frames[1].image;
    frame.setOffset(0.25, -0.5);
    frame.image().setTagB(6);
    frontEnd.insert(frame, false);

    const auto request = takeInsert();
    ASSERT_NE(request, nullptr);
    // An insert that is not a hotspot carries -1, whereas hotspot sequences start at 1.
    EXPECT_EQ(request->sequence, -1);
    EXPECT_EQ(request->poseLabel, 1);
    EXPECT_EQ(request->pose, frame.pose());
    const auto& image = request->image;
    EXPECT_EQ(image.getId(), 2);
    EXPECT_EQ(image.getTag(), 6);
    // The offset changes sign on its way into the graph image: (0.25, -0.5) on the frame becomes
    // (-0.25, 0.5) in the request.
    EXPECT_EQ(image.getOffset(), cv::Point2d(-0.25, 0.5));
    // Comparing the raw pointers proves that both sides hold the same pixel buffer, which equal
    // pixel values would not.
    EXPECT_EQ(image.getGrayImage().get(), frame.getGrayImage().get());
    EXPECT_EQ(image.getFeatures(), frame.getFeatures());
    EXPECT_TRUE(frame.isGraySmoothed());
    EXPECT_TRUE(requests.empty());
}

TEST_F(QTFrontEndTest, AFullQueueRefusesFramesButNeverControlRequests)
{
    // Room for two queued requests and a wait of zero, so a refused insert returns at once. It
    // works on the fixture's own queues.
    QTFrontEnd bounded(
        &requests, &results, &finalizeMutex, &finalizeCondition, {2, std::chrono::milliseconds(0)});
    EXPECT_TRUE(bounded.insert(*frames[0].image, false));
    EXPECT_TRUE(bounded.insert(*frames[1].image, true));
    // The back end has taken nothing: the next frame, hotspot or not, is refused.
    EXPECT_FALSE(bounded.insert(*frames[2].image, false));
    EXPECT_FALSE(bounded.insert(*frames[3].image, true));
    EXPECT_EQ(requests.size(), 2u);

    bounded.rollback(1);
    bounded.cancelPending();
    // Two frames plus two control requests make four, above the limit of two: the limit holds back
    // inserts only.
    EXPECT_EQ(requests.size(), 4u);

    // Once the back end has caught up, frames go in again.
    requests.clear();
    EXPECT_TRUE(bounded.insert(*frames[2].image, false));
    EXPECT_EQ(takeInsert()->image.getId(), 3);
}

TEST_F(QTFrontEndTest, AnInsertIntoAFullQueueWaitsForTheBackEndToMakeRoom)
{
    // Room for one request and a wait of a minute, long enough that the second insert ends because
    // room was made and not because it gave up.
    QTFrontEnd bounded(&requests, &results, &finalizeMutex, &finalizeCondition, {1, std::chrono::minutes(1)});
    ASSERT_TRUE(bounded.insert(*frames[0].image, false));
    // The insert has to block on a thread of its own, since this thread is the one that makes room
    // by popping.
    auto waiting = std::async(std::launch::async, [&] { return bounded.insert(*frames[1].image, false); });
    EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout);

    // Popping id 1 must come before get(), which would otherwise sit out the full wait. The
    // released insert then queues id 2.
    EXPECT_EQ(takeInsert()->image.getId(), 1);
    EXPECT_TRUE(waiting.get());
    EXPECT_EQ(takeInsert()->image.getId(), 2);
}

TEST_F(QTFrontEndTest, CountersFollowTheAnswersAndHotspotSequencesAdvanceOnlyWhenConnected)
{
    EXPECT_EQ(frontEnd.lastRegisteredId(), 0);
    EXPECT_EQ(frontEnd.lastProcessedId(), 0);
    EXPECT_FALSE(frontEnd.hasBriefSectors());

    // Until an answer comes, every hotspot insert carries sequence 1.
    frontEnd.insert(*frames[0].image, true);
    frontEnd.insert(*frames[1].image, true);
    EXPECT_EQ(takeInsert()->sequence, 1);
    EXPECT_EQ(takeInsert()->sequence, 1);

    // One pushed result and the front end's state expected after it.
    struct Case {
        QualityTrackResult result;
        int registered;
        int processed;
        bool sectors;
        int next;
    };
    // The rows run in order on one front end, so each expectation includes what earlier rows left.
    // The third result has id 9, yet both counters stay at 8, because kind 1 only switches the
    // sectors on.
    const Case cases[] = {
        {{7, false, 1, 0}, 0, 7, false, 1}, // failed hotspot: only processed moves
        {{8, true, 0, 0}, 8, 8, false, 1}, // candidate step: no acknowledgement
        {{9, true, 0, 1}, 8, 8, true, 1}, // sectors now available
        {{9, true, 0, 5}, 8, 8, true, 1}, // unknown kind: ignored
        {{10, true, 1, 0}, 10, 10, true, 2}, // hotspot connected
    };
    for (const auto& c : cases) {
        results.push(std::make_shared<QualityTrackResult>(c.result));
        // The counters are read after an insert has followed the pushed result. It is not a
        // hotspot, so it uses no sequence, and its request is dropped on the next line.
        frontEnd.insert(*frames[2].image, false);
        requests.clear();
        EXPECT_EQ(frontEnd.lastRegisteredId(), c.registered);
        EXPECT_EQ(frontEnd.lastProcessedId(), c.processed);
        EXPECT_EQ(frontEnd.hasBriefSectors(), c.sectors);
        EXPECT_EQ(frontEnd.nextSequence(), c.next);
    }
    // The answer with sequence 1 was acknowledged, so the next hotspot carries 1 + 1 = 2.
    frontEnd.insert(*frames[3].image, true);
    EXPECT_EQ(takeInsert()->sequence, 2);

    // Reset clears the counters at once.
    frontEnd.reset();
    EXPECT_NE(std::dynamic_pointer_cast<QTResetRequest>(*requests.tryPopFront()), nullptr);
    EXPECT_EQ(frontEnd.lastRegisteredId(), 0);
    EXPECT_EQ(frontEnd.lastProcessedId(), 0);
    EXPECT_FALSE(frontEnd.hasBriefSectors());
    EXPECT_EQ(frontEnd.nextSequence(), 1);
    EXPECT_EQ(frontEnd.acknowledgedSequence(), 0);
}

TEST_F(QTFrontEndTest, CallsQueueTheirRequestsWithoutWaiting)
{
    EXPECT_EQ(frontEnd.rollback(3), 3u);
    frontEnd.cancelPending();
    frontEnd.dumpGraph("/some/folder");
    // Requests come out in the order of the calls, so the three pops must follow the same order.
    const auto rollback = std::dynamic_pointer_cast<QTRollbackRequest>(*requests.tryPopFront());
    ASSERT_NE(rollback, nullptr);
    EXPECT_EQ(rollback->count, 3);
    EXPECT_NE(std::dynamic_pointer_cast<QTCancelPendingRequest>(*requests.tryPopFront()), nullptr);
    const auto dump = std::dynamic_pointer_cast<QTDumpGraphRequest>(*requests.tryPopFront());
    ASSERT_NE(dump, nullptr);
    EXPECT_EQ(dump->directory, "/some/folder");
    EXPECT_EQ(frontEnd.name(), L"QTFrontEnd");
}

TEST_F(QTFrontEndTest, FinalizeReturnsOnlyOnceItsRequestIsAnswered)
{
    // finalize() blocks until its request is marked as handled, so it needs its own thread while
    // this one plays the back end.
    auto done = std::async(std::launch::async, [this] { frontEnd.finalize(); });
    std::shared_ptr<QTFinalizeRequest> request;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls in slices of 20 ms, for ten seconds at most. A request of another type leaves the
    // pointer null and the loop goes on.
    while (!request && std::chrono::steady_clock::now() < deadline)
        if (auto r = requests.timedPopFront(boost::posix_time::milliseconds(20)))
            request = std::dynamic_pointer_cast<QTFinalizeRequest>(*r);
    ASSERT_NE(request, nullptr);

    // A wake-up without the answer does not release the caller.
    {
        std::lock_guard<std::mutex> lock(finalizeMutex);
        finalizeCondition.notify_all();
    }
    EXPECT_EQ(done.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    {
        std::lock_guard<std::mutex> lock(finalizeMutex);
        // The flag is set and the condition notified under the mutex, so the waiter cannot miss
        // the change between testing the flag and going to sleep.
        request->handled = true;
        finalizeCondition.notify_all();
    }
    EXPECT_EQ(done.wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

TEST(EdgeSearchSteps, TurnsCycleThroughBothSidesAndNeverGiveZero)
{
    using namespace Core::Registration::QualityTrack::EdgeSearchSteps;
    const float s = static_cast<float>(kAngleStep);
    struct Case {
        int level;
        std::vector<float> turns;
    };
    // Level 0 gives no turn. Other levels step down by one angle step, skip zero and wrap from the
    // lowest turn to the highest: level 2 gives s, -s, -2s, 2s and then s again, while level 9
    // starts at 3s and wraps from -4s to 4s.
    const Case cases[] = {
        {0, {0.0f, 0.0f}},
        {1, {-s, s, -s, s}},
        {2, {s, -s, -2 * s, 2 * s, s}},
        {9, {3 * s, 2 * s, s, -s, -2 * s, -3 * s, -4 * s, 4 * s}},
    };
    for (const auto& c : cases) {
        // Each draw advances the sequence, so every level starts from a new object.
        TurnSequences turns;
        for (std::size_t i = 0; i < c.turns.size(); ++i)
            EXPECT_FLOAT_EQ(turns.nextAngleStep(c.level), c.turns[i]) << "level " << c.level << " draw " << i;
    }

    TurnSequences turns;
    // Hotspot turns repeat after three draws and, unlike the edge turns above level 0, include
    // zero.
    const float hotspot[] = {0.0f, -s, s, 0.0f, -s};
    for (float expected : hotspot)
        EXPECT_FLOAT_EQ(turns.nextHotspotTurn(), expected);
}

} // namespace
