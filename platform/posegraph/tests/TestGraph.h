#pragma once

#include "posegraph/Factor.h"
#include "posegraph/G2o.h"
#include "posegraph/Node.h"
#include "posegraph/Slam.h"

#include <Eigen/Core>

#include <memory>
#include <vector>

namespace testgraph {

using isam::NodeT;
using isam::Pose2d;

// Nodes and factors that a test owns, added to one optimiser as they are made.
class TestGraph {
public:
    explicit TestGraph(isam::Slam& slam)
        : m_slam(slam)
    {
    }

    NodeT<Pose2d>* node()
    {
        m_nodes.push_back(std::make_unique<NodeT<Pose2d>>());
        m_slam.addNode(m_nodes.back().get());
        return m_nodes.back().get();
    }
    NodeT<Pose2d>* node(const Pose2d& estimate)
    {
        NodeT<Pose2d>* n = node();
        n->init(estimate);
        return n;
    }
    isam::Pose2d_Factor* prior(NodeT<Pose2d>* n, const Pose2d& pose, double sqrtInformation = 1e4)
    {
        auto f
            = std::make_unique<isam::Pose2d_Factor>(n, pose, sqrtInformation * Eigen::Matrix3d::Identity());
        auto* raw = f.get();
        m_factors.push_back(std::move(f));
        m_slam.addFactor(raw);
        return raw;
    }
    isam::Pose2d_Pose2d_Factor* edge(NodeT<Pose2d>* a, NodeT<Pose2d>* b, const Pose2d& measurement,
        const Eigen::Matrix3d& sqrtInformation = Eigen::Matrix3d::Identity())
    {
        auto f = std::make_unique<isam::Pose2d_Pose2d_Factor>(a, b, measurement, sqrtInformation);
        auto* raw = f.get();
        m_factors.push_back(std::move(f));
        m_slam.addFactor(raw);
        return raw;
    }

private:
    isam::Slam& m_slam;
    std::vector<std::unique_ptr<NodeT<Pose2d>>> m_nodes;
    std::vector<std::unique_ptr<isam::Factor>> m_factors;
};

// Difference of two poses with the angle wrapped.
inline Eigen::Vector3d difference(const Pose2d& a, const Pose2d& b)
{
    return {a.x() - b.x(), a.y() - b.y(), isam::normalizeAngle(a.t() - b.t())};
}

// A planar trajectory (a drive around a block, several laps) with noisy
// odometry and loop closures to earlier poses close by. With exactHeadings
// the angle measurements are exact, which makes the problem linear in the
// positions once the headings are right.
isam::G2oGraph synthetic(int poses, unsigned seed, bool exactHeadings = false);
// The true poses of that trajectory.
std::vector<Pose2d> syntheticTruth(int poses);

} // namespace testgraph
