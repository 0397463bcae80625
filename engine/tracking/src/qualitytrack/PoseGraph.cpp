/*
 * Keeps the graph of scan frames that iSAM optimises: frames become nodes, measured motions and
 * loop matches become factors, and the solved poses go to the blender and to the search for
 * overlapping frames. The initialize method must run before frames are inserted. Changes set
 * m_dirty, and code that needs solved poses calls optimize first, which does nothing on an
 * unchanged graph. Nodes and factors are owned here while the optimiser holds plain pointers to
 * them, so removal detaches them there before freeing them. Moved frames are queued twice, for the
 * blender and for the position grid, each with its own tolerance.
 */
#include "tracking/qualitytrack/PoseGraph.h"

#include <algorithm>

#include "GraphImageFields.h"
#include "foundation/exceptions/CoreExceptions.h"
#include "foundation/util/PooledAllocator.h"
#include "render/blend/BlenderAbstract.h"
#include "render/blend/Command.h"
#include "tracking/qualitytrack/OverlapEstimator.h"
#include "tracking/qualitytrack/SqrtInformation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <iostream>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace Core::Registration::QualityTrack::GraphOptimization {

namespace {

using Utilities::Exceptions::InputArgumentException;
using Utilities::Types::Basic::CovMatrix3;

constexpr unsigned kNoNode = 0xFFFFFFFFu;

Eigen::Matrix2d rotation(double phi)
{
    const double c = std::cos(phi);
    const double s = std::sin(phi);
    Eigen::Matrix2d r;
    r << c, -s, s, c;
    return r;
}

// Stiff enough that an anchor moves with its frame, loose enough for the solver.
const Eigen::Matrix3d& anchorBinding()
{
    static const Eigen::Matrix3d r
        = sqrtInformation(CovMatrix3::diagonal(3.2383383609600005e-12, 3.2383383609600005e-12, 6.25e-11));
    return r;
}

// The weak prior that starts a chain with no predecessor.
const Eigen::Matrix3d& chainStartPrior()
{
    // Standard deviations of 0.001 along each axis and about 0.032 rad in angle, far looser than
    // the prior initialize puts on the first frame.
    static const Eigen::Matrix3d r = sqrtInformation(CovMatrix3::diagonal(1e-6, 1e-6, 0.001));
    return r;
}

isam::Properties graphProperties()
{
    isam::Properties p;
    p.verbose = false;
    p.quiet = true;
    p.forceNumericalJacobian = false;
    p.epsilon = 0.0001;
    p.maxIterations = 20;
    p.modUpdate = 1;
    // For a batch step optimize sets this to 1 for a single update and then puts the interval
    // back.
    p.modBatch = PoseGraph::kSlamBatchInterval;
    p.modSolve = 1;
    // The periodic batch step relinearises what drifted, not the whole scan.
    p.batchRelinearizeThreshold = 1e-3;
    return p;
}

} // namespace

template <typename T, typename... Args> PoseGraph::Pooled<T> PoseGraph::makePooled(Args&&... args)
{
    static_assert(sizeof(T) <= pb_utilities::kLargestPooledBlock && alignof(T) <= alignof(std::max_align_t),
        "a pooled block holds it");
    void* block = pb_utilities::takePooledBlock(sizeof(T));
    // Until the Pooled pointer exists nothing owns the block, so a throwing constructor has to
    // hand it back here.
    try {
        // The deleter carries the size of the concrete type, which would otherwise be lost once
        // the pointer is turned into a Pooled<Factor>.
        return Pooled<T>(new (block) T(std::forward<Args>(args)...), PooledDelete{sizeof(T)});
    } catch (...) {
        pb_utilities::giveBackPooledBlock(block, sizeof(T));
        throw;
    }
}

// The batch interval is raised to at least 1 because optimize divides by it. Grid cells are half
// the estimator's reach wide: with a reach of 100 they are 50, and a search of radius 107 spans
// five or six columns.
PoseGraph::PoseGraph(std::shared_ptr<rendering::BlenderAbstract> blender,
    std::shared_ptr<Utilities::OverlapEstimator> overlapEstimator, int nFramesPerBatchOptimization,
    bool useTagFilter, int tagFilter, double pixelSize, SlamFactory slamFactory)
    : m_blender(std::move(blender))
    , m_overlapEstimator(std::move(overlapEstimator))
    , m_nFramesPerBatchOptimization(std::max(1, nFramesPerBatchOptimization))
    , m_pixelSize(pixelSize)
    , m_slamFactory(slamFactory ? std::move(slamFactory) : [] { return std::make_unique<isam::Slam>(); })
    , m_useTagFilter(useTagFilter)
    , m_tagFilter(tagFilter)
    , m_index(0.5 * (m_overlapEstimator ? m_overlapEstimator->reach() : 1.0))
{
}

PoseGraph::~PoseGraph()
{
    // Fixes the order of destruction, optimiser before nodes and factors, whatever order the
    // members are declared in.
    clear();
}

