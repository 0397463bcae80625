#pragma once

#include "posegraph/Pose2d.h"

#include <Eigen/Core>

#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

namespace isam {

// The planar part of the g2o text format:
//   VERTEX_SE2 id x y theta
//   EDGE_SE2 i j dx dy dtheta I11 I12 I13 I22 I23 I33
//   EDGE_SE2_PRIOR i x y theta I11 I12 I13 I22 I23 I33
// I the upper triangle of the information matrix. A g2o edge's error lives in
// the measurement's frame; Pose2d_Pose2d_Factor's in the first node's frame,
// so the information is turned by the measured angle on the way in and out.
struct G2oVertex {
    int id = 0;
    Pose2d pose;
};

struct G2oEdge {
    int from = 0;
    int to = 0;
    Pose2d measurement;
    Eigen::Matrix3d information = Eigen::Matrix3d::Identity();
};

struct G2oPrior {
    int id = 0;
    Pose2d pose;
    Eigen::Matrix3d information = Eigen::Matrix3d::Identity();
};

struct G2oGraph {
    std::vector<G2oVertex> vertices;
    std::vector<G2oEdge> edges;
    std::vector<G2oPrior> priors;
};

class G2oError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the lines above; other tags (FIX, other vertex and edge types) are
// skipped. Throws G2oError naming the line of a malformed record.
G2oGraph readG2o(std::istream& in);
G2oGraph readG2oFile(const std::string& path);
// Full precision, so that a read gives back the same numbers.
void writeG2o(std::ostream& out, const G2oGraph& graph);

// Square-root information of a relative factor from a g2o edge's
// information, and the g2o information of a relative factor.
Eigen::Matrix3d sqrtInformationFromG2o(const Pose2d& measurement, const Eigen::Matrix3d& information);
Eigen::Matrix3d g2oInformation(const Pose2d& measurement, const Eigen::Matrix3d& sqrtInformation);
// Upper-triangular R with RᵀR = information (information positive definite).
Eigen::Matrix3d sqrtInformation(const Eigen::Matrix3d& information);

} // namespace isam
