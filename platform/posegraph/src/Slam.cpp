/*
 * Optimises a graph of 2D poses as it grows by updating a factored linear system. addNode() and
 * addFactor() file records, queue factors in pending and place the nodes they can reach; update()
 * then chooses between doing nothing, an incremental step and a full batch. Records refer to each
 * other by index, so a removal only marks them dead until compact() renumbers the rest. A second
 * numbering, the position, is a node's place in the linear system and can change with a reorder.
 * Covariance queries first bring the system up to date, so they can move estimates.
 */
#include "SlamImpl.h"

#include "posegraph/G2o.h"

#include <Eigen/Cholesky>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace isam {

namespace {

// The hash maps reserve one key for empty slots and one for erased slots, and neither may be
// inserted. The checks in addNode() and addFactor() keep null out.
const Node* const g_deletedNode = reinterpret_cast<const Node*>(~uintptr_t(0));
const Factor* const g_deletedFactor = reinterpret_cast<const Factor*>(~uintptr_t(0));

// The last value fills the gap, so order is lost: erasing 4 from {4, 7, 9} leaves {9, 7}. A
// missing value changes nothing.
template <typename Values> void eraseValue(Values& v, int value)
{
    const auto it = std::find(v.begin(), v.end(), value);
    if (it != v.end()) {
        *it = v.back();
        v.pop_back();
    }
}

} // namespace

Slam::Impl::Impl()
{
    nodeIndex.set_empty_key(nullptr);
    nodeIndex.set_deleted_key(g_deletedNode);
    factorIndex.set_empty_key(nullptr);
    factorIndex.set_deleted_key(g_deletedFactor);
}

int Slam::Impl::nodeRecord(const Node* node) const
{
    const auto it = nodeIndex.find(node);
    return it == nodeIndex.end() ? -1 : it->second;
}

int Slam::Impl::factorRecord(const Factor* factor) const
{
    const auto it = factorIndex.find(factor);
    return it == factorIndex.end() ? -1 : it->second;
}

// Takes a factor out of the graph but leaves its record in place, so the indices of other factors
// stay valid. A factor that has not entered the linear system left nothing there, so only one
// marked inSystem forces a batch. An entry in pending stays until compact() drops it.
void Slam::Impl::detachFactor(int f)
{
    FactorRecord& rec = factors[static_cast<size_t>(f)];
    for (int n : rec.nodes)
        if (n >= 0)
            eraseValue(nodes[static_cast<size_t>(n)].factors, f);
    factorIndex.erase(rec.factor);
    rec.alive = false;
    --liveFactors;
    if (rec.inSystem)
        needBatch = true;
}

void Slam::Impl::compact()
{
    // Nothing was removed: records and indices are already what this would
    // rebuild (a reorder of a growing graph, the usual case).
    if (liveNodes == static_cast<int>(nodes.size()) && liveFactors == static_cast<int>(factors.size()))
        return;
    // Maps old index to new, with -1 for a dead record: if record 1 of three is dead, the map is
    // {0, -1, 1}.
    std::vector<int> nodeMap(nodes.size(), -1);
    std::vector<NodeRecord> keptNodes;
    keptNodes.reserve(static_cast<size_t>(liveNodes));
    for (size_t n = 0; n < nodes.size(); ++n)
        if (nodes[n].alive) {
            nodeMap[n] = static_cast<int>(keptNodes.size());
            keptNodes.push_back(std::move(nodes[n]));
        }
    std::vector<int> factorMap(factors.size(), -1);
    std::vector<FactorRecord> keptFactors;
    keptFactors.reserve(static_cast<size_t>(liveFactors));
    for (size_t f = 0; f < factors.size(); ++f)
        if (factors[f].alive) {
            factorMap[f] = static_cast<int>(keptFactors.size());
            // A live factor has live nodes, because removeNode() detaches the factors of the node
            // it drops, so no -1 comes out of nodeMap here.
            FactorRecord rec = factors[f];
            for (int& n : rec.nodes)
                if (n >= 0)
                    n = nodeMap[static_cast<size_t>(n)];
            keptFactors.push_back(rec);
        }
    nodeIndex.clear();
    factorIndex.clear();
    for (size_t n = 0; n < keptNodes.size(); ++n) {
        for (int& f : keptNodes[n].factors)
            f = factorMap[static_cast<size_t>(f)];
        nodeIndex[keptNodes[n].node] = static_cast<int>(n);
    }
    for (size_t f = 0; f < keptFactors.size(); ++f)
        factorIndex[keptFactors[f].factor] = static_cast<int>(f);
    nodes = std::move(keptNodes);
    factors = std::move(keptFactors);
    for (int& f : pending)
        f = factorMap[static_cast<size_t>(f)];
    pending.erase(std::remove(pending.begin(), pending.end(), -1), pending.end());
    // Filters moved and movedNodes together in place; listed never passes k, so no entry is
    // overwritten before it is read.
    size_t listed = 0;
    for (size_t k = 0; k < moved.size(); ++k) {
        const int n = nodeMap[static_cast<size_t>(moved[k])];
        if (n >= 0) {
            moved[listed] = n;
            movedNodes[listed++] = movedNodes[k];
        }
    }
    moved.resize(listed);
    movedNodes.resize(listed);
    listedMoved.assign(nodes.size(), 0);
    for (int n : moved)
        listedMoved[static_cast<size_t>(n)] = 1;
}

