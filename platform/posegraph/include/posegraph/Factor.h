#pragma once

#include "posegraph/Node.h"
#include "posegraph/Pose2d.h"

#include <Eigen/Core>

#include <array>

namespace isam {

// A measurement on one or two Pose2d nodes, weighted by a 3×3 square-root
// information matrix R (RᵀR is the inverse of the measurement covariance).
// The owner creates and deletes factors; an optimiser only refers to them.
class Factor {
public:
    virtual ~Factor() = default;
    Factor(const Factor&) = delete;
    Factor& operator=(const Factor&) = delete;

    // Unique within the process, increasing in creation order.
    int id() const { return m_id; }
    virtual const char* name() const = 0;
    int numNodes() const { return m_numNodes; }
    NodeT<Pose2d>* node(int i) const { return m_nodes[static_cast<size_t>(i)]; }
    const Eigen::Matrix3d& sqrtInformation() const { return m_sqrtInformation; }

    // The unwhitened error at the given poses (one per node, in node order);
    // its angle is normalised to (-pi, pi].
    virtual Eigen::Vector3d error(const Pose2d* const* poses) const = 0;
    // The error and its Jacobians (one 3×3 block per node) at the given poses.
    virtual Eigen::Vector3d linearize(const Pose2d* const* poses, Eigen::Matrix3d* jacobians) const = 0;

    // Error and weighted squared error ||R·e||² at the nodes' current values.
    Eigen::Vector3d error() const;
    double chi2() const;

protected:
    Factor(NodeT<Pose2d>* first, NodeT<Pose2d>* second, const Eigen::Matrix3d& sqrtInformation);

private:
    int m_id;
    int m_numNodes;
    std::array<NodeT<Pose2d>*, 2> m_nodes;
    Eigen::Matrix3d m_sqrtInformation;
};

// A prior on one pose: e = (x - px, y - py, t - pt), the angle normalised.
class Pose2d_Factor : public Factor {
public:
    Pose2d_Factor(NodeT<Pose2d>* pose, const Pose2d& prior, const Eigen::Matrix3d& sqrtInformation);

    const char* name() const override { return "Pose2d_Factor"; }
    const Pose2d& prior() const { return m_prior; }

    using Factor::error;
    Eigen::Vector3d error(const Pose2d* const* poses) const override;
    Eigen::Vector3d linearize(const Pose2d* const* poses, Eigen::Matrix3d* jacobians) const override;

private:
    Pose2d m_prior;
};

// A relative measurement: the pose of node 2 expressed in node 1's frame
// (pose2 ⊖ pose1). The error is the componentwise difference of that relative
// pose and the measurement, so the translation error lives in node 1's frame,
// where the measurement's covariance is given.
class Pose2d_Pose2d_Factor : public Factor {
public:
    Pose2d_Pose2d_Factor(NodeT<Pose2d>* pose1, NodeT<Pose2d>* pose2, const Pose2d& measure,
        const Eigen::Matrix3d& sqrtInformation);

    const char* name() const override { return "Pose2d_Pose2d_Factor"; }
    const Pose2d& measurement() const { return m_measure; }

    using Factor::error;
    Eigen::Vector3d error(const Pose2d* const* poses) const override;
    Eigen::Vector3d linearize(const Pose2d* const* poses, Eigen::Matrix3d* jacobians) const override;

private:
    Pose2d m_measure;
};

} // namespace isam
