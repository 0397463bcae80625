#pragma once

#include "foundation/pose/CovPose.h"
#include "tracking/qualitytrack/GraphImage.h"
#include "tracking/qualitytrack/OverlapCandidate.h"

#include <posegraph/Slam.h>

#include <Eigen/Core>
#include <QString>
#include <foundation/util/PooledAllocator.h>
#include <sparsehash/dense_hash_map>
#include <sparsehash/sparsetable>

#include "render/blend/Command.h"
#include "tracking/qualitytrack/NodeIndex.h"

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <vector>

namespace rendering {
class BlenderAbstract;
}
namespace Utilities {
class OverlapEstimator;
}

namespace Core::Registration::QualityTrack::GraphOptimization {

// The quality track's model of the scan: one node per registered frame, edges
// for the fast-tracking motion between frames and for closed loops, and an
// incremental least-squares optimiser that keeps the poses consistent. After
// an optimisation the whole corrected trajectory goes to the blender as one
// batch of pose updates.
//
// A node stands for a reference point of its frame (the point at -offset in
// frame coordinates), not for the frame's origin: node pose n and frame pose
// f are related by f.xy = n.xy + R(n.phi)·offset, f.phi = n.phi. Poses that
// leave the graph are frame poses; measurements that enter it are converted.
//
// Used from the quality track's back-end thread only; no lock.
class PoseGraph {
public:
    using cov_pose_type = Utilities::Types::Basic::CovPose;
    using vector_type = Eigen::Vector2d;
    using CovarianceList = std::vector<Utilities::Types::Basic::CovMatrix3>;
    // Makes the optimiser of a new graph; tests hand in a recording one.
    using SlamFactory = std::function<std::unique_ptr<isam::Slam>()>;
    // A node of the optimiser: a frame's (which it names) or a loop anchor's.
    struct PoseNode : isam::NodeT<isam::Pose2d> {
        static constexpr unsigned kNoFrame = 0xFFFFFFFFu;
        unsigned frame = kNoFrame;
    };

    struct PrincipalNode {
        std::shared_ptr<GraphImage> image;
        std::shared_ptr<PoseNode> node;
    };

    // Batch interval of the optimiser's own schedule, out of reach so that the
    // graph alone decides when to run a batch step.
    static constexpr int kSlamBatchInterval = 424242;
    // The newest frames whose gray images stay as they came: those the
    // matching reads most. The older ones' are packed (GrayStore).
    static constexpr unsigned kNewestUnpacked = 16;

    // nFramesPerBatchOptimization below 1 is taken as 1. Without a factory the
    // graph uses the standard optimiser.
    PoseGraph(std::shared_ptr<rendering::BlenderAbstract> blender,
        std::shared_ptr<Utilities::OverlapEstimator> overlapEstimator, int nFramesPerBatchOptimization,
        bool useTagFilter, int tagFilter, double pixelSize, SlamFactory slamFactory = SlamFactory());
    ~PoseGraph();
    PoseGraph(const PoseGraph&) = delete;
    PoseGraph& operator=(const PoseGraph&) = delete;

    // Discards the old graph and starts a new one whose only node is `image`,
    // fixed at the origin.
    void initialize(const GraphImage& image);
    // Adds `image` linked to frame `referenceId` (to the newest frame when
    // referenceId < 1) by `motion`, the new frame's pose in the reference
    // frame. Throws InputArgumentException before changing anything when the
    // graph was not initialised, the frame id is negative or already present,
    // or the reference frame does not exist.
    void insertNode(const GraphImage& image, const cov_pose_type& motion, int poseLabel, int referenceId);
    // A loop-closing constraint: `relative` is frame b's pose in frame a's
    // coordinates, attached to frame b at `point` (frame b coordinates). With a
    // missing frame it logs a warning and adds nothing.
    // Returns the constraint's anchor, which removeEdge takes; null when
    // nothing was added.
    const PoseNode* insertEdge(
        unsigned a, unsigned b, const cov_pose_type& relative, const vector_type& point);
    // Takes back a constraint insertEdge added to frame b (anchor and both
    // factors); false when there is no such constraint.
    bool removeEdge(unsigned b, const PoseNode* anchor);
    // A constraint insertEdge added, as it took it but for the covariance.
    struct LoopEdge {
        unsigned a = 0;
        unsigned b = 0;
        const PoseNode* anchor = nullptr;
        Utilities::Types::Basic::pose2 relative;
        vector_type point = vector_type::Zero();
    };
    // Every such constraint still in the graph, in the order they were added.
    void loopEdges(std::vector<LoopEdge>& out) const;
    // Takes the constraint at `anchor` (of frame b) out of the solve, or puts
    // it back; the anchor then follows its frame alone. False when there is
    // no such constraint.
    bool setEdgeActive(unsigned b, const PoseNode* anchor, bool active);
    // How a constraint, as insertEdge takes it, disagrees with the current
    // estimate: the anchor where the estimate puts it less where the
    // measurement does, in frame a's node coordinates (x, y in scan units,
    // then the turn). Throws InputArgumentException when a node is missing.
    Eigen::Vector3d edgeResidual(
        unsigned a, unsigned b, const cov_pose_type& relative, const vector_type& point);

