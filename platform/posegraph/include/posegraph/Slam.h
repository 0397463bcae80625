#pragma once

#include "posegraph/Factor.h"
#include "posegraph/Node.h"
#include "posegraph/Pose2d.h"
#include "posegraph/Properties.h"

#include <Eigen/Core>

#include <memory>
#include <string>
#include <vector>

namespace isam {

// Incremental smoothing of a planar pose graph: least squares over the node
// poses, kept by a sparse LDLᵀ factorisation of the information matrix
// (CHOLMOD). An ordinary update folds new nodes and factors into the existing
// factor (rank-k updates and row additions, no new analysis) and solves for
// the changed part only; a batch step relinearises everything, reorders and
// refactors, iterating Gauss-Newton (with Levenberg-Marquardt damping where a
// Gauss-Newton step does not lower the error) to the termination epsilon.
//
// Nodes and factors are owned by the caller; the optimiser only refers to
// them between add and remove. A node added without an estimate is placed
// from the first factor that reaches it from a placed node. Not thread-safe:
// use one optimiser from one thread.
class Slam {
public:
    Slam();
    virtual ~Slam();
    Slam(const Slam&) = delete;
    Slam& operator=(const Slam&) = delete;

    virtual void setProperties(const Properties& properties);
    virtual const Properties& properties() const;

    // Only Pose2d nodes (NodeT<Pose2d>); throws std::invalid_argument otherwise
    // or when the node is already part of the graph.
    virtual void addNode(Node* node);
    // Its nodes must have been added; throws std::invalid_argument otherwise.
    virtual void addFactor(Factor* factor);
    // Detaches every factor that touches the node (without deleting it); the
    // next update runs a batch step.
    virtual void removeNode(Node* node);
    virtual void removeFactor(Factor* factor);

    // One incremental step, or a batch step when the properties ask for one
    // or the optimiser needs one (first update, after removals, when the
    // incremental solution drifts from its linearisation or fill grows).
    virtual UpdateStats update();
    // A batch step now.
    virtual UpdateStats batchOptimization();

    // Writes the whole graph in g2o text form (VERTEX_SE2, EDGE_SE2 and
    // EDGE_SE2_PRIOR lines); false when the file cannot be written.
    virtual bool save(const std::string& fileName) const;

    // For node a and each listed node b: the 3×3 covariance of b's pose
    // relative to a (b ⊖ a, in a's frame) with a taken as known, from the joint
    // marginal of the pair. Brings the factorisation up to date first. Throws
    // std::invalid_argument for a node that no factor constrains.
    virtual std::vector<Eigen::Matrix3d> relativeCovariances(Node* a, const std::vector<Node*>& nodes);
    // For node b and each listed node a: relativeCovariances(a, {b}), the
    // same numbers, from one recovery of the entries all of them need.
    std::vector<Eigen::Matrix3d> covariancesRelativeTo(Node* b, const std::vector<Node*>& nodes);
    // The same into `out`, whose storage a caller that asks again and again
    // keeps: then, as the optimiser keeps its own, a call allocates nothing.
    void covariancesRelativeTo(Node* b, const std::vector<Node*>& nodes, std::vector<Eigen::Matrix3d>& out);
    // The marginal covariance of a node's (x, y, t) in the global frame.
    Eigen::Matrix3d marginalCovariance(Node* node);

    // Appends every node whose estimate the optimiser wrote (placed it, or
    // moved it by a step) since the last call, each once, and forgets them:
    // a caller that follows the estimates looks at these, not at every node.
    // A node removed in between is not listed.
    void takeMovedNodes(std::vector<Node*>& out);

    // χ² = Σ ||R·e||² over all factors at the current estimates.
    double chi2() const;
    int numNodes() const;
    int numFactors() const;
    // In the order they were added.
    std::vector<Node*> nodes() const;
    std::vector<Factor*> factors() const;

private:
    // The covariance entries among `first` and the listed nodes, first's block
    // first: the blocks of first with each node and of each node with itself
    // (those between two listed nodes are left zero). A view of the
    // optimiser's workspace, valid until the next call.
    Eigen::Map<const Eigen::MatrixXd> jointCovariance(Node* first, const std::vector<Node*>& nodes);
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace isam