// Spreads poses outward from start, which must already have one. A node is queued only when it has
// just been placed, so loops in the graph cannot keep the search going.
void Slam::Impl::placeFrom(int start)
{
    // Breadth first over the factors; the queue is kept between calls.
    std::vector<int>& queue = work.placing;
    queue.assign(1, start);
    for (size_t head = 0; head < queue.size(); ++head) {
        const NodeRecord& from = nodes[static_cast<size_t>(queue[head])];
        for (int f : from.factors) {
            const FactorRecord& rec = factors[static_cast<size_t>(f)];
            if (rec.nodes[1] < 0)
                continue;
            // A two-node factor is taken to be a Pose2d_Pose2d_Factor without a run-time check, so
            // a new two-node type needs its own case here and in save().
            const auto* edge = static_cast<const Pose2d_Pose2d_Factor*>(rec.factor);
            NodeT<Pose2d>* first = nodes[static_cast<size_t>(rec.nodes[0])].node;
            NodeT<Pose2d>* second = nodes[static_cast<size_t>(rec.nodes[1])].node;
            if (first->initialized() && !second->initialized()) {
                // The measurement is second as seen from first: with first at (1, 0, 0) and a
                // measurement of (2, 0, 0), second lands at (3, 0, 0). The other branch runs this
                // backwards.
                place(rec.nodes[1], first->value().oplus(edge->measurement()));
                queue.push_back(rec.nodes[1]);
            } else if (second->initialized() && !first->initialized()) {
                place(rec.nodes[0], second->value().oplus(edge->measurement().inverse()));
                queue.push_back(rec.nodes[0]);
            }
        }
    }
}

void Slam::Impl::ensurePlaced(int f)
{
    for (int n : factors[static_cast<size_t>(f)].nodes)
        if (n >= 0 && !nodes[static_cast<size_t>(n)].node->initialized()) {
            // Nothing placed reaches this part of the graph: start it at the origin.
            place(n, Pose2d());
            placeFrom(n);
        }
}