    // Brings the estimate up to date when something changed: a batch step
    // every nFramesPerBatchOptimization inserted frames or when forced, else
    // one incremental step.
    void optimize(bool forceBatch);
    // A batch step now, even without a change.
    void optimizeNow();
    // Optimises and sends the blender, ascending by id, the pose of every
    // frame that moved by more than a hundredth of a pixel (or 1e-5 rad)
    // since it was last sent, and always the newest frame's (the blender
    // keeps the poses of the frames between those it is sent and chains only
    // those after the newest). everyFrame sends all, as the scan's end does.
    void sendPoseUpdates(bool everyFrame = false);

    // Earlier frames that overlap frame `id`, ascending by id: every frame
    // before the newest one with an id of at most maxId, except `id` itself.
    // Found through a grid of the frames' positions (NodeIndex), not by
    // walking the whole scan.
    void collectCandidates(unsigned id, int maxId, std::list<OverlapCandidate>& out);
    // The same frames in the same order, each handed to visit as it is found,
    // without a list to build; visit returns false to end the walk. With
    // `accept`, only the frames whose id it accepts are looked at (before any
    // pose or overlap is computed for them).
    void visitCandidates(unsigned id, int maxId, const std::function<bool(const OverlapCandidate&)>& visit,
        const std::function<bool(unsigned)>& accept = {});

    // Removes the `count` newest frames with their loop anchors and factors;
    // returns how many were removed.
    int rollback(int count);
    // Deletes the optimiser, all nodes and all factors.
    void clear();

    bool hasGraph() const { return m_slam != nullptr; }
    bool hasNode(unsigned id) const;
    std::shared_ptr<GraphImage> getImage(unsigned id) const;
    // 0xFFFFFFFF without a graph or without a (main-chain) frame.
    unsigned lastNodeId() const;
    double pixelSize() const { return m_pixelSize; }
    // Where pose batches go; the back end posts its highlight sets there too.
    const std::shared_ptr<rendering::BlenderAbstract>& blender() const { return m_blender; }

    // Uncertainty of frame b's node relative to frame a's, with a known.
    // Throws InputArgumentException when a node is missing.
    Utilities::Types::Basic::CovMatrix3 relativeCovariance(unsigned a, unsigned b);
    // The same for every listed candidate, in list order.
    void relativeCovariances(unsigned a, const std::list<OverlapCandidate>& nodes, CovarianceList& out);
    // relativeCovariance(candidate, b) for every listed candidate, in list
    // order: the same numbers from one recovery, whose cost grows with the
    // scan, instead of one each.
    void relativeCovariancesOf(unsigned b, const std::list<OverlapCandidate>& nodes, CovarianceList& out);

    // Writes "graphEdges.txt", "graphNodes.txt" and the optimiser's own
    // "samGraph.txt" into `folder`, creating it when needed. A file that
    // cannot be written is skipped.
    void dumpGraph(const QString& folder);

private:
    // Either every candidate's covariance with `id` known, or `id`'s with each candidate known.
    void covariancesWith(
        unsigned id, const std::list<OverlapCandidate>& nodes, CovarianceList& out, bool candidatesKnown);
    using Factor = isam::Factor;
    // Factors and loop anchors stay as long as the graph keeps them; their
    // room comes from the pooled blocks' chunks, so that a node or an edge
    // of the graph allocates nothing of its own.
    struct PooledDelete {
        std::size_t bytes = 0;
        template <typename T> void operator()(T* object) const noexcept
        {
            object->~T();
            pb_utilities::giveBackPooledBlock(object, bytes);
        }
    };
    template <typename T> using Pooled = std::unique_ptr<T, PooledDelete>;
    template <typename T, typename... Args> static Pooled<T> makePooled(Args&&... args);

