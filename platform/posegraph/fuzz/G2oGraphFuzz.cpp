/*
 * Feeds arbitrary bytes to the g2o reader and, when they parse, checks that writing and rereading
 * gives an equal graph. The graph is then turned into nodes and factors, whose number must match
 * the input. False reports a broken invariant.
 */
#include "PoseGraphFuzzEntries.h"

#include "posegraph/G2o.h"
#include "posegraph/LoadedGraph.h"

#include <sstream>
#include <string>

namespace qpfuzz {

namespace {

bool samePose(const isam::Pose2d& a, const isam::Pose2d& b)
{
    // With ==, a NaN differs from itself, so a pose holding one counts as changed.
    return a.x() == b.x() && a.y() == b.y() && a.t() == b.t();
}

// Field by field and bit for bit: the writer keeps full precision.
bool sameGraph(const isam::G2oGraph& a, const isam::G2oGraph& b)
{
    // Equal sizes come first, as the loops index b by a's length.
    if (a.vertices.size() != b.vertices.size() || a.edges.size() != b.edges.size()
        || a.priors.size() != b.priors.size())
        return false;
    for (std::size_t i = 0; i < a.vertices.size(); ++i)
        if (a.vertices[i].id != b.vertices[i].id || !samePose(a.vertices[i].pose, b.vertices[i].pose))
            return false;
    for (std::size_t i = 0; i < a.edges.size(); ++i)
        if (a.edges[i].from != b.edges[i].from || a.edges[i].to != b.edges[i].to
            || !samePose(a.edges[i].measurement, b.edges[i].measurement)
            || a.edges[i].information != b.edges[i].information)
            return false;
    for (std::size_t i = 0; i < a.priors.size(); ++i)
        if (a.priors[i].id != b.priors[i].id || !samePose(a.priors[i].pose, b.priors[i].pose)
            || a.priors[i].information != b.priors[i].information)
            return false;
    return true;
}

} // namespace

bool g2oGraph(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    isam::G2oGraph graph;
    try {
        graph = isam::readG2o(in);
    } catch (const isam::G2oError&) {
        // Rejecting malformed input is correct behaviour; any other exception escapes to the
        // caller.
        return true;
    }
    std::ostringstream written;
    isam::writeG2o(written, graph);
    std::istringstream back(written.str());
    isam::G2oGraph again;
    try {
        again = isam::readG2o(back);
    } catch (const isam::G2oError&) {
        // Here the text is the writer's own, so a rejection is a failure.
        return false;
    }
    if (!sameGraph(graph, again))
        return false;

    // One node per id, the anchor and one factor per edge and prior.
    const isam::LoadedGraph loaded(graph, true);
    // Three edges and one prior need 1 + 3 + 1 = 5 factors; without nodes there is no anchor
    // either.
    if (loaded.factors().size() != (loaded.numNodes() > 0 ? 1 + graph.edges.size() + graph.priors.size() : 0))
        return false;
    // The value is ignored; the call only has to complete.
    loaded.chi2();
    return true;
}

} // namespace qpfuzz