// Fills out with the weighted error R·e and Jacobians R·J, so plain least squares on them
// minimises chi2. Only the blocks of the factor's own nodes are written; for a prior, out.a[1]
// keeps what it held.
void Slam::Impl::linearize(const FactorRecord& f, const Pose2d* const* poses, Linearization& out) const
{
    const Factor& factor = *f.factor;
    const int arity = factor.numNodes();
    Eigen::Vector3d e;
    if (properties.forceNumericalJacobian) {
        e = factor.error(poses);
        constexpr double h = 1e-6;
        for (int k = 0; k < arity; ++k) {
            // Set up afresh for each node, so the first is back at its own pose while the second
            // is varied.
            std::array<Pose2d, 2> shifted{*poses[0], arity > 1 ? *poses[1] : Pose2d()};
            std::array<const Pose2d*, 2> ptrs{&shifted[0], &shifted[1]};
            const Pose2d base = *poses[k];
            for (int c = 0; c < 3; ++c) {
                Eigen::Vector3d plus = base.vector();
                Eigen::Vector3d minus = base.vector();
                plus[c] += h;
                minus[c] -= h;
                shifted[static_cast<size_t>(k)] = Pose2d(plus);
                const Eigen::Vector3d ePlus = factor.error(ptrs.data());
                shifted[static_cast<size_t>(k)] = Pose2d(minus);
                Eigen::Vector3d diff = ePlus - factor.error(ptrs.data());
                // The two errors can lie on either side of ±π. With plus at -π + 1e-6 and minus at
                // π - 1e-6 the raw difference is near -2π; wrapped it is 2e-6, a slope of 1.
                diff[2] = normalizeAngle(diff[2]);
                out.a[static_cast<size_t>(k)].col(c) = diff / (2.0 * h);
            }
        }
    } else {
        e = factor.linearize(poses, out.a.data());
    }
    // Eigen evaluates these products into a temporary, so a block can be multiplied and stored
    // back into itself; noalias() would break that.
    const Eigen::Matrix3d& r = factor.sqrtInformation();
    out.r = r * e;
    for (int k = 0; k < arity; ++k)
        out.a[static_cast<size_t>(k)] = r * out.a[static_cast<size_t>(k)];
}

Pose2d Slam::Impl::estimate(int position) const
{
    // Each position owns three entries of delta, so position 4 reads 12 to 14. They are added
    // component by component, not with oplus(), because the Jacobians are taken by global x, y and
    // angle.
    const Pose2d& lin = linPoint[static_cast<size_t>(position)];
    const double* d = system.delta().data() + 3 * position;
    return {lin.x() + d[0], lin.y() + d[1], lin.t() + d[2]};
}

void Slam::Impl::writeEstimates(const std::vector<int>& blocks)
{
    // The nodes lie wherever their owner allocated them: asking for them a
    // few writes ahead overlaps the cache misses of a whole page's writes.
    constexpr size_t ahead = 8;
    const size_t count = blocks.size();
    for (size_t k = 0; k < count; ++k) {
        if (k + ahead < count) {
            const char* next
                = reinterpret_cast<const char*>(positionPose[static_cast<size_t>(blocks[k + ahead])]);
            // Both the first and the last byte are fetched because a node can straddle a cache
            // line boundary; the 1 announces a write.
            __builtin_prefetch(next, 1);
            __builtin_prefetch(next + sizeof(NodeT<Pose2d>) - 1, 1);
        }
        const int p = blocks[k];
        place(positionNode[static_cast<size_t>(p)], positionPose[static_cast<size_t>(p)], estimate(p));
    }
}

// Returns false when the caller has to fall back to batch(). A refactor that is already due skips
// incremental() altogether.
bool Slam::Impl::step(bool solve, UpdateStats& stats)
{
    const int result = needRefactor ? EStep_Reorder : incremental(solve, properties.relinearizeThreshold);
    if (result == EStep_Reorder) {
        // A new order (room for new nodes, against fill, or to relinearise
        // many nodes at once): relinearise and refactor without iterating.
        stats.reordered = true;
        return refactor();
    }
    return result == EStep_Done;
}

void Slam::Impl::refresh()
{
    UpdateStats stats;
    // The order matters: step() runs only on a usable factorisation, and a failed step also ends
    // in batch(). A solve is requested whatever modSolve says.
    if (needBatch || !system.hasFactor() || !step(true, stats))
        batch(stats);
}

Slam::Slam()
    : m_impl(std::make_unique<Impl>())
{
}

Slam::~Slam() = default;

void Slam::setProperties(const Properties& properties)
{
    m_impl->properties = properties;
}

const Properties& Slam::properties() const
{
    return m_impl->properties;
}

void Slam::addNode(Node* node)
{
    // A null node fails this cast too and is rejected.
    auto* pose = dynamic_cast<NodeT<Pose2d>*>(node);
    if (!pose)
        throw std::invalid_argument("only Pose2d nodes can be optimised");
    if (m_impl->nodeRecord(node) >= 0)
        throw std::invalid_argument("node added twice");
    NodeRecord rec;
    rec.node = pose;
    m_impl->nodeIndex[node] = static_cast<int>(m_impl->nodes.size());
    m_impl->nodes.push_back(std::move(rec));
    m_impl->listedMoved.push_back(0);
    ++m_impl->liveNodes;
}

