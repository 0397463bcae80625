#pragma once

#include "tracking/match/AlignmentWorkspace.h"
#include "tracking/match/Association.h"
#include "tracking/match/PoseSolverAbstract.h"
#include "tracking/qualitytrack/EdgeSearchSteps.h"
#include "tracking/qualitytrack/FinalAttempts.h"
#include "tracking/qualitytrack/GraphImage.h"
#include "tracking/qualitytrack/LoopClosingChannel.h"
#include "tracking/qualitytrack/OverlapCandidate.h"
#include "tracking/qualitytrack/PoseGraph.h"
#include "tracking/qualitytrack/QualityTrackRequest.h"
#include "tracking/qualitytrack/QualityTrackResult.h"

#include <foundation/pose/CovPose.h>
#include <foundation/threading/LockedQueue.h>

#include <QString>
#include <foundation/util/PooledAllocator.h>
#include <opencv2/core/types.hpp>
#include <sparsehash/sparsetable>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace Core::Registration::Matching::FeatureBased {
namespace Associator {
class BriefAssociatorQuality;
}
namespace PoseSolver {
class CovPoseSolverAbstract;
}
} // namespace Core::Registration::Matching::FeatureBased

namespace Core::Registration::Matching::AreaBased {
class LucasKanadeMatcherAbstract;
} // namespace Core::Registration::Matching::AreaBased

namespace Core::Registration::QualityTrack {

class NodeSelector;
class QTMatchingStrategy;

using RequestQueue = LockedQueue<QualityTrackRequestPtr>;
using ResultQueue = LockedQueue<QualityTrackResultPtr>;

// Thresholds of one descriptor-edge search; an existing node and a hotspot
// frame (relocalisation after a lift-off) are searched with different ones.
struct EdgeCreationParams {
    float minCoverage;
    float maxCoverageGap;
    float minCoverageBoth;
    float minCountRatio;
    // At least this many associations accept without the coverage and
    // intensity checks.
    int directAcceptCount;
    float scaleStep;
    int maxAlignmentError;

    static EdgeCreationParams forExistingNode() { return {0.15f, 0.25f, 0.075f, 0.5f, 35, 1.0f, 20}; }
    static EdgeCreationParams forHotspot() { return {0.02f, 0.25f, 0.02f, 0.5f, 10000, 4.0f, 20}; }
};

struct EdgeLogEntry {
    enum EKind { EKind_Brief = 1, EKind_LucasKanade = 3 };
    int from;
    int to;
    Utilities::Types::Basic::CovPose relativePose;
    int kind;
};

// The quality track's worker: takes the front end's requests, registers each
// frame in the pose graph, connects frames to older parts of the scan by
// descriptor edges, hands loop-closing attempts to the area matcher and
// applies its answers, relocalises after a lift-off, and has the pose graph
// post the optimised trajectory to the blender. Reports to the front end
// through the result queue.
//
// Everything here runs on the back end's own thread (or, in tests, on the
// caller's through runPass); only the queues, the finalize hand-shake and the
// stop flag are shared.
class QTBackEnd {
public:
    using GraphImagePtr = GraphOptimization::GraphImagePtr;
    using OverlapCandidate = GraphOptimization::OverlapCandidate;

