// The last alignment at the scan's end: frames over ink matched by area
// against the older frames they overlap that no edge links them to yet, each
// match an edge of the graph before the last solve.
#include "QualityTrackFixture.h"

#include "tracking/match/LucasKanadeMatcherAbstract.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

using namespace qualitytrack_test;

namespace {

using Core::Registration::Matching::AreaBased::LucasKanadeMatcherAbstract;
using Utilities::Types::Basic::affine2;
using Core::Registration::Matching::AreaBased::LucasKanadeMatchResult;

// Knows every frame by its pixels and answers with the frames' true
// relative pose, as a perfect area matcher would.
class TruthfulMatcher : public LucasKanadeMatcherAbstract {
public:
    explicit TruthfulMatcher(const std::vector<ScanFrame>& frames)
        : m_frames(frames)
    {
    }

    bool match(const std::shared_ptr<Core::CoreTypes::FeatureImage>&,
        const std::shared_ptr<Core::CoreTypes::FeatureImage>&) override
    {
        ADD_FAILURE() << "the last alignment only matches images";
        return false;
    }

    LucasKanadeMatchResult matchImages(const cv::Mat& first, const cv::Mat& second, const pose2&,
        const affine2&, const std::shared_ptr<const FeatureList>&) override
    {
        LucasKanadeMatchResult result;
        const auto a = indexOf(first), b = indexOf(second);
        if (a < 0 || b < 0) {
            ADD_FAILURE() << "asked to match pixels of no frame";
            return result;
        }
        pairs.emplace(m_frames[a].image->frameNumber(), m_frames[b].image->frameNumber());
        result.ok = true;
        result.pose.pose = relativePose(m_frames[a].truth, m_frames[b].truth);
        result.pose.covariance = CovMatrix3::diagonal(1e-6, 1e-6, 1e-8);
        return result;
    }

    void reset() override { }
    double minimumOverlap() const override { return 0.15; }

    std::set<std::pair<int, int>> pairs; // (older, newer) frame ids asked for

private:
    int indexOf(const cv::Mat& pixels) const
    {
        for (std::size_t i = 0; i < m_frames.size(); ++i)
            if (m_frames[i].image->getGrayImage().image().mat().data == pixels.data)
                return static_cast<int>(i);
        return -1;
    }

    const std::vector<ScanFrame>& m_frames;
};

struct Finalized {
    std::vector<EdgeLogEntry> before; // the edges when the last frame was in
    std::vector<EdgeLogEntry> after;
    std::vector<rendering::Command::PoseUpdate> poses;
};

Finalized finalizeScan(const std::vector<ScanFrame>& frames, const std::shared_ptr<TruthfulMatcher>& matcher)
{
    SteppedQualityTrack track;
    track.backEnd->setOneRequestPerPass(true);
    track.backEnd->setFinalAlignment(matcher);
    for (const auto& frame : frames) {
        track.frontEnd.insert(*frame.image, false);
        track.settle();
    }
    Finalized out;
    out.before = track.backEnd->edgeLog();
    track.requests.push(std::make_shared<QTFinalizeRequest>());
    track.settle();
    out.after = track.backEnd->edgeLog();
    if (const rendering::Command* batch = track.lastPoseBatch())
        out.poses = *batch->poseUpdates;
    return out;
}

TEST(FinalAlignment, FramesTheLiveMatchingLeftUnlinkedAreJoinedAtTheEnd)
{
    Sweep sweep;
    const auto frames = sweep.frames(Sweep::circle(40, 50.0));
    auto matcher = std::make_shared<TruthfulMatcher>(frames);
    const Finalized scan = finalizeScan(frames, matcher);

    ASSERT_GT(scan.after.size(), scan.before.size());
    std::set<std::pair<int, int>> linked;
    for (const EdgeLogEntry& e : scan.before)
        linked.insert(std::minmax(e.from, e.to));
    std::set<std::pair<int, int>> added;
    for (std::size_t k = scan.before.size(); k < scan.after.size(); ++k) {
        const EdgeLogEntry& e = scan.after[k];
        EXPECT_EQ(e.kind, EdgeLogEntry::EKind_LucasKanade);
        EXPECT_LT(e.from, e.to);
        // Never a pair an edge already linked.
        EXPECT_EQ(linked.count(std::minmax(e.from, e.to)), 0U) << e.from << " - " << e.to;
        added.insert({e.from, e.to});
    }
    EXPECT_EQ(added, matcher->pairs);

    // The page stays where the truth is.
    ASSERT_EQ(scan.poses.size(), frames.size());
    for (const auto& update : scan.poses) {
        const pose2& truth = frames.at(update.id - 1).truth;
        EXPECT_LT(std::hypot(update.x - truth.x, update.y - truth.y), 0.05) << "frame " << update.id;
    }
}

TEST(FinalAlignment, WithoutAMatcherTheEndAddsNoEdge)
{
    Sweep sweep;
    const auto frames = sweep.frames(Sweep::circle(40, 50.0));
    const Finalized scan = finalizeScan(frames, nullptr);
    EXPECT_EQ(scan.after.size(), scan.before.size());
}

} // namespace