void PoseGraph::initialize(const GraphImage& image)
{
    clear();
    m_slam = m_slamFactory();
    m_slam->setProperties(graphProperties());
    // clear leaves this counter alone, so a new graph has to reset it.
    m_nodesSinceBatch = 0;

    auto poseNode = std::make_shared<PoseNode>();
    storeNode(image, poseNode);
    m_slam->addNode(poseNode.get());
    // Pins the first node at the origin. A square-root information of 50000 means a standard
    // deviation of 0.00002, so the rest of the graph settles around this node.
    addFactor(makePooled<isam::Pose2d_Factor>(
        poseNode.get(), isam::Pose2d(0.0, 0.0, 0.0), 50000.0 * Eigen::Matrix3d::Identity()));
}

// Adds a frame and the factor that ties it to an earlier one. A referenceId of 1 or more names
// that frame; anything lower means the newest frame with the same tag, or simply the newest when
// tags are not used. The arguments are checked before anything changes, so a throw leaves the
// graph as it was.
void PoseGraph::insertNode(
    const GraphImage& image, const cov_pose_type& motion, int poseLabel, int referenceId)
{
    if (!m_slam || image.getId() < 0 || hasNode(fields::id(image)))
        throw InputArgumentException();
    if (referenceId >= 1 && !hasNode(static_cast<unsigned>(referenceId)))
        throw InputArgumentException();

    // Has to be looked up before storeNode, after which the new frame itself could be found as the
    // newest.
    const int predecessor = newestId(m_useTagFilter, fields::tag(image));
    auto poseNode = std::allocate_shared<PoseNode>(pb_utilities::PooledAllocator<PoseNode>());
    m_slam->addNode(poseNode.get());
    m_dirty = true;
    storeNode(image, poseNode);
    ++m_nodesSinceBatch;

    // With no earlier frame to hang on to, the node gets a prior at the origin instead of a motion
    // factor; without one its pose would be undetermined.
    if (predecessor < 0) {
        addFactor(makePooled<isam::Pose2d_Factor>(poseNode.get(), isam::Pose2d(), chainStartPrior()));
        return;
    }

    const unsigned reference = referenceId >= 1 ? static_cast<unsigned>(referenceId) : unsigned(predecessor);
    const Eigen::Vector2d translation(motion.pose.x, motion.pose.y);
    // The motion is between frame poses, but the factor joins node poses, which lie an offset
    // away, so both offsets are worked in. With both offsets (10, 0), a translation of (5, 0) and
    // a quarter turn, the result is (10 + 5 - 0, 0 - 10) = (15, -10).
    const Eigen::Vector2d measured
        = offsetOf(reference) + translation - rotation(motion.pose.phi) * fields::offset(image);
    addFactor(makePooled<isam::Pose2d_Pose2d_Factor>(node(reference), poseNode.get(),
        isam::Pose2d(measured.x(), measured.y(), motion.pose.phi), sqrtInformation(motion.covariance)));

    // Bridges are added only for a main-chain frame that hardly moved and was placed by its
    // predecessor, not by an explicit reference.
    if (m_useTagFilter && fields::tag(image) == m_tagFilter && poseLabel == 1
        && translation.norm() < static_cast<double>(0.01f) && referenceId < 1)
        insertBridgeEdges(image, motion);
}

// Ties a new main-chain frame to the newest frame of each other tag, using the part of the motion
// that falls after that frame's time. The new frame must already be stored, since its node is
// looked up by id.
void PoseGraph::insertBridgeEdges(const GraphImage& image, const cov_pose_type& motion)
{
    const unsigned newId = fields::id(image);
    // The previous frame of the main chain: the motion spans its time to ours.
    int previous = -1;
    // Runs from the highest id down and has to step over the new frame, which is already in the
    // table.
    for (auto it = m_nodes.nonempty_rbegin(); it != m_nodes.nonempty_rend(); ++it) {
        const unsigned id = fields::id(*it->image);
        if (id != newId && fields::tag(*it->image) == m_tagFilter) {
            previous = static_cast<int>(id);
            break;
        }
    }
    if (previous < 0)
        return;

    // Filter 1 gives tags 2 and 3, filter 2 gives 3 and 1, filter 3 gives 2 and 1; other filters
    // give none, and so no bridges.
    std::vector<int> otherTags;
    if (m_tagFilter == 1 || m_tagFilter == 3)
        otherTags.push_back(2);
    if (m_tagFilter == 1 || m_tagFilter == 2)
        otherTags.push_back(3);
    if (m_tagFilter == 2 || m_tagFilter == 3)
        otherTags.push_back(1);

    const std::int64_t tn = fields::timestamp(image);
    const std::int64_t tp = fields::timestamp(*getImage(static_cast<unsigned>(previous)));
    // Equal times would make the share below a division by zero.
    if (tn == tp)
        return;
    // Ten times the square-root information is a tenth of the motion's standard deviation, so
    // bridges pull harder than the motion factor itself.
    const Eigen::Matrix3d weight = 10.0 * sqrtInformation(motion.covariance);
    for (const int otherTag : otherTags) {
        const int edge = newestId(true, otherTag);
        // Only a frame with a higher id than the previous main-chain frame is bridged; this also
        // drops the -1 of a tag that has no frame.
        if (edge < previous)
            continue;
        const std::int64_t te = fields::timestamp(*getImage(static_cast<unsigned>(edge)));
        // With the previous frame at time 100, the other at 140 and the new one at 200, the share
        // is 60 / 100 = 0.6. The differences are taken as integers first, so large timestamps lose
        // no precision in the float.
        const float share = static_cast<float>(tn - te) / static_cast<float>(tn - tp);
        const Utilities::Types::Basic::pose2 scaled = motion.pose * share;
        const Eigen::Vector2d measured = offsetOf(static_cast<unsigned>(edge))
            + Eigen::Vector2d(scaled.x, scaled.y) - rotation(scaled.phi) * fields::offset(image);
        addFactor(makePooled<isam::Pose2d_Pose2d_Factor>(node(static_cast<unsigned>(edge)), node(newId),
            isam::Pose2d(measured.x(), measured.y(), scaled.phi), weight));
    }
}