    // Loop-closing attempts need at least this overlap when no channel tells
    // its own.
    static constexpr double kDefaultMinimumOverlap = 0.15;
    // A pass waits this long for its first request.
    static constexpr int kPollMilliseconds = 20;
    // Two seconds of the scanner's frames: while no more requests wait than
    // this, a pass ends after one frame of the path (see runPass).
    static constexpr std::size_t kCatchUpBacklog = 60;
    // The last alignment matches a pair of frames only where no edge links
    // (and no attempt tried) frames within kFinalEdgeWindow ids of both yet.
    // A match becomes an edge when another within kFinalEdgeNeighbourhood
    // ids of both its frames moves them the same way, to within
    // kFinalEdgeAgreementPixels, or when it moves them by at most
    // kFinalEdgeNudgePixels, and stays when the joint solve leaves it
    // within kFinalEdgeResidualPixels of what it measured.
    static constexpr int kFinalEdgeWindow = 5;
    static constexpr int kFinalEdgeNeighbourhood = 30;
    static constexpr double kFinalEdgeAgreementPixels = 2.0;
    static constexpr double kFinalEdgeResidualPixels = 1.0;
    static constexpr double kFinalEdgeNudgePixels = 4.0;
    // A match must also lay the newer frame over the older one at most
    // kFinalEdgeLiveShare times (plus kFinalEdgeGrayLevels) as far off in
    // gray levels as the live graph does, and at most kFinalEdgeFloorShare
    // times as far off as the fast track lays either frame over the one
    // before it; one at most kFinalEdgeEvidentShare of the live graph's
    // difference needs no neighbouring match to confirm it.
    static constexpr double kFinalEdgeLiveShare = 1.1;
    static constexpr double kFinalEdgeGrayLevels = 1.0;
    static constexpr double kFinalEdgeFloorShare = 1.4;
    static constexpr double kFinalEdgeEvidentShare = 0.8;
    // Frames with only some ink aligned by gray levels (see kSparseStride):
    // lines or a few strokes cover little of the frames, so a turn the live
    // graph has wrong changes the pair's difference by less than
    // kFinalEdgeEvidentShare could show. A match that lays them over each
    // other at most kGrayLevelsEvidentShare times as far off as the live
    // graph does is evident there.
    static constexpr double kGrayLevelsEvidentShare = 0.9;
    // Along the path, a run of steps next to a frame over ink that no edge
    // of at most kBridgeReach ids spans, one of whose motions is the only
    // measure of its step (no cycle of the motions between frames over ink
    // and the live graph's edges holds it), is bridged: where the fast
    // track took a line for its neighbour, nothing else would tell. The
    // frame over ink nearest before the run is matched against each later
    // one up to the nearest one after it, and each one in between against
    // that one; only the two nearest when they lie more than
    // kBridgeStarReach ids apart, none beyond kBridgeReach, and never
    // next-door frames, which the fast track matched. A bridge joins the
    // graph only where its pixels show the live graph clearly off (see
    // kFinalEdgeEvidentShare), once the rows are settled, with its standard
    // deviations scaled by kBridgeSigmaShare.
    //
    // Over frames off ink (a title's large letters, ruled lines, a few
    // strokes, a picture's soft shades) the area matcher finds few corners
    // to follow: the fast track's chain turns by tenths of a degree a step
    // there, or leaves the sensor's guess where ink gives way to lines. So
    // pairs with such a frame along the path are bridged by their gray
    // levels as a whole (FinalAttempt::byGrayLevels): next door where ink
    // gives way to them or back and no edge of at most kBridgeReach ids
    // spans the step, next door all along them, and kSparseStride ids apart
    // all along them. Such a bridge keeps the uncertainty its pixels leave:
    // tight across lines and in the turn, loose along lines, where the
    // motions know better.
    static constexpr int kBridgeReach = 20;
    static constexpr int kBridgeStarReach = 8;
    static constexpr double kBridgeSigmaShare = 0.1;
    static constexpr int kSparseStride = 4;
    // After the last alignment's solve, a final edge left more than
    // kFinalEdgeResidualPixels from what it measured stays only where its
    // frames' pixels agree at most kFinalEdgeEvidentShare as far off at its
    // own placement as at the solve's, or as at the live graph's (its match
    // was evident). An edge of the live graph left more
    // than kConflictPixels off is solved without: it stays out when its
    // frames' pixels agree at most kConflictShare as far off at that
    // placement as at its own, or when the final edges still in are left at
    // most kConflictFinalsShare as far off without it. At most
    // kConflictTrials such solves, in at most kConflictRounds rounds.
    static constexpr double kConflictPixels = 2.0;
    static constexpr double kConflictShare = 0.8;
    static constexpr double kConflictFinalsShare = 0.5;
    static constexpr int kConflictTrials = 40;
    static constexpr int kConflictRounds = 3;

    // loopClosing may be null: loop closing by area matching is then off.
    QTBackEnd(RequestQueue* requests, ResultQueue* results, std::mutex* finalizeMutex,
        std::condition_variable* finalizeCondition, std::shared_ptr<LoopClosingChannel> loopClosing,
        double featureSigma, double minDistImagesExcluded, std::shared_ptr<NodeSelector> nodeSelector,
        std::shared_ptr<Matching::FeatureBased::Associator::BriefAssociatorQuality> associator,
        std::shared_ptr<Matching::FeatureBased::PoseSolver::CovPoseSolverAbstract> poseSolver,
        std::shared_ptr<GraphOptimization::PoseGraph> poseGraph, int supporterUncertainty,
        int nLastImagesExcluded, int nAssociationsMin, int nAssociationsMinHotspot,
        int nFramesEdgeCreationDisabled, int lkmFallbackDelay, bool useTagFilter, int tagFilter);
    ~QTBackEnd();
    QTBackEnd(const QTBackEnd&) = delete;
    QTBackEnd& operator=(const QTBackEnd&) = delete;

