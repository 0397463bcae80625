/*
 * Builds a pose graph around a known path. syntheticTruth drives the path without noise; synthetic
 * starts each vertex exactly on it and puts noise only into the edges. One generator feeds all the
 * edges in turn, so adding or reordering edges changes the later measurements for the same seed.
 */
#include "TestGraph.h"

#include <cmath>
#include <random>

namespace testgraph {

std::vector<Pose2d> syntheticTruth(int poses)
{
    // Laps around a 10 × 6 rectangle with rounded corners, one metre a step.
    std::vector<Pose2d> truth;
    Pose2d p;
    const int side[4] = {10, 6, 10, 6};
    int leg = 0;
    int along = 0;
    truth.push_back(p);
    while (static_cast<int>(truth.size()) < poses) {
        // The last step of a leg also turns, so a corner costs no extra pose: a lap is 10 + 6 + 10
        // + 6 = 32 steps, and pose 32 lies on pose 0.
        const bool turn = along == side[leg % 4] - 1;
        p = p.oplus(Pose2d(1.0, 0.0, turn ? M_PI / 2 : 0.0));
        truth.push_back(p);
        if (turn) {
            ++leg;
            along = 0;
        } else {
            ++along;
        }
    }
    return truth;
}

isam::G2oGraph synthetic(int poses, unsigned seed, bool exactHeadings)
{
    const std::vector<Pose2d> truth = syntheticTruth(poses);
    std::mt19937 rng(seed);
    std::normal_distribution<double> position(0.0, 0.05);
    std::normal_distribution<double> heading(0.0, exactHeadings ? 0.0 : 0.01);
    Eigen::Matrix3d information = Eigen::Matrix3d::Zero();
    // Exact headings are also held firmly, so that nothing turns them.
    information.diagonal() << 1.0 / (0.05 * 0.05), 1.0 / (0.05 * 0.05),
        exactHeadings ? 1e12 : 1.0 / (0.01 * 0.01);
    auto measure = [&](int a, int b) {
        const Pose2d exact = truth[static_cast<size_t>(b)].ominus(truth[static_cast<size_t>(a)]);
        return isam::G2oEdge{a, b,
            Pose2d(exact.x() + position(rng), exact.y() + position(rng), exact.t() + heading(rng)),
            information};
    };
    isam::G2oGraph graph;
    for (int i = 0; i < poses; ++i)
        graph.vertices.push_back({i, truth[static_cast<size_t>(i)]});
    for (int i = 1; i < poses; ++i) {
        graph.edges.push_back(measure(i - 1, i));
        for (int j = 0; j + 10 < i; ++j) {
            const Pose2d d = truth[static_cast<size_t>(i)].ominus(truth[static_cast<size_t>(j)]);
            // The limit takes in poses one step apart but not diagonal ones (1.41), and the
            // modulus thins them out: pose 33 is near 0, 1 and 2 but is tied only to 0.
            if (std::hypot(d.x(), d.y()) < 1.1 && (i + j) % 3 == 0)
                graph.edges.push_back(measure(j, i));
        }
    }
    return graph;
}

} // namespace testgraph
