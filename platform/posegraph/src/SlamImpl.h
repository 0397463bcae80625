#pragma once

#include "CholeskySystem.h"
#include "posegraph/Slam.h"

#include <boost/container/small_vector.hpp>
#include <sparsehash/dense_hash_map>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace isam {

// A node as the optimiser keeps it.
struct NodeRecord {
    NodeT<Pose2d>* node = nullptr;
    // Block of the node in the factorisation's elimination order; -1 while no
    // factor of the system reaches it.
    int position = -1;
    // Records of the factors attached to the node: a handful in a pose
    // graph, held inline so that adding a factor allocates nothing.
    boost::container::small_vector<int, 8> factors;
    bool alive = true;
};

// Whitened residual R·e and Jacobian blocks R·J of one factor.
struct Linearization {
    Eigen::Vector3d r = Eigen::Vector3d::Zero();
    std::array<Eigen::Matrix3d, 2> a{Eigen::Matrix3d::Zero(), Eigen::Matrix3d::Zero()};
};

struct FactorRecord {
    Factor* factor = nullptr;
    std::array<int, 2> nodes{-1, -1};
    // Part of the factorisation (false while pending).
    bool inSystem = false;
    bool alive = true;
    // The factor's share of the factorised system: r0 + A·δ, δ the system's
    // unknown; kept so that relinearising the factor can take it out again.
    Linearization share;
    unsigned stamp = 0;
};

struct Slam::Impl {
    Impl();

    int nodeRecord(const Node* node) const;
    int factorRecord(const Factor* factor) const;
    void detachFactor(int f);
    void compact();
    // Places unplaced nodes reachable from `start` through factors.
    void placeFrom(int start);
    // Places the nodes of a factor that cannot be placed from a placed node.
    void ensurePlaced(int f);
    void linearize(const FactorRecord& f, const Pose2d* const* poses, Linearization& out) const;
    Pose2d estimate(int position) const;

    // Orders the nodes that factors reach and sets up the factorisation's
    // pattern; returns the number of node blocks.
    int buildSystem();
    // H and b of every factor at the poses x (by position); keeps each share.
    void assemble(const std::vector<Pose2d>& x);
    double evaluate(const std::vector<Pose2d>& x) const;
    // Makes the factorisation at linearisation point x the incremental state.
    void startIncremental(const std::vector<Pose2d>& x);

    UpdateStats batch(UpdateStats stats);
    // Relinearises at the current estimate, reorders and refactors: one solve,
    // no iterations. False when the system is not positive definite.
    bool refactor();
    enum EStep { EStep_Done, EStep_Reorder, EStep_Failed };
    // One incremental step. EStep_Reorder: refactor in a new order instead
    // (no room for the new nodes, or relinearising costs more than
    // refactoring); EStep_Failed: the modified factor is no longer usable, a
    // batch step must run.
    int incremental(bool solve, double threshold);
    // The batch step of batchRelinearizeThreshold; false when only a full
    // batch step can go on.
    bool relinearizeDrifted(UpdateStats& stats);
    // An ordinary update: incremental, reordering where it must; false when
    // only a batch step can go on.
    bool step(bool solve, UpdateStats& stats);
    void writeEstimates(const std::vector<int>& blocks);
    // Sets a node's estimate and notes it in the journal of moved nodes.
    void place(int n, const Pose2d& value) { place(n, nodes[static_cast<size_t>(n)].node, value); }
    void place(int n, NodeT<Pose2d>* node, const Pose2d& value)
    {
        node->init(value);
        if (!listedMoved[static_cast<size_t>(n)]) {
            listedMoved[static_cast<size_t>(n)] = 1;
            moved.push_back(n);
            movedNodes.push_back(node);
        }
    }
    // Brings the factorisation up to date outside the update schedule.
    void refresh();

    Properties properties;
    std::vector<NodeRecord> nodes;
    std::vector<FactorRecord> factors;
    google::dense_hash_map<const Node*, int> nodeIndex;
    google::dense_hash_map<const Factor*, int> factorIndex;
    int liveNodes = 0;
    int liveFactors = 0;
    // Factor records waiting for the next incremental step.
    std::vector<int> pending;
    // Structure changed (removal) or the incremental state must be rebuilt.
    bool needBatch = false;
    // Fill grew: reorder at the next update.
    bool needRefactor = false;
    // Positions whose heading correction outgrew the relinearisation threshold.
    std::vector<int> drifting;
    unsigned stamp = 0;
    bool solvePending = false;
    int stepCount = 0;
    // Records of the nodes whose estimate was written since takeMovedNodes
    // last ran (by record, so that taking them needs no lookup per node),
    // and beside them the nodes themselves. Per record, whether it is listed
    // (and alive): kept apart from the records, so that writing the
    // estimates of a whole page touches no record.
    std::vector<int> moved;
    std::vector<Node*> movedNodes;
    std::vector<unsigned char> listedMoved;

    CholeskySystem system;
    // Per position: the node record and the linearisation point.
    std::vector<int> positionNode;
    std::vector<NodeT<Pose2d>*> positionPose; // the node itself, for writing estimates
    std::vector<Pose2d> linPoint;
    long fillLimit = 0;

    // Workspace, kept so that incremental steps do not allocate.
    std::vector<double> rhs;
    std::vector<int> changedBlocks;
    std::vector<int> systemFactors;
    struct StepWork {
        std::vector<int> joining;
        std::vector<int> relinearizedNodes;
        std::vector<int> relinearized;
        std::vector<Linearization> oldShares;
        std::vector<int> placing;
        // Covariance recovery: the variables asked for and their entries.
        std::vector<int> covarianceColumns;
        std::vector<double> covarianceEntries;
    } work;
    // Per node block, the lower blocks it is linked to, as (block, lower
    // block) pairs and as rows; rebuilt by every batch step and reorder,
    // kept so that rebuilding them allocates nothing once they have grown.
    std::vector<std::pair<int, int>> links;
    BlockRows neighbours;
    BlockRows blockRows;
    std::vector<int> active;
    std::vector<int> local;
    std::vector<int> last;
    std::vector<int> order;
};

} // namespace isam