    // Passes until stop() is called; the body of the back end's thread. A
    // failure inside one request is logged and the loop goes on.
    void run();
    // One pass: the waiting requests (the first waited for up to 20 ms), the
    // deferred hotspot frame or one candidate step, publication, closed loops.
    // A frame of the path ends the pass while at most kCatchUpBacklog
    // requests wait behind it: every frame then gets a candidate step of its
    // own and the graph grows the same way however the frames' arrival is
    // timed. Further behind, a pass takes the requests beyond that backlog
    // at once, so that the back end catches up with a live scan.
    void runPass();
    // With one request per pass, every request ends its pass, however far
    // the back end has fallen behind: a replay repeats itself on any load.
    // Set before the first pass.
    void setOneRequestPerPass(bool on) { m_oneRequestPerPass = on; }
    // The last alignment at the scan's end, before the last solve: every
    // frame over ink is matched by area against the older frame it overlaps
    // most beyond its own stretch of the path (a neighbouring row) where no
    // edge links the two yet, and each match joins the graph as an edge.
    // This joins rows the live matching missed while the hand moved; the
    // live view is not touched. Each match gets a matcher of its own from
    // makeMatcher, so the matches can run side by side and still come out
    // the same. Null: no such alignment. Set before the first pass.
    void setFinalAlignment(FinalMatcherFactory makeMatcher) { m_makeFinalMatcher = std::move(makeMatcher); }
    // How many threads the last alignment's matches run on; 0, the default:
    // as many as defaultFinalAttemptThreads(). The outcome is the same for
    // any number. Set before the first pass.
    void setFinalAlignmentThreads(int threads) { m_finalThreads = threads; }
    // Ends run() after the request under way; callable from any thread.
    void stop() { m_stop = true; }
    bool stopRequested() const { return m_stop; }

    // Connects `image` to older parts of the graph. For a node of the graph:
    // the number of descriptor edges created. For a frame not yet in the
    // graph (a hotspot frame): 1 when it was matched to a hotspot and
    // inserted, 0 when not, -1 when there was no hotspot to try.
    int createBriefEdges(const GraphImagePtr& image);
    // The newest id at or below `id` where the distance travelled back from
    // `id` exceeds maxDistance, or nLastImagesExcluded frames with a distance
    // lie after it; 0 when the walk reaches the start.
    int exclusionBoundary(int id, double maxDistance) const;

    const std::vector<EdgeLogEntry>& edgeLog() const { return m_edgeLog; }
    const QTMatchingStrategy& strategy() const { return *m_strategy; }
    const EdgeCreationParams& edgeParams() const { return m_edgeParams; }

private:
    void handle(const QualityTrackRequestPtr& request);
    void handleInsert(const std::shared_ptr<QTInsertRequest>& request);
    void handleHotspotInsert(const QTInsertRequest& request);
    void handleFinalize(QTFinalizeRequest& request);
    void answerFinalize(QTFinalizeRequest& request);
    void candidateStep();
    // See setFinalAlignment; true when it left the graph solved.
    bool alignNeighbouringRows();
    // See kBridgeReach: hands each bridge (older frame, newer frame, where
    // the live graph places the newer over the older) to tryPair, beside the
    // pairs already linked or tried (`linked`, which gets them too); returns
    // how many. byGrayLevels: see FinalAttempt.
    using PairTry = std::function<void(const GraphOptimization::GraphImage& older,
        const GraphOptimization::GraphImage& newer, const Utilities::Types::Basic::pose2& guess,
        bool byGrayLevels)>;
    int bridgeUnspannedSteps(std::set<std::pair<int, int>>& linked, const PairTry& tryPair);
    struct ConflictOutcome {
        int finalDropped = 0;
        int liveDropped = 0;
        int trials = 0;
    };
    // See kConflictPixels: settles the edges that disagree with the solve,
    // taking back final edges (their anchors in `finals`, erased from it;
    // those in `evident` stay) and live ones; leaves the graph solved.
    ConflictOutcome settleConflictingEdges(std::set<const GraphOptimization::PoseGraph::PoseNode*>& finals,
        const std::set<const GraphOptimization::PoseGraph::PoseNode*>& evident);
    // How far off in gray levels frame b lies over frame a at `pose` (frame
    // b's in frame a's coordinates); not a number without both images.
    double placementError(unsigned a, unsigned b, const Utilities::Types::Basic::pose2& pose);
    // The frame the graph has just before frame id along the path, with
    // frame id placed over it: what a right match between frames looks like
    // here. None without both images.
    std::optional<FinalAttempt::Placed> frameBefore(int id);
    void attemptLoopClosing(int id);
    bool applyClosures();
    void resetScan();
    void rollback(int count);
    void cancelPending();
    void dump(const QString& directory);

