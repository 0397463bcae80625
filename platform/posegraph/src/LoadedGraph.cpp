/*
 * Builds nodes and factors from a parsed g2o graph and hands them to a Slam, all at once or node
 * by node. Each factor is filed under the later of its nodes. This object owns nodes and factors
 * while Slam gets raw pointers, so it has to outlive their use there.
 */
#include "posegraph/LoadedGraph.h"

#include "posegraph/Slam.h"

#include <algorithm>
#include <map>

namespace isam {

LoadedGraph::LoadedGraph(const G2oGraph& graph, bool useEstimates)
{
    std::map<int, Pose2d> vertices;
    for (const G2oEdge& e : graph.edges) {
        vertices.emplace(e.from, Pose2d());
        vertices.emplace(e.to, Pose2d());
    }
    for (const G2oPrior& p : graph.priors)
        vertices.emplace(p.id, Pose2d());
    // Runs last so that a vertex record replaces the default pose entered for its id above.
    for (const G2oVertex& v : graph.vertices)
        vertices[v.id] = v.pose;
    // The map iterates by id, so ids 10, 3 and 7 become nodes 2, 0 and 1.
    std::map<int, int> index;
    for (const auto& [id, pose] : vertices) {
        index[id] = static_cast<int>(m_nodes.size());
        m_nodes.push_back(std::make_unique<NodeT<Pose2d>>());
        if (useEstimates)
            m_nodes.back()->init(pose);
    }
    m_byNewest.resize(m_nodes.size());
    if (m_nodes.empty())
        return;

    const Pose2d origin = vertices.begin()->second;
    // A stiff prior on the lowest id ties down the graph's position and rotation. It must stay
    // factor 0, since chi2() skips that one.
    m_factors.push_back(
        std::make_unique<Pose2d_Factor>(m_nodes[0].get(), origin, 1e6 * Eigen::Matrix3d::Identity()));
    m_byNewest[0].push_back(m_factors.back().get());
    for (const G2oEdge& e : graph.edges) {
        const int a = index[e.from];
        const int b = index[e.to];
        m_factors.push_back(std::make_unique<Pose2d_Pose2d_Factor>(m_nodes[static_cast<size_t>(a)].get(),
            m_nodes[static_cast<size_t>(b)].get(), e.measurement,
            sqrtInformationFromG2o(e.measurement, e.information)));
        m_byNewest[static_cast<size_t>(std::max(a, b))].push_back(m_factors.back().get());
    }
    for (const G2oPrior& p : graph.priors) {
        const int a = index[p.id];
        m_factors.push_back(std::make_unique<Pose2d_Factor>(
            m_nodes[static_cast<size_t>(a)].get(), p.pose, sqrtInformation(p.information)));
        m_byNewest[static_cast<size_t>(a)].push_back(m_factors.back().get());
    }
}

void LoadedGraph::addTo(Slam& slam) const
{
    for (const auto& node : m_nodes)
        slam.addNode(node.get());
    for (const auto& factor : m_factors)
        slam.addFactor(factor.get());
}

void LoadedGraph::addStep(Slam& slam, int index) const
{
    // Call with 0, 1, 2 and so on: a factor's other node must already be added, or
    // Slam::addFactor() throws.
    slam.addNode(m_nodes[static_cast<size_t>(index)].get());
    for (Factor* factor : m_byNewest[static_cast<size_t>(index)])
        slam.addFactor(factor);
}

double LoadedGraph::chi2() const
{
    double sum = 0.0;
    for (size_t f = 1; f < m_factors.size(); ++f)
        sum += m_factors[f]->chi2();
    return sum;
}

} // namespace isam