// Adds a loop constraint from frame a to a point in frame b, as two factors joined by an extra
// anchor node. The returned pointer is the handle that removeEdge expects; it is owned here and
// dies with removeEdge, a rollback of frame b, or clear. An unknown frame yields null and leaves
// the graph unchanged.
const PoseGraph::PoseNode* PoseGraph::insertEdge(
    unsigned a, unsigned b, const cov_pose_type& relative, const vector_type& point)
{
    if (!hasNode(a) || !hasNode(b)) {
        qWarning("%s",
            qPrintable(
                QStringLiteral("Cannot insert edege %1-%2: one of the node doesn't exist!").arg(a).arg(b)));
        return nullptr;
    }

    // The anchor sits at frame b's `point` with frame b's orientation, so the
    // loop constraint acts where the two frames were matched.
    auto anchor = makePooled<PoseNode>();
    PoseNode* anchorNode = anchor.get();
    m_slam->addNode(anchorNode);
    m_dirty = true;
    // Filed under b, which may have several anchors, so that rollback and removeEdge find them by
    // that frame.
    m_anchorNodes.emplace(static_cast<int>(b), std::move(anchor));

    const Eigen::Vector2d ob = offsetOf(b);
    // Seen from the anchor, node b lies at the negated sum of offset and point: offset (10, 0) and
    // point (3, 4) give (-13, -4).
    addFactor(makePooled<isam::Pose2d_Pose2d_Factor>(anchorNode, node(b),
        isam::Pose2d(-(ob.x() + point.x()), -(ob.y() + point.y()), -0.0), anchorBinding()));

    const Eigen::Vector2d measured = offsetOf(a) + Eigen::Vector2d(relative.pose.x, relative.pose.y)
        + rotation(relative.pose.phi) * point;
    addFactor(makePooled<isam::Pose2d_Pose2d_Factor>(node(a), anchorNode,
        isam::Pose2d(measured.x(), measured.y(), relative.pose.phi), sqrtInformation(relative.covariance)));
    return anchorNode;
}

// Undoes one insertEdge and returns whether the anchor was found among those of frame b. The
// solved poses change only at the next optimize.
bool PoseGraph::removeEdge(unsigned b, const PoseNode* anchor)
{
    const auto anchors = m_anchorNodes.equal_range(static_cast<int>(b));
    for (auto it = anchors.first; it != anchors.second; ++it) {
        if (it->second.get() != anchor)
            continue;
        // The optimiser detaches the anchor's factors; they go before it.
        m_slam->removeNode(it->second.get());
        m_factors.erase(std::remove_if(m_factors.begin(), m_factors.end(),
                            [&](const Pooled<Factor>& factor) {
                                for (int i = 0; i < factor->numNodes(); ++i)
                                    if (factor->node(i) == anchor)
                                        return true;
                                return false;
                            }),
            m_factors.end());
        // Frees the anchor, so it comes last: the factor scan above still compares against its
        // address.
        m_anchorNodes.erase(it);
        m_dirty = true;
        return true;
    }
    return false;
}

// Tells how far the current poses are from a measured edge, in node a's coordinates, without
// adding it to the graph. It does not call optimize, so after recent changes the poses are those
// of the last solve.
Eigen::Vector3d PoseGraph::edgeResidual(
    unsigned a, unsigned b, const cov_pose_type& relative, const vector_type& point)
{
    if (!hasNode(a) || !hasNode(b))
        throw InputArgumentException();
    const Eigen::Vector2d q = offsetOf(b) + point;
    const isam::Pose2d estimated
        = node(b)->value().ominus(node(a)->value()).oplus(isam::Pose2d(q.x(), q.y(), 0.0));
    const Eigen::Vector2d measured = offsetOf(a) + Eigen::Vector2d(relative.pose.x, relative.pose.y)
        + rotation(relative.pose.phi) * point;
    // The remainder brings the angle difference into -pi to pi: 3.1 against -3.1 differs by 6.2,
    // which becomes about -0.083.
    return {estimated.x() - measured.x(), estimated.y() - measured.y(),
        std::remainder(estimated.t() - relative.pose.phi, 2.0 * M_PI)};
}

