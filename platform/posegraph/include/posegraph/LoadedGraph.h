#pragma once

#include "posegraph/Factor.h"
#include "posegraph/G2o.h"
#include "posegraph/Node.h"

#include <memory>
#include <vector>

namespace isam {

class Slam;

// Nodes and factors made from a g2o graph, owned here, for replaying a
// dataset into an optimiser: one node per vertex id (ascending), a prior that
// fixes the lowest id where it stands, then one factor per edge and prior.
class LoadedGraph {
public:
    // With useEstimates the nodes start from the file's vertex estimates;
    // without, they are placed from the factors (the odometry initial guess).
    explicit LoadedGraph(const G2oGraph& graph, bool useEstimates = false);

    int numNodes() const { return static_cast<int>(m_nodes.size()); }
    NodeT<Pose2d>* node(int index) const { return m_nodes[static_cast<size_t>(index)].get(); }
    const std::vector<std::unique_ptr<Factor>>& factors() const { return m_factors; }

    // Factors whose newest node (highest index) is `index`: what arrives with that pose.
    const std::vector<Factor*>& factorsOf(int index) const { return m_byNewest[static_cast<size_t>(index)]; }

    // Adds every node and factor.
    void addTo(Slam& slam) const;
    // Adds node `index` and the factors that arrive with it.
    void addStep(Slam& slam, int index) const;

    // χ² of the dataset's own edges and priors (the anchoring prior left out).
    double chi2() const;

private:
    std::vector<std::unique_ptr<NodeT<Pose2d>>> m_nodes;
    std::vector<std::unique_ptr<Factor>> m_factors; // anchor first
    std::vector<std::vector<Factor*>> m_byNewest;
};

} // namespace isam
