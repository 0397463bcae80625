// The loop constraints of the graph as insertEdge took them, for the
// scan's end to judge them against the solve.
#include "tracking/qualitytrack/PoseGraph.h"

#include <Eigen/Geometry>

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace Core::Registration::QualityTrack::GraphOptimization {

// Walks m_factors in their stored order and depends on it: the factor that ties an anchor to frame
// b has to come before frame a's factor on that anchor, or the constraint is left out. Any earlier
// content of out is dropped.
void PoseGraph::loopEdges(std::vector<LoopEdge>& out) const
{
    out.clear();
    // Each constraint is an anchor bound to frame b, then frame a's factor
    // on that anchor.
    std::unordered_map<const isam::Node*, std::pair<unsigned, Eigen::Vector2d>> bound;
    for (const auto& factor : m_factors) {
        if (factor->numNodes() != 2)
            continue;
        const auto* first = static_cast<const PoseNode*>(factor->node(0));
        const auto* second = static_cast<const PoseNode*>(factor->node(1));
        const auto* measured = static_cast<const isam::Pose2d_Pose2d_Factor*>(factor.get());
        const isam::Pose2d& m = measured->measurement();
        // The key is an anchor, a node without a frame. The stored point is the negated
        // measurement less b's offset: a measured (2, 1) and an offset of (0.5, 0) give (-2.5,
        // -1).
        if (first->frame == PoseNode::kNoFrame && second->frame != PoseNode::kNoFrame) {
            bound[first] = {second->frame, -Eigen::Vector2d(m.x(), m.y()) - offsetOf(second->frame)};
            continue;
        }
        // Edges between two frames end here too, since a node with a frame is never a key in
        // bound.
        const auto anchor = bound.find(second);
        if (first->frame == PoseNode::kNoFrame || anchor == bound.end())
            continue;
        const Eigen::Vector2d& point = anchor->second.second;
        // Takes the anchor step back out to get b's pose as seen from a. With zero offsets, a
        // measurement of (5, 0) turned by 90 degrees and a point of (1, 0) give (5, -1).
        const Eigen::Vector2d xy
            = Eigen::Vector2d(m.x(), m.y()) - offsetOf(first->frame) - Eigen::Rotation2Dd(m.t()) * point;
        out.push_back({first->frame, anchor->second.first, second, {xy.x(), xy.y(), m.t()}, point});
    }
}

// Switches one constraint in the solver while m_factors keeps it, so it can be switched back
// later. Returns false if the anchor is not one of b's, there is no solver, or no frame's factor
// ends on the anchor. Nothing is solved here, m_dirty only marks the need.
bool PoseGraph::setEdgeActive(unsigned b, const PoseNode* anchor, bool active)
{
    const auto anchors = m_anchorNodes.equal_range(static_cast<int>(b));
    const bool known = std::any_of(
        anchors.first, anchors.second, [anchor](const auto& entry) { return entry.second.get() == anchor; });
    if (!known || !m_slam)
        return false;
    for (const auto& factor : m_factors) {
        // The factor that ties the anchor to b starts at a node without a frame and is passed
        // over, so the anchor stays attached while the constraint is off.
        if (factor->numNodes() != 2 || factor->node(1) != anchor
            || static_cast<const PoseNode*>(factor->node(0))->frame == PoseNode::kNoFrame)
            continue;
        if (active)
            m_slam->addFactor(factor.get());
        else
            m_slam->removeFactor(factor.get());
        m_dirty = true;
        return true;
    }
    return false;
}

} // namespace Core::Registration::QualityTrack::GraphOptimization