void PoseGraph::optimize(bool forceBatch)
{
    if (!m_dirty || !m_slam)
        return;

    isam::UpdateStats stats;
    // The counter is tested for a multiple, not a minimum: at an interval of 10, going from 9 to
    // 11 between two calls misses the batch at 10. It also stays 0 after a batch, so a loop edge
    // added before the next frame leads to another batch.
    if (forceBatch || m_nodesSinceBatch % m_nFramesPerBatchOptimization == 0) {
        std::cout << "Updating iSAM" << std::endl;
        isam::Properties properties = m_slam->properties();
        isam::Properties batch = properties;
        batch.modBatch = 1;
        // Asked for (the scan's end, a frame placed after a lift-off): the
        // whole graph relinearised; the periodic one only what drifted.
        if (forceBatch)
            batch.batchRelinearizeThreshold = 0.0;
        m_slam->setProperties(batch);
        stats = m_slam->update();
        // properties was copied before the batch settings were made, so this restores the
        // relinearisation threshold as well as the interval.
        properties.modBatch = kSlamBatchInterval;
        m_slam->setProperties(properties);
    } else {
        stats = m_slam->update();
    }
    // The optimiser may also run a batch at its own interval, so the counter follows what it
    // reports and not which branch was taken.
    if (stats.batch)
        m_nodesSinceBatch = 0;
    m_dirty = false;
}

void PoseGraph::optimizeNow()
{
    // optimize returns early on an unchanged graph; marking it dirty makes the full batch run
    // regardless.
    m_dirty = true;
    optimize(true);
}

// Compares with the last accepted value, not the last one looked at, so slow drift adds up: with a
// tolerance of 0.05, two steps of 0.03 are reported at the second. The value is stored only when
// true is returned.
bool PoseGraph::SeenValue::update(const isam::Pose2d& value, double translation, double angle)
{
    if (valid && std::abs(value.x() - x) <= translation && std::abs(value.y() - y) <= translation
        && std::abs(value.t() - t) <= angle)
        return false;
    x = value.x();
    y = value.y();
    t = value.t();
    valid = true;
    return true;
}

// Queues a frame for both readers, the blender's updates and the position grid. Each queue has its
// own listed flag, which keeps an id from being queued twice and lets one reader finish without
// hiding the move from the other.
void PoseGraph::noteMoved(unsigned id)
{
    if (m_sent.size() <= id)
        m_sent.resize(std::size_t(id) + 1);
    if (m_filed.size() <= id)
        m_filed.resize(std::size_t(id) + 1);
    if (!m_sent[id].listed) {
        m_sent[id].listed = true;
        m_unsent.push_back(id);
    }
    if (!m_filed[id].listed) {
        m_filed[id].listed = true;
        m_unfiled.push_back(id);
    }
}

// Both sendPoseUpdates and refreshIndex call this; whichever comes first queues the moves for the
// other too.
void PoseGraph::takeMoved()
{
    if (!m_slam)
        return;
    m_movedNodes.clear();
    m_slam->takeMovedNodes(m_movedNodes);
    // Every node this graph gives the optimiser is a PoseNode, and the node
    // was just written, so its frame is at hand: no lookup per move. Loop
    // anchors are no frames; a removed node is no longer listed.
    for (const isam::Node* moved : m_movedNodes) {
        const unsigned frame = static_cast<const PoseNode*>(moved)->frame;
        if (frame != PoseNode::kNoFrame)
            noteMoved(frame);
    }
}

// Drops what was remembered of a removed frame, so that a later frame with the same id counts as
// new wherever it lands. The listed flags stay as they are, because the id may still be in a
// queue; the readers skip it there when its slot is empty.
void PoseGraph::forgetSeen(unsigned id)
{
    if (id < m_sent.size())
        m_sent[id].valid = false;
    if (id < m_filed.size())
        m_filed[id].valid = false;
    if (id < m_frames.size())
        m_frames[id] = FrameSlot();
    m_index.remove(id);
}

namespace {
// What a frame may move before the blender hears of it: a hundredth of a
// pixel, and an angle that turns a frame's far corner by about as much.
constexpr double kSentPixels = 0.01;
// At 1000 pixels from the centre of rotation this angle shifts a point by 0.01 pixel.
constexpr double kSentAngle = 1e-5;
// What a frame may move before it is filed again in the position grid, as a
// fraction of the search's reach, and in angle; searches widen by as much.
constexpr double kFiledReach = 0.05;
constexpr double kFiledAngle = 0.01;
} // namespace

