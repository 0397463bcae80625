// After the last alignment's solve: edges that disagree with it, judged by
// their frames' pixels. A wrong edge of the live graph (a descriptor match
// or an area match a row off) bends the rows around it, and the right final
// edges beside it then disagree with the solve more than the wrong one does:
// residuals alone would take back the right ones.
#include "tracking/qualitytrack/QTBackEnd.h"

#include "tracking/match/AlignmentWorkspace.h"
#include "tracking/qualitytrack/PoseGraph.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace Core::Registration::QualityTrack {

namespace {

using GraphOptimization::PoseGraph;
using Utilities::Types::Basic::CovPose;
using Utilities::Types::Basic::pose2;

// Frame b's placement in frame a's coordinates as the graph has it now.
pose2 solvedPlacement(PoseGraph& graph, const PoseGraph::LoopEdge& edge)
{
    const Eigen::Vector3d off = graph.edgeResidual(edge.a, edge.b,
        CovPose(edge.relative, Utilities::Types::Basic::CovMatrix3()), Eigen::Vector2d::Zero());
    return {edge.relative.x + off.x(), edge.relative.y + off.y(), edge.relative.phi + off.z()};
}

// How far, in pixels, the graph has the edge's point from where it measured it.
double residualPixels(PoseGraph& graph, const PoseGraph::LoopEdge& edge)
{
    const Eigen::Vector3d off = graph.edgeResidual(
        edge.a, edge.b, CovPose(edge.relative, Utilities::Types::Basic::CovMatrix3()), edge.point);
    return std::hypot(off.x(), off.y()) / graph.pixelSize();
}

} // namespace

double QTBackEnd::placementError(unsigned a, unsigned b, const pose2& pose)
{
    const GraphImagePtr first = m_poseGraph->getImage(a);
    const GraphImagePtr second = m_poseGraph->getImage(b);
    if (!first || !second || first->getGrayImage().isEmpty() || second->getGrayImage().isEmpty())
        return std::numeric_limits<double>::quiet_NaN();
    return Matching::FeatureBased::computeAlignmentError(*m_alignmentWorkspace, *first, *second, pose).error;
}

QTBackEnd::ConflictOutcome QTBackEnd::settleConflictingEdges(
    std::set<const PoseGraph::PoseNode*>& finals, const std::set<const PoseGraph::PoseNode*>& evident)
{
    ConflictOutcome outcome;
    // A final edge kept though the solve left it far off.
    bool strained = false;
    // Live edges their pixels bore out: not tried again.
    std::set<const PoseGraph::PoseNode*> borneOut;
    std::vector<std::pair<double, std::size_t>> suspects;
    // How far off the graph has the final edges still in, in pixels.
    std::vector<PoseGraph::LoopEdge> kept;
    const auto finalsOff = [&] {
        double sum = 0.0;
        for (const PoseGraph::LoopEdge& edge : kept)
            sum += residualPixels(*m_poseGraph, edge);
        return sum;
    };
    for (int round = 0; round < kConflictRounds; ++round) {
        bool changed = false;
        m_poseGraph->loopEdges(m_loopEdges);
        suspects.clear();
        for (std::size_t k = 0; k < m_loopEdges.size(); ++k) {
            const PoseGraph::LoopEdge& edge = m_loopEdges[k];
            const double off = residualPixels(*m_poseGraph, edge);
            if (finals.count(edge.anchor) == 0) {
                if (off > kConflictPixels && borneOut.count(edge.anchor) == 0)
                    suspects.emplace_back(off, k);
                continue;
            }
            if (off <= kFinalEdgeResidualPixels)
                continue;
            // Where the graph bends for a wrong live edge, its own placement
            // lays the frames over each other clearly better than the solve's.
            // A match whose pixels showed it plainly better than the live
            // graph stays too: a solve that leaves it a pixel or two off lays
            // the frames about as well as the match, and without it the rows
            // fall back to where the live graph had them.
            const double own = placementError(edge.a, edge.b, edge.relative);
            const double solved = placementError(edge.a, edge.b, solvedPlacement(*m_poseGraph, edge));
            if (own <= kFinalEdgeEvidentShare * solved || evident.count(edge.anchor) > 0) {
                strained = true;
                continue;
            }
            if (m_poseGraph->removeEdge(edge.b, edge.anchor)) {
                finals.erase(edge.anchor);
                ++outcome.finalDropped;
                changed = true;
            }
        }
        if (changed)
            m_poseGraph->optimizeNow();
        kept.clear();
        for (const PoseGraph::LoopEdge& edge : m_loopEdges)
            if (finals.count(edge.anchor) > 0)
                kept.push_back(edge);
        // The farthest off first: the wrong edge that bends the rows the most.
        std::sort(
            suspects.begin(), suspects.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
        for (const auto& [off, k] : suspects) {
            if (outcome.trials >= kConflictTrials)
                break;
            const PoseGraph::LoopEdge& edge = m_loopEdges[k];
            const double own = placementError(edge.a, edge.b, edge.relative);
            if (std::isnan(own) || !m_poseGraph->setEdgeActive(edge.b, edge.anchor, false))
                continue;
            ++outcome.trials;
            const double finalsBefore = finalsOff();
            m_poseGraph->optimizeNow();
            const double without = placementError(edge.a, edge.b, solvedPlacement(*m_poseGraph, edge));
            // Either its frames' pixels agree better where the graph puts
            // them without it, or the final edges, whose pixels bore them
            // out, agree with the graph only without it: over blank paper
            // the frames' pixels tell a placement some lines off from one
            // far off no better than from the right one.
            const bool pixelsAgainst = without <= kConflictShare * own;
            const bool finalsAgainst = finalsBefore > kFinalEdgeResidualPixels
                && finalsOff() <= kConflictFinalsShare * finalsBefore;
            if ((pixelsAgainst || finalsAgainst) && m_poseGraph->removeEdge(edge.b, edge.anchor)) {
                ++outcome.liveDropped;
                changed = true;
                continue;
            }
            m_poseGraph->setEdgeActive(edge.b, edge.anchor, true);
            m_poseGraph->optimizeNow();
            borneOut.insert(edge.anchor);
        }
        if (!changed)
            break;
    }
    // Once more where an edge was taken back or one kept against the solve:
    // the rows the conflict bent have further to go than one solve takes
    // them.
    if (outcome.liveDropped > 0 || strained)
        m_poseGraph->optimizeNow();
    return outcome;
}

} // namespace Core::Registration::QualityTrack