void Slam::addFactor(Factor* factor)
{
    Impl& d = *m_impl;
    if (!factor || d.factorRecord(factor) >= 0)
        throw std::invalid_argument("factor missing or added twice");
    FactorRecord rec;
    rec.factor = factor;
    // The node lookups come before any change of state, so a throw leaves the graph as it was.
    for (int k = 0; k < factor->numNodes(); ++k) {
        rec.nodes[static_cast<size_t>(k)] = d.nodeRecord(factor->node(k));
        if (rec.nodes[static_cast<size_t>(k)] < 0)
            throw std::invalid_argument("factor on a node that is not part of the graph");
    }
    const int f = static_cast<int>(d.factors.size());
    d.factorIndex[factor] = f;
    d.factors.push_back(rec);
    ++d.liveFactors;
    for (int k = 0; k < factor->numNodes(); ++k)
        d.nodes[static_cast<size_t>(rec.nodes[static_cast<size_t>(k)])].factors.push_back(f);
    d.pending.push_back(f);

    // Place what this factor reaches, if it can.
    if (factor->numNodes() == 1) {
        NodeT<Pose2d>* node = factor->node(0);
        if (!node->initialized()) {
            d.place(rec.nodes[0], static_cast<const Pose2d_Factor*>(factor)->prior());
            d.placeFrom(rec.nodes[0]);
        }
    } else if (factor->node(0)->initialized() != factor->node(1)->initialized()) {
        // Starts at the end that has a pose. If neither has one, both wait for a later factor or
        // for ensurePlaced().
        d.placeFrom(rec.nodes[factor->node(0)->initialized() ? 0 : 1]);
    }
}

void Slam::removeNode(Node* node)
{
    Impl& d = *m_impl;
    const int n = d.nodeRecord(node);
    if (n < 0)
        return;
    // A copy, because detachFactor() edits the node's own list during the loop.
    const auto attached = d.nodes[static_cast<size_t>(n)].factors;
    for (int f : attached)
        d.detachFactor(f);
    NodeRecord& rec = d.nodes[static_cast<size_t>(n)];
    // A node with a position has columns in the linear system, so the system must be rebuilt
    // without them.
    if (rec.position >= 0)
        d.needBatch = true;
    rec.alive = false;
    // Keeps takeMovedNodes() from handing out a pointer to the removed node.
    d.listedMoved[static_cast<size_t>(n)] = 0;
    d.nodeIndex.erase(node);
    --d.liveNodes;
}

void Slam::removeFactor(Factor* factor)
{
    const int f = m_impl->factorRecord(factor);
    if (f >= 0)
        m_impl->detachFactor(f);
}

UpdateStats Slam::update()
{
    Impl& d = *m_impl;
    UpdateStats stats;
    // Counts calls that go on to do nothing as well, so the intervals are in calls: modBatch = 100
    // makes a batch due on calls 100, 200 and so on.
    stats.step = ++d.stepCount;
    const Properties& p = d.properties;
    const bool batchDue = p.modBatch > 0 && d.stepCount % p.modBatch == 0;
    // With a positive threshold and a usable system, relinearizeDrifted() gets the first try at a
    // due batch; the full batch runs only if it returns false.
    if (batchDue && !d.needBatch && d.system.hasFactor() && p.batchRelinearizeThreshold > 0.0) {
        if (d.relinearizeDrifted(stats))
            return stats;
        return d.batch(stats);
    }
    if (batchDue || d.needBatch || !d.system.hasFactor())
        return d.batch(stats);
    // A zero interval would divide by zero; max() turns it into every call. With modUpdate = 3,
    // calls 1 and 2 return here and their factors wait in pending.
    if (d.stepCount % std::max(1, p.modUpdate) != 0)
        return stats;
    // With modUpdate = 2 and modSolve = 4, call 2 asks for a step without a solve and call 4 for
    // one with it.
    if (!d.step(d.stepCount % std::max(1, p.modSolve) == 0, stats))
        return d.batch(stats);
    return stats;
}