// Solves if needed, then sends the blender the poses that changed, or all of them when everyFrame
// is set. A frame's remembered value is updated as it is picked, so the next call measures
// movement from what was sent here.
void PoseGraph::sendPoseUpdates(bool everyFrame)
{
    optimize(false);
    takeMoved();
    const int newest = newestId(false, 0);
    m_sending.clear();
    if (everyFrame) {
        // The scan's end: every frame, however little it moved.
        for (auto it = m_nodes.nonempty_begin(); it != m_nodes.nonempty_end(); ++it) {
            const unsigned id = fields::id(*it->image);
            if (m_sent.size() <= id)
                m_sent.resize(std::size_t(id) + 1);
            // No difference is at or below -1, so the value is stored unconditionally.
            m_sent[id].update(it->node->value(), -1.0, -1.0);
            m_sending.push_back(id);
        }
        for (const unsigned id : m_unsent)
            if (id < m_sent.size())
                m_sent[id].listed = false;
        m_unsent.clear();
    } else {
        // Only frames the optimiser wrote can have moved since they were
        // last sent; of those, the ones that moved noticeably go.
        const double translation = kSentPixels * m_pixelSize;
        bool newestSeen = false;
        for (const unsigned id : m_unsent) {
            // Cleared even if the frame turns out to be gone; otherwise a later frame with this id
            // would never be queued again.
            m_sent[id].listed = false;
            const FrameSlot* frame = frameSlot(id);
            if (!frame)
                continue;
            newestSeen |= static_cast<int>(id) == newest;
            if (m_sent[id].update(frame->node->value(), translation, kSentAngle)
                || static_cast<int>(id) == newest)
                m_sending.push_back(id);
        }
        m_unsent.clear();
        // The newest frame always goes: the blender chains the frames after it.
        if (newest >= 0 && !newestSeen) {
            // Called only to remember the value being sent; the frame goes out whatever the
            // result.
            m_sent[static_cast<unsigned>(newest)].update(
                m_nodes.get(static_cast<unsigned>(newest)).node->value(), translation, kSentAngle);
            m_sending.push_back(static_cast<unsigned>(newest));
        }
        // In frame order. A loop closure sends most of the page, in the
        // optimiser's order: marks by frame, read in order, cost less than
        // sorting those.
        if (m_sending.size() > 64 && 8 * m_sending.size() > m_sent.size()) {
            // With room to spare: the page grows by a frame between two of these.
            if (m_picked.capacity() < m_sent.size())
                m_picked.reserve(2 * m_sent.size());
            // With 1000 frames, 126 to send give 8 * 126 = 1008 and take this path, while 100 give
            // 800 and are sorted. Indexing by id is within bounds because an id being sent already
            // has an entry in m_sent.
            m_picked.assign(m_sent.size(), 0);
            for (const unsigned id : m_sending)
                m_picked[id] = 1;
            m_sending.clear();
            for (std::size_t id = 0; id < m_picked.size(); ++id)
                if (m_picked[id])
                    m_sending.push_back(static_cast<unsigned>(id));
        } else {
            std::sort(m_sending.begin(), m_sending.end());
        }
    }
    const boost::shared_ptr<rendering::Command::PoseUpdates> updates = updateBuffer();
    // A reused batch with room to spare seldom grows again as the page does.
    if (updates->capacity() < m_sending.size())
        updates->reserve(2 * m_sending.size());
    for (const unsigned id : m_sending) {
        const isam::Pose2d pose = framePose(id);
        updates->push_back({id, pose.x(), pose.y(), pose.t(), m_frames[id].tag});
    }
    if (m_blender)
        m_blender->pushCommand(rendering::Command::poseUpdateBatch(updates));
}

boost::shared_ptr<rendering::Command::PoseUpdates> PoseGraph::updateBuffer()
{
    // A batch the blender still holds (or has yet to apply) is left alone;
    // a few are kept for reuse, so that a blender that keeps batches longer
    // only costs fresh ones.
    constexpr std::size_t kKept = 4;
    // A count of 1 means that only this list still refers to the batch, so nobody can be reading
    // it while it is refilled.
    for (const auto& buffer : m_updateBuffers)
        if (buffer.use_count() == 1) {
            buffer->clear();
            return buffer;
        }
    auto fresh = boost::make_shared<rendering::Command::PoseUpdates>();
    if (m_updateBuffers.size() < kKept)
        m_updateBuffers.push_back(fresh);
    return fresh;
}

// Brings the grid up to date with the solved poses. A frame that moved less than the tolerance
// keeps its old place, so a search has to widen its radius to make up for that.
void PoseGraph::refreshIndex()
{
    takeMoved();
    const double translation = kFiledReach * (m_overlapEstimator ? m_overlapEstimator->reach() : 1.0);
    for (const unsigned id : m_unfiled) {
        m_filed[id].listed = false;
        const FrameSlot* frame = frameSlot(id);
        if (!frame || !m_filed[id].update(frame->node->value(), translation, kFiledAngle))
            continue;
        // Only grows until clear, even if the frame with that offset is removed; a value too large
        // merely widens the searches.
        m_largestOffset = std::max(m_largestOffset, frame->offset.norm());
        const isam::Pose2d pose = framePose(id);
        m_index.place(id, pose.x(), pose.y());
    }
    m_unfiled.clear();
}

