/*
 * Reads and writes pose graphs as g2o text records and converts edge information between that
 * format's error frame and the one the factors use. readG2o() and writeG2o() leave the information
 * matrices in the records' frame; sqrtInformationFromG2o() and g2oInformation() do the conversion
 * and undo each other up to rounding. Priors need no turn, so sqrtInformation() alone serves them.
 */
#include "posegraph/G2o.h"

#include <Eigen/Cholesky>

#include <cmath>
#include <fstream>
#include <istream>
#include <limits>
#include <ostream>
#include <sstream>

namespace isam {

namespace {

// Turns an error given in node 1's frame into the measurement's frame.
Eigen::Matrix3d toMeasurementFrame(const Pose2d& measurement)
{
    // This is the transpose of the measurement's rotation, with the angle error left alone. For an
    // angle of π/2 it takes (1, 0, 0) to (0, -1, 0).
    const double c = std::cos(measurement.t());
    const double s = std::sin(measurement.t());
    Eigen::Matrix3d t;
    t << c, s, 0.0, //
        -s, c, 0.0, //
        0.0, 0.0, 1.0;
    return t;
}

Eigen::Matrix3d readInformation(std::istream& in)
{
    // The record holds only the upper triangle, row by row, which is mirrored here. The stream is
    // not checked, so the caller tests fail() before keeping the result.
    double i11, i12, i13, i22, i23, i33;
    in >> i11 >> i12 >> i13 >> i22 >> i23 >> i33;
    Eigen::Matrix3d info;
    info << i11, i12, i13, //
        i12, i22, i23, //
        i13, i23, i33;
    return info;
}

void writeInformation(std::ostream& out, const Eigen::Matrix3d& info)
{
    out << ' ' << info(0, 0) << ' ' << info(0, 1) << ' ' << info(0, 2) << ' ' << info(1, 1) << ' '
        << info(1, 2) << ' ' << info(2, 2);
}

bool finite(const Eigen::Matrix3d& m)
{
    return m.allFinite();
}

} // namespace

G2oGraph readG2o(std::istream& in)
{
    G2oGraph graph;
    std::string line;
    long number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream fields(line);
        std::string tag;
        if (!(fields >> tag) || tag[0] == '#')
            continue;
        // Stays true for a tag that no branch knows, so such records are skipped, not rejected.
        bool ok = true;
        if (tag == "VERTEX_SE2") {
            G2oVertex v;
            double x, y, t;
            ok = static_cast<bool>(fields >> v.id >> x >> y >> t) && std::isfinite(x) && std::isfinite(y)
                && std::isfinite(t);
            v.pose = Pose2d(x, y, t);
            if (ok)
                graph.vertices.push_back(v);
        } else if (tag == "EDGE_SE2") {
            G2oEdge e;
            double x, y, t;
            ok = static_cast<bool>(fields >> e.from >> e.to >> x >> y >> t);
            e.information = readInformation(fields);
            // fail() is tested before the values because a short record leaves numbers unread. An
            // edge from a node to itself is rejected too.
            ok = ok && !fields.fail() && std::isfinite(x) && std::isfinite(y) && std::isfinite(t)
                && finite(e.information) && e.from != e.to;
            e.measurement = Pose2d(x, y, t);
            if (ok)
                graph.edges.push_back(e);
        } else if (tag == "EDGE_SE2_PRIOR") {
            G2oPrior p;
            double x, y, t;
            ok = static_cast<bool>(fields >> p.id >> x >> y >> t);
            p.information = readInformation(fields);
            ok = ok && !fields.fail() && std::isfinite(x) && std::isfinite(y) && std::isfinite(t)
                && finite(p.information);
            p.pose = Pose2d(x, y, t);
            if (ok)
                graph.priors.push_back(p);
        }
        if (!ok)
            throw G2oError("line " + std::to_string(number) + ": malformed " + tag + " record");
    }
    return graph;
}

G2oGraph readG2oFile(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw G2oError("cannot open " + path);
    return readG2o(in);
}

void writeG2o(std::ostream& out, const G2oGraph& graph)
{
    // max_digits10 is enough for a finite double to read back as the same value.
    const auto precision = out.precision(std::numeric_limits<double>::max_digits10);
    for (const G2oVertex& v : graph.vertices)
        out << "VERTEX_SE2 " << v.id << ' ' << v.pose.x() << ' ' << v.pose.y() << ' ' << v.pose.t() << '\n';
    for (const G2oEdge& e : graph.edges) {
        out << "EDGE_SE2 " << e.from << ' ' << e.to << ' ' << e.measurement.x() << ' ' << e.measurement.y()
            << ' ' << e.measurement.t();
        writeInformation(out, e.information);
        out << '\n';
    }
    for (const G2oPrior& p : graph.priors) {
        out << "EDGE_SE2_PRIOR " << p.id << ' ' << p.pose.x() << ' ' << p.pose.y() << ' ' << p.pose.t();
        writeInformation(out, p.information);
        out << '\n';
    }
    out.precision(precision);
}

Eigen::Matrix3d sqrtInformation(const Eigen::Matrix3d& information)
{
    // matrixU() is the factor R with RᵀR = information; diag(4, 9, 16) gives diag(2, 3, 4).
    return Eigen::LLT<Eigen::Matrix3d>(information).matrixU();
}

Eigen::Matrix3d sqrtInformationFromG2o(const Pose2d& measurement, const Eigen::Matrix3d& information)
{
    // ||R_g2o·T·e||² with e_g2o = T·e: R = R_g2o·T.
    return sqrtInformation(information) * toMeasurementFrame(measurement);
}

Eigen::Matrix3d g2oInformation(const Pose2d& measurement, const Eigen::Matrix3d& sqrtInformation)
{
    // RᵀR is Tᵀ·information·T and T is orthogonal, so multiplying by T and Tᵀ gives the
    // information back.
    const Eigen::Matrix3d t = toMeasurementFrame(measurement);
    return t * (sqrtInformation.transpose() * sqrtInformation) * t.transpose();
}

} // namespace isam