UpdateStats Slam::batchOptimization()
{
    UpdateStats stats;
    // stepCount is not advanced, so an explicit batch does not shift the modBatch schedule.
    stats.step = m_impl->stepCount;
    return m_impl->batch(stats);
}

bool Slam::save(const std::string& fileName) const
{
    const Impl& d = *m_impl;
    G2oGraph graph;
    for (const NodeRecord& n : d.nodes)
        if (n.alive)
            graph.vertices.push_back({n.node->id(), n.node->value()});
    for (const FactorRecord& f : d.factors) {
        if (!f.alive)
            continue;
        const Factor& factor = *f.factor;
        const Eigen::Matrix3d& r = factor.sqrtInformation();
        if (factor.numNodes() == 1) {
            graph.priors.push_back(
                {factor.node(0)->id(), static_cast<const Pose2d_Factor&>(factor).prior(), r.transpose() * r});
        } else {
            const Pose2d& m = static_cast<const Pose2d_Pose2d_Factor&>(factor).measurement();
            // Undoes the turn that sqrtInformationFromG2o() puts into R, so such an edge is
            // written with the information it was read with.
            graph.edges.push_back({factor.node(0)->id(), factor.node(1)->id(), m, g2oInformation(m, r)});
        }
    }
    std::ofstream out(fileName);
    if (!out)
        return false;
    writeG2o(out, graph);
    // Flushing here brings out write errors that buffering would hide until the stream is
    // destroyed.
    return static_cast<bool>(out.flush());
}

namespace {

// b ⊖ a with a known, from the joint covariance blocks of a and b: only b's
// global pose varies, turned into a's frame.
Eigen::Matrix3d conditionedOn(
    const Eigen::Matrix3d& saa, const Eigen::Matrix3d& sab, const Eigen::Matrix3d& sbb, double thetaA)
{
    const Eigen::LDLT<Eigen::Matrix3d> saaInverse(saa);
    Eigen::Matrix3d turn = Eigen::Matrix3d::Identity();
    turn.block<2, 2>(0, 0) << std::cos(thetaA), std::sin(thetaA), -std::sin(thetaA), std::cos(thetaA);
    // The Schur complement, what remains of b's covariance once a is known. In one dimension, saa
    // = 4, sab = 2 and sbb = 3 give 3 - 2·2/4 = 2.
    Eigen::Matrix3d conditional = sbb - sab.transpose() * saaInverse.solve(sab);
    // Removes the slight asymmetry left by rounding. eval() is needed because the sum reads the
    // transpose of the matrix being assigned.
    conditional = 0.5 * (conditional + conditional.transpose()).eval();
    return turn * conditional * turn.transpose();
}

} // namespace

// Returns a view of a shared work buffer, good only until the buffer is next filled. The first
// node has rows and columns 0 to 2, and nodes[k] has the three from 3(k + 1).
Eigen::Map<const Eigen::MatrixXd> Slam::jointCovariance(Node* first, const std::vector<Node*>& nodes)
{
    Impl& d = *m_impl;
    if (d.needBatch || !d.pending.empty() || !d.system.hasFactor() || d.solvePending)
        d.refresh();
    auto positionOf = [&d](Node* node) {
        const int n = d.nodeRecord(node);
        const int position = n < 0 ? -1 : d.nodes[static_cast<size_t>(n)].position;
        if (position < 0)
            throw std::invalid_argument("covariance of a node that no factor constrains");
        return position;
    };
    std::vector<int>& columns = d.work.covarianceColumns;
    columns.clear();
    // Looked up after the refresh, since a reorder changes positions.
    const int pa = positionOf(first);
    for (int c = 0; c < 3; ++c)
        columns.push_back(3 * pa + c);
    for (Node* node : nodes) {
        const int pb = positionOf(node);
        for (int c = 0; c < 3; ++c)
            columns.push_back(3 * pb + c);
    }
    // Only the blocks the relative covariances read: first's with each node
    // and each node's own; the ones between two listed nodes stay zero.
    d.system.inverseEntries(columns, 3, d.work.covarianceEntries);
    const auto m = static_cast<Eigen::Index>(columns.size());
    return Eigen::Map<const Eigen::MatrixXd>(d.work.covarianceEntries.data(), m, m);
}