void PoseGraph::collectCandidates(unsigned id, int maxId, std::list<OverlapCandidate>& out)
{
    out.clear();
    visitCandidates(id, maxId, [&out](const OverlapCandidate& candidate) {
        out.push_back(candidate);
        return true;
    });
}

// Offers the frames that overlap frame id to visit, in ascending id order, until visit returns
// false. The optional accept is asked by id before the costlier overlap test. The loop runs over
// the shared list m_nearby, so neither callback may start another search on this graph.
void PoseGraph::visitCandidates(unsigned id, int maxId,
    const std::function<bool(const OverlapCandidate&)>& visit, const std::function<bool(unsigned)>& accept)
{
    if (!m_slam || !hasNode(id))
        return;
    optimize(false);

    const isam::Pose2d query = framePose(id);
    // The highest id up to maxId serves as an exclusive bound: with frames 1 to 10 and a maxId of
    // 7, frames 1 to 6 are considered.
    int newest = -1;
    for (auto it = m_nodes.nonempty_rbegin(); it != m_nodes.nonempty_rend(); ++it) {
        const int candidate = static_cast<int>(fields::id(*it->image));
        if (candidate <= maxId) {
            newest = candidate;
            break;
        }
    }
    if (newest < 0 || !m_overlapEstimator)
        return;

    refreshIndex();
    m_nearby.clear();
    // Filed places lie within the refiling tolerances of the frames' own.
    const double reach = m_overlapEstimator->reach();
    // Each axis may be off by kFiledReach * reach, hence the root of two for the diagonal, and an
    // unreported turn swings the offset as well. A reach of 100 and an offset of 50 give about
    // 7.07 + 0.5 = 7.57.
    const double slack = std::sqrt(2.0) * kFiledReach * reach + kFiledAngle * m_largestOffset;
    m_index.near(query.x(), query.y(), reach + slack, m_nearby);
    // The loop's early break relies on ascending ids.
    std::sort(m_nearby.begin(), m_nearby.end());
    for (const unsigned candidate : m_nearby) {
        if (static_cast<int>(candidate) >= newest)
            break;
        if (candidate == id || !hasNode(candidate))
            continue;
        const PrincipalNode& principal = m_nodes.get(candidate);
        if (m_useTagFilter && fields::tag(*principal.image) != m_tagFilter)
            continue;
        if (accept && !accept(candidate))
            continue;
        const isam::Pose2d c = framePose(candidate);
        // Expresses the query in the candidate's own axes: a candidate at (10, 0) with a quarter
        // turn sees a query at (10, 5) at (5, 0).
        const Eigen::Vector2d xy = rotation(-c.t()) * Eigen::Vector2d(query.x() - c.x(), query.y() - c.y());
        const Utilities::Types::Basic::pose2 relative{xy.x(), xy.y(), query.t() - c.t()};
        double ratio = 0.0;
        if (m_overlapEstimator->overlap(relative, ratio) && !visit({principal.image, relative, ratio}))
            return;
    }
}

// Takes back the newest frames until count of them with the filtered tag are gone. Frames with
// other tags met on the way go too, but are not counted: for tags 1, 2, 1, 2 and filter 1, a count
// of 1 removes the last two frames and returns 1.
int PoseGraph::rollback(int count)
{
    if (!m_slam || m_nodes.num_nonempty() == 0 || count <= 0)
        return 0;
    m_dirty = true;

    int removed = 0;
    // These hold the removed nodes until the function returns, past the clean-up of the factors
    // that refer to them.
    std::vector<std::shared_ptr<PoseNode>> doomedFrames;
    std::vector<Pooled<PoseNode>> doomedAnchors;
    std::unordered_set<const isam::Node*> doomed;
    for (std::size_t index = m_nodes.size(); index-- > 0 && count > 0;) {
        if (!m_nodes.test(index))
            continue;
        // A copy, because erasing the entry below would otherwise take the image and node away
        // while they are in use.
        const PrincipalNode principal = m_nodes.get(index);
        if (!m_useTagFilter || fields::tag(*principal.image) == m_tagFilter) {
            --count;
            ++removed;
        }
        m_slam->removeNode(principal.node.get());
        doomed.insert(principal.node.get());
        doomedFrames.push_back(principal.node);
        m_nodes.erase(index);
        forgetSeen(static_cast<unsigned>(index));

        const auto anchors = m_anchorNodes.equal_range(static_cast<int>(index));
        for (auto it = anchors.first; it != anchors.second; ++it) {
            m_slam->removeNode(it->second.get());
            doomed.insert(it->second.get());
            doomedAnchors.push_back(std::move(it->second));
        }
        m_anchorNodes.erase(anchors.first, anchors.second);
    }

    // The optimiser has detached the factors of the removed nodes; they go
    // now, before their nodes, so that no factor is left pointing at a freed
    // node (a dump would otherwise mistake it for a node made later at the
    // same address).
    m_factors.erase(std::remove_if(m_factors.begin(), m_factors.end(),
                        [&](const Pooled<Factor>& factor) {
                            for (int i = 0; i < factor->numNodes(); ++i)
                                if (doomed.count(factor->node(i)))
                                    return true;
                            return false;
                        }),
        m_factors.end());
    // Frames taken back may come again with the same ids.
    const int newest = newestId(false, 0);
    // Moves the unpacking mark back to the first freed id, or reused ids below it would keep their
    // pixels: a mark of 40 with newest frame 30 becomes 31. With no frame left it becomes 0.
    m_unpackedFrom = std::min(m_unpackedFrom, newest < 0 ? 0U : static_cast<unsigned>(newest) + 1U);
    return removed;
}