    PoseNode* node(unsigned id) const;
    // The newest frame (with the tag filter: of the given tag), -1 when none.
    int newestId(bool filterByTag, int tag) const;
    Eigen::Vector2d offsetOf(unsigned id) const;
    isam::Pose2d framePose(unsigned id) const;
    void storeNode(const GraphImage& image, const std::shared_ptr<PoseNode>& node);
    void addFactor(Pooled<Factor> factor);
    void insertBridgeEdges(const GraphImage& image, const cov_pose_type& motion);
    // A node's optimiser value as last seen by one of the two followers below.
    struct SeenValue {
        double x = 0.0;
        double y = 0.0;
        double t = 0.0;
        bool valid = false;
        // Waiting in the follower's list of frames to look at again.
        bool listed = false;
        // True, and the value taken, when `value` is farther from it than
        // the tolerances (in translation, in angle).
        bool update(const isam::Pose2d& value, double translation, double angle);
    };
    // Files again in the position grid every frame whose optimiser value
    // moved far enough since it was last filed.
    void refreshIndex();
    void forgetSeen(unsigned id);
    // Lists the frames whose estimate the optimiser wrote since the last
    // look, for both followers: only those can have moved.
    void takeMoved();
    void noteMoved(unsigned id);

    std::shared_ptr<rendering::BlenderAbstract> m_blender;
    std::shared_ptr<Utilities::OverlapEstimator> m_overlapEstimator;
    int m_nFramesPerBatchOptimization;
    double m_pixelSize;
    SlamFactory m_slamFactory;
    std::unique_ptr<isam::Slam> m_slam;
    bool m_dirty = false;
    int m_nodesSinceBatch = 0;
    // Its groups grow by one node a frame: from pooled blocks.
    google::sparsetable<PrincipalNode, google::DEFAULT_SPARSEGROUP_SIZE,
        pb_utilities::PooledAllocator<PrincipalNode>>
        m_nodes;
    std::multimap<int, Pooled<PoseNode>, std::less<int>,
        pb_utilities::PooledAllocator<std::pair<const int, Pooled<PoseNode>>>>
        m_anchorNodes;
    std::vector<Pooled<Factor>> m_factors;
    // covariancesWith's nodes and blocks, kept from call to call.
    std::vector<isam::Node*> m_covarianceNodes;
    std::vector<Eigen::Matrix3d> m_covarianceBlocks;
    bool m_useTagFilter;
    int m_tagFilter;
    // By frame id: the values last sent to the blender and last filed in
    // the position grid.
    std::vector<SeenValue> m_sent;
    std::vector<SeenValue> m_filed;
    // Frames to look at again, by follower; each listed once (SeenValue::listed).
    std::vector<unsigned> m_unsent;
    std::vector<unsigned> m_unfiled;
    std::vector<isam::Node*> m_movedNodes;
    // By frame id, what following the optimiser's moves reads of a frame,
    // flat: no table lookup nor a visit to the frame's image per move.
    struct FrameSlot {
        const PoseNode* node = nullptr;
        Eigen::Vector2d offset = Eigen::Vector2d::Zero();
        int tag = 0;
    };
    std::vector<FrameSlot> m_frames;
    const FrameSlot* frameSlot(unsigned id) const
    {
        return id < m_frames.size() && m_frames[id].node ? &m_frames[id] : nullptr;
    }
    std::vector<unsigned> m_sending;
    // By frame id: picked for this sending (when too many to sort).
    std::vector<unsigned char> m_picked;
    // Batches of pose updates, reused once the blender let go of them: a
    // page's worth is sent after every loop closure.
    std::vector<boost::shared_ptr<rendering::Command::PoseUpdates>> m_updateBuffers;
    boost::shared_ptr<rendering::Command::PoseUpdates> updateBuffer();
    NodeIndex m_index;
    // The largest reference-point offset filed: how far an angle change
    // moves a frame's place.
    double m_largestOffset = 0.0;
    std::vector<unsigned> m_nearby;
    std::shared_ptr<GrayStore> m_grayStore = std::make_shared<GrayStore>();
    // The lowest id whose gray image may not be packed yet: every older
    // frame's is (or could not be).
    unsigned m_unpackedFrom = 0;
};

} // namespace Core::Registration::QualityTrack::GraphOptimization