std::vector<Eigen::Matrix3d> Slam::relativeCovariances(Node* a, const std::vector<Node*>& nodes)
{
    std::vector<Eigen::Matrix3d> result;
    if (nodes.empty())
        return result;
    const Eigen::Map<const Eigen::MatrixXd> sigma = jointCovariance(a, nodes);
    // Read after jointCovariance(), which may have moved the node.
    const double theta = static_cast<NodeT<Pose2d>*>(a)->value().t();
    result.reserve(nodes.size());
    for (size_t k = 0; k < nodes.size(); ++k) {
        const Eigen::Index o = static_cast<Eigen::Index>(3 * (k + 1));
        result.push_back(
            conditionedOn(sigma.block<3, 3>(0, 0), sigma.block<3, 3>(0, o), sigma.block<3, 3>(o, o), theta));
    }
    return result;
}

std::vector<Eigen::Matrix3d> Slam::covariancesRelativeTo(Node* b, const std::vector<Node*>& nodes)
{
    std::vector<Eigen::Matrix3d> result;
    covariancesRelativeTo(b, nodes, result);
    return result;
}

// The reverse of relativeCovariances(): here each listed node in turn is the known one and b the
// uncertain one, so the blocks swap roles and the angle differs per node.
void Slam::covariancesRelativeTo(Node* b, const std::vector<Node*>& nodes, std::vector<Eigen::Matrix3d>& out)
{
    out.clear();
    if (nodes.empty())
        return;
    const Eigen::Map<const Eigen::MatrixXd> sigma = jointCovariance(b, nodes);
    out.reserve(nodes.size());
    for (size_t k = 0; k < nodes.size(); ++k) {
        const Eigen::Index o = static_cast<Eigen::Index>(3 * (k + 1));
        const double theta = static_cast<NodeT<Pose2d>*>(nodes[k])->value().t();
        out.push_back(
            conditionedOn(sigma.block<3, 3>(o, o), sigma.block<3, 3>(o, 0), sigma.block<3, 3>(0, 0), theta));
    }
}

Eigen::Matrix3d Slam::marginalCovariance(Node* node)
{
    Impl& d = *m_impl;
    if (d.needBatch || !d.pending.empty() || !d.system.hasFactor() || d.solvePending)
        d.refresh();
    const int n = d.nodeRecord(node);
    const int position = n < 0 ? -1 : d.nodes[static_cast<size_t>(n)].position;
    if (position < 0)
        throw std::invalid_argument("covariance of a node that no factor constrains");
    return d.system.inverseEntries({3 * position, 3 * position + 1, 3 * position + 2});
}

void Slam::takeMovedNodes(std::vector<Node*>& out)
{
    Impl& d = *m_impl;
    // A removed node is no longer marked as listed.
    for (size_t k = 0; k < d.moved.size(); ++k) {
        // Clearing the mark lets the node be listed again after its next move. out is appended to,
        // not cleared.
        unsigned char& listed = d.listedMoved[static_cast<size_t>(d.moved[k])];
        if (listed)
            out.push_back(d.movedNodes[k]);
        listed = 0;
    }
    d.moved.clear();
    d.movedNodes.clear();
}

double Slam::chi2() const
{
    // Evaluated at the poses now stored in the nodes, not at the linearisation points.
    double sum = 0.0;
    for (const FactorRecord& f : m_impl->factors)
        if (f.alive)
            sum += f.factor->chi2();
    return sum;
}

int Slam::numNodes() const
{
    return m_impl->liveNodes;
}

int Slam::numFactors() const
{
    return m_impl->liveFactors;
}

std::vector<Node*> Slam::nodes() const
{
    // Nodes come out in the order they were added, which compact() preserves.
    std::vector<Node*> result;
    result.reserve(static_cast<size_t>(m_impl->liveNodes));
    for (const NodeRecord& n : m_impl->nodes)
        if (n.alive)
            result.push_back(n.node);
    return result;
}

std::vector<Factor*> Slam::factors() const
{
    std::vector<Factor*> result;
    result.reserve(static_cast<size_t>(m_impl->liveFactors));
    for (const FactorRecord& f : m_impl->factors)
        if (f.alive)
            result.push_back(f.factor);
    return result;
}

} // namespace isam