void PoseGraph::clear()
{
    // The optimiser refers to the nodes and factors: it goes first.
    m_slam.reset();
    // The table keeps its length but holds nothing, so a new scan need not grow it again from the
    // start.
    const auto size = m_nodes.size();
    m_nodes.clear();
    m_nodes.resize(size);
    m_anchorNodes.clear();
    m_factors.clear();
    m_dirty = false;
    m_sent.clear();
    m_filed.clear();
    m_unsent.clear();
    m_unfiled.clear();
    m_frames.clear();
    m_index.clear();
    m_largestOffset = 0.0;
    m_grayStore->clear();
    m_unpackedFrom = 0;
}

bool PoseGraph::hasNode(unsigned id) const
{
    return id < m_nodes.size() && m_nodes.test(id);
}

std::shared_ptr<GraphImage> PoseGraph::getImage(unsigned id) const
{
    return hasNode(id) ? m_nodes.get(id).image : nullptr;
}

// The newest frame of the filtered tag, or the newest of all without a filter; kNoNode stands for
// no such frame or no graph.
unsigned PoseGraph::lastNodeId() const
{
    if (!m_slam)
        return kNoNode;
    const int id = newestId(m_useTagFilter, m_tagFilter);
    return id < 0 ? kNoNode : static_cast<unsigned>(id);
}

CovMatrix3 PoseGraph::relativeCovariance(unsigned a, unsigned b)
{
    if (!hasNode(a) || !hasNode(b))
        throw InputArgumentException();
    optimize(false);
    const std::vector<Eigen::Matrix3d> covariances = m_slam->relativeCovariances(node(a), {node(b)});
    return packCovariance(covariances.front());
}

void PoseGraph::relativeCovariances(unsigned a, const std::list<OverlapCandidate>& nodes, CovarianceList& out)
{
    covariancesWith(a, nodes, out, false);
}

void PoseGraph::relativeCovariancesOf(
    unsigned b, const std::list<OverlapCandidate>& nodes, CovarianceList& out)
{
    covariancesWith(b, nodes, out, true);
}

// Shared by the two calls above; candidatesKnown picks which side the covariances are relative to,
// the candidates when true and frame id when false. An unknown frame throws before the optimiser
// is asked for covariances, and out is then left empty.
void PoseGraph::covariancesWith(
    unsigned id, const std::list<OverlapCandidate>& nodes, CovarianceList& out, bool candidatesKnown)
{
    out.clear();
    if (!hasNode(id))
        throw InputArgumentException();
    if (nodes.empty())
        return;
    optimize(false);

    std::vector<isam::Node*>& others = m_covarianceNodes;
    others.clear();
    for (const OverlapCandidate& candidate : nodes) {
        if (!candidate.image || !hasNode(fields::id(*candidate.image)))
            throw InputArgumentException();
        others.push_back(node(fields::id(*candidate.image)));
    }
    std::vector<Eigen::Matrix3d>& covariances = m_covarianceBlocks;
    if (candidatesKnown)
        m_slam->covariancesRelativeTo(node(id), others, covariances);
    else
        covariances = m_slam->relativeCovariances(node(id), others);
    out.reserve(covariances.size());
    for (const Eigen::Matrix3d& covariance : covariances)
        out.push_back(packCovariance(covariance));
}