    void recordFrame(const GraphOptimization::GraphImage& image, const Utilities::Types::Basic::CovPose& pose,
        int poseLabel);
    void storeDistance(int id, const Utilities::Types::Basic::CovPose& pose);
    void sendResult(int imageId, bool registered, int sequence, int type);
    void postHighlight(const std::set<int>& ids);
    // Centre (and radius) of the smallest circle around the image features
    // taking part in the associations.
    bool featuresCentre(const Matching::FeatureBased::AssociationList& associations,
        const GraphOptimization::GraphImage::FeatureList& features, cv::Point2d& centre, double& radius);
    void insertBriefEdge(
        int from, int to, const Utilities::Types::Basic::CovPose& pose, const cv::Point2d& centre, int kind);
    int lastNodeId() const;
    bool endsPass(const QualityTrackRequestPtr& handled) const;

    std::atomic<bool> m_stop{false};
    bool m_oneRequestPerPass = false;
    FinalMatcherFactory m_makeFinalMatcher;
    int m_finalThreads = 0;
    RequestQueue* m_requests;
    ResultQueue* m_results;
    std::mutex* m_finalizeMutex;
    std::condition_variable* m_finalizeCondition;
    std::shared_ptr<LoopClosingChannel> m_loopClosing;
    std::shared_ptr<NodeSelector> m_nodeSelector;
    std::shared_ptr<Matching::FeatureBased::Associator::BriefAssociatorQuality> m_associator;
    std::shared_ptr<Matching::FeatureBased::PoseSolver::CovPoseSolverAbstract> m_poseSolver;
    std::shared_ptr<GraphOptimization::PoseGraph> m_poseGraph;
    std::unique_ptr<Matching::FeatureBased::AlignmentWorkspace> m_alignmentWorkspace;
    std::unique_ptr<QTMatchingStrategy> m_strategy;
    // The extra turns the descriptor-edge search tries next.
    EdgeSearchSteps::TurnSequences m_turns;
    double m_featureSigma;
    int m_supporterUncertainty;
    double m_minDistImagesExcluded;
    int m_nLastImagesExcluded;
    int m_nAssociationsMin;
    int m_nAssociationsMinHotspot;
    int m_nFramesEdgeCreationDisabled;
    double m_minimumOverlap;
    // Its groups grow by one entry a frame: from pooled blocks.
    using DistanceTable = google::sparsetable<double, google::DEFAULT_SPARSEGROUP_SIZE,
        pb_utilities::PooledAllocator<double>>;
    DistanceTable m_distances;
    bool m_firstImage = true;
    std::vector<std::pair<int, int>> m_hotspotCandidates;
    int m_lastHotspotSequence = 0;
    bool m_sectorsReported = false;
    bool m_useTagFilter;
    int m_tagFilter;
    std::vector<EdgeLogEntry> m_edgeLog;
    EdgeCreationParams m_edgeParams = EdgeCreationParams::forExistingNode();

    // State that lasts from pass to pass.
    int m_lastTickedNodeId = -1;
    int m_lastInsertSequence = -1;
    bool m_candidatesStale = true;
    bool m_publishPending = false;
    std::shared_ptr<QTInsertRequest> m_deferredHotspot;

    // Scratch of the edge search, kept so that a search allocates little.
    Matching::FeatureBased::AssociationList m_associations;
    Matching::FeatureBased::PoseSolver::PointList m_firstPoints;
    Matching::FeatureBased::PoseSolver::PointList m_secondPoints;
    std::vector<cv::Point2f> m_centrePoints;
    // The frames near the searched one, those chosen from them and their
    // search windows. The list keeps its nodes between searches (the graph's
    // covariances take a list); the images are let go at each search's end.
    std::vector<OverlapCandidate> m_overlapping;
    std::vector<OverlapCandidate> m_chosen;
    std::list<OverlapCandidate> m_candidates;
    std::vector<Utilities::Types::Basic::CovMatrix3> m_covariances;
    std::vector<GraphOptimization::PoseGraph::LoopEdge> m_loopEdges;
};

} // namespace Core::Registration::QualityTrack