void PoseGraph::dumpGraph(const QString& folder)
{
    if (!m_slam)
        return;
    if (!QFileInfo(folder).isDir())
        QDir().mkpath(folder);
    optimize(false);

    std::unordered_map<const isam::Node*, unsigned> frameOf;
    for (auto it = m_nodes.nonempty_begin(); it != m_nodes.nonempty_end(); ++it)
        frameOf.emplace(it->node.get(), fields::id(*it->image));
    std::unordered_map<const isam::Node*, unsigned> anchorOf;
    for (const auto& [frame, anchor] : m_anchorNodes)
        anchorOf.emplace(anchor.get(), static_cast<unsigned>(frame));

    // The longest line, an id and three numbers in exponent form, takes under 80 characters, so
    // snprintf does not cut it and n is the length written.
    char line[160];
    QFile edges(folder + QStringLiteral("/graphEdges.txt"));
    if (edges.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        for (const auto& factor : m_factors) {
            // Leaves out the priors, which hold a single node.
            if (factor->numNodes() != 2)
                continue;
            const auto first = frameOf.find(factor->node(0));
            // A factor that starts at an anchor only binds it to its frame. Skipping it lists a
            // loop edge once, through the factor from frame a to the anchor.
            if (first == frameOf.end())
                continue;
            auto second = frameOf.find(factor->node(1));
            if (second == frameOf.end()) {
                second = anchorOf.find(factor->node(1));
                if (second == anchorOf.end())
                    continue;
            }
            const unsigned idA = first->second;
            const unsigned idB = second->second;
            // Frames 7 and 8 give 0, 7 and 20 give 1; so does a plain motion across a gap in the
            // ids. The subtraction is signed because unsigned ids would wrap around.
            const bool loop = std::llabs(static_cast<long long>(idA) - static_cast<long long>(idB)) != 1;
            const int n = std::snprintf(line, sizeof line, "%u %u %d\n", idA, idB, loop ? 1 : 0);
            edges.write(line, n);
        }
    }

    QFile nodes(folder + QStringLiteral("/graphNodes.txt"));
    if (nodes.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        for (auto it = m_nodes.nonempty_begin(); it != m_nodes.nonempty_end(); ++it) {
            const unsigned id = fields::id(*it->image);
            const isam::Pose2d pose = framePose(id);
            const int n = std::snprintf(
                line, sizeof line, "%u %.12e %.12e %.12e\n", id, pose.x(), pose.y(), pose.t());
            nodes.write(line, n);
        }
    }

    m_slam->save(QFile::encodeName(folder + QStringLiteral("/samGraph.txt")).toStdString());
}

PoseGraph::PoseNode* PoseGraph::node(unsigned id) const
{
    return hasNode(id) ? m_nodes.get(id).node.get() : nullptr;
}

// Newest means the highest id, not the last one inserted; -1 means that no frame fits.
int PoseGraph::newestId(bool filterByTag, int tag) const
{
    for (auto it = m_nodes.nonempty_rbegin(); it != m_nodes.nonempty_rend(); ++it)
        if (!filterByTag || fields::tag(*it->image) == tag)
            return static_cast<int>(fields::id(*it->image));
    return -1;
}

// The id is not checked, so callers make sure that the frame exists.
Eigen::Vector2d PoseGraph::offsetOf(unsigned id) const
{
    return m_frames[id].offset;
}

// Turns the optimiser's node pose into the frame's pose by adding the offset, rotated with the
// node. A node at (10, 5) with a quarter turn and offset (2, 0) gives (10, 7). The frame must
// exist, as its slot's node pointer is followed unchecked.
isam::Pose2d PoseGraph::framePose(unsigned id) const
{
    const FrameSlot& frame = m_frames[id];
    const isam::Pose2d& n = frame.node->value();
    const Eigen::Vector2d xy = Eigen::Vector2d(n.x(), n.y()) + rotation(n.t()) * frame.offset;
    return isam::Pose2d(xy.x(), xy.y(), n.t());
}

// Enters a copy of the image and its node in the tables, which grow to fit the id, and queues the
// frame as moved so that it gets sent and filed.
void PoseGraph::storeNode(const GraphImage& image, const std::shared_ptr<PoseNode>& poseNode)
{
    const unsigned id = fields::id(image);
    if (id >= m_nodes.size())
        m_nodes.resize(id + 1);
    m_nodes.set(id,
        PrincipalNode{
            std::allocate_shared<GraphImage>(pb_utilities::PooledAllocator<GraphImage>(), image), poseNode});
    if (m_frames.size() <= id)
        m_frames.resize(std::size_t(id) + 1);
    // Keeps node, offset and tag side by side so that pose lookups need not touch the image. The
    // plain pointer is valid while m_nodes holds the node; rollback empties the slot through
    // forgetSeen.
    m_frames[id] = FrameSlot{poseNode.get(), fields::offset(image), fields::tag(image)};
    poseNode->frame = id;
    noteMoved(id);
    // The graph has moved on from the frames kNewestUnpacked ids before this
    // one and older: their pixels go back to the pool. Ids have gaps where
    // the scan dropped frames, so each id up to there is looked at, not only
    // the one that many back: a frame whose successor by that many was
    // dropped would keep its pixels for the rest of the scan.
    for (; m_unpackedFrom + kNewestUnpacked <= id; ++m_unpackedFrom)
        if (hasNode(m_unpackedFrom))
            m_nodes.get(m_unpackedFrom).image->packGray(m_grayStore);
}

// The optimiser gets a plain pointer and m_factors the ownership. Moving the owner does not move
// the factor itself, so that pointer stays valid even when the vector grows.
void PoseGraph::addFactor(Pooled<Factor> factor)
{
    m_slam->addFactor(factor.get());
    m_dirty = true;
    m_factors.push_back(std::move(factor));
}

} // namespace Core::Registration::QualityTrack::GraphOptimization
