#include "SlamImpl.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace isam {

namespace {

Pose2d plus(const Pose2d& x, const double* d)
{
    return {x.x() + d[0], x.y() + d[1], x.t() + d[2]};
}

} // namespace

int Slam::Impl::buildSystem()
{
    compact();
    pending.clear();
    drifting.clear();
    needBatch = false;
    needRefactor = false;
    solvePending = false;

    // The system: every factor, and every node that a factor reaches.
    // (The factors already in the system reach only placed nodes.)
    for (size_t f = 0; f < factors.size(); ++f)
        if (!factors[f].inSystem)
            ensurePlaced(static_cast<int>(f));
    active.clear();
    for (size_t n = 0; n < nodes.size(); ++n) {
        nodes[n].position = -1;
        if (!nodes[n].factors.empty())
            active.push_back(static_cast<int>(n));
    }
    const int count = static_cast<int>(active.size());

    // Fill-reducing order of the node blocks; the newest node goes last, as the
    // next factors will most likely reach it.
    assignGrowing(local, nodes.size(), -1);
    for (int k = 0; k < count; ++k)
        local[static_cast<size_t>(active[static_cast<size_t>(k)])] = k;
    links.clear();
    for (const FactorRecord& f : factors)
        if (f.nodes[1] >= 0) {
            const int a = local[static_cast<size_t>(f.nodes[0])];
            const int b = local[static_cast<size_t>(f.nodes[1])];
            if (a != b)
                links.emplace_back(std::max(a, b), std::min(a, b));
        }
    neighbours.assign(count, links);
    last.clear();
    if (count > 0)
        last.push_back(count - 1);
    system.fillReducingOrder(neighbours, last, order);

    // Free blocks for as many new nodes as there are nodes now.
    const int capacity = count + std::max(64, count);
    assignGrowing(positionNode, static_cast<size_t>(capacity), -1);
    assignGrowing(positionPose, static_cast<size_t>(capacity), nullptr);
    assignGrowing(linPoint, static_cast<size_t>(capacity), Pose2d());
    for (int p = 0; p < count; ++p) {
        const int n = active[static_cast<size_t>(order[static_cast<size_t>(p)])];
        positionNode[static_cast<size_t>(p)] = n;
        positionPose[static_cast<size_t>(p)] = nodes[static_cast<size_t>(n)].node;
        nodes[static_cast<size_t>(n)].position = p;
    }
    systemFactors.clear();
    links.clear();
    for (size_t f = 0; f < factors.size(); ++f) {
        FactorRecord& rec = factors[f];
        rec.inSystem = true;
        systemFactors.push_back(static_cast<int>(f));
        if (rec.nodes[1] >= 0) {
            const int p0 = nodes[static_cast<size_t>(rec.nodes[0])].position;
            const int p1 = nodes[static_cast<size_t>(rec.nodes[1])].position;
            if (p0 != p1)
                links.emplace_back(std::max(p0, p1), std::min(p0, p1));
        }
    }
    blockRows.assign(count, links);
    system.takePattern(blockRows, capacity);
    assignGrowing(rhs, 3 * static_cast<size_t>(capacity), 0.0);
    return count;
}

void Slam::Impl::assemble(const std::vector<Pose2d>& x)
{
    system.clearValues();
    std::fill(rhs.begin(), rhs.end(), 0.0);
    // The factors live wherever their owner allocated them, one or two
    // cache misses each: asking for them a few factors ahead overlaps those
    // misses instead of waiting for each in turn.
    constexpr size_t ahead = 8;
    const size_t count = systemFactors.size();
    for (size_t k = 0; k < count; ++k) {
        if (k + ahead < count) {
            const char* next = reinterpret_cast<const char*>(
                factors[static_cast<size_t>(systemFactors[k + ahead])].factor);
            __builtin_prefetch(next);
            __builtin_prefetch(next + 64);
            __builtin_prefetch(next + sizeof(Pose2d_Pose2d_Factor) - 1);
        }
        FactorRecord& rec = factors[static_cast<size_t>(systemFactors[k])];
        const int arity = rec.factor->numNodes();
        std::array<int, 2> pos{-1, -1};
        const Pose2d* poses[2] = {nullptr, nullptr};
        for (int k = 0; k < arity; ++k) {
            pos[static_cast<size_t>(k)]
                = nodes[static_cast<size_t>(rec.nodes[static_cast<size_t>(k)])].position;
            poses[k] = &x[static_cast<size_t>(pos[static_cast<size_t>(k)])];
        }
        Linearization& lin = rec.share;
        linearize(rec, poses, lin);
        for (int k = 0; k < arity; ++k) {
            const int p = pos[static_cast<size_t>(k)];
            const Eigen::Matrix3d& a = lin.a[static_cast<size_t>(k)];
            system.addDiagonalBlock(p, a.transpose() * a);
            Eigen::Map<Eigen::Vector3d>(rhs.data() + 3 * p) -= a.transpose() * lin.r;
        }
        if (arity == 2) {
            if (pos[0] < pos[1])
                system.addOffDiagonalBlock(pos[0], pos[1], lin.a[0].transpose() * lin.a[1]);
            else if (pos[1] < pos[0])
                system.addOffDiagonalBlock(pos[1], pos[0], lin.a[1].transpose() * lin.a[0]);
            else
                system.addDiagonalBlock(
                    pos[0], lin.a[0].transpose() * lin.a[1] + lin.a[1].transpose() * lin.a[0]);
        }
    }
    system.matchFreeDiagonal();
}

double Slam::Impl::evaluate(const std::vector<Pose2d>& x) const
{
    double sum = 0.0;
    for (int f : systemFactors) {
        const FactorRecord& rec = factors[static_cast<size_t>(f)];
        const Factor& factor = *rec.factor;
        const Pose2d* poses[2] = {&x[static_cast<size_t>(nodes[static_cast<size_t>(rec.nodes[0])].position)],
            rec.nodes[1] >= 0 ? &x[static_cast<size_t>(nodes[static_cast<size_t>(rec.nodes[1])].position)]
                              : nullptr};
        sum += (factor.sqrtInformation() * factor.error(poses)).squaredNorm();
    }
    return sum;
}

void Slam::Impl::startIncremental(const std::vector<Pose2d>& x)
{
    const int count = static_cast<int>(x.size());
    std::copy(x.begin(), x.end(), linPoint.begin());
    system.startIncremental(rhs.data());
    std::vector<int> all(static_cast<size_t>(count));
    for (int p = 0; p < count; ++p)
        all[static_cast<size_t>(p)] = p;
    writeEstimates(all);
    // New nodes join at the end of the elimination order, so every loop
    // closure fills the columns between its old node and the top, and every
    // later step and covariance recovery that crosses them pays for it.
    // Reordering once the factor grew by a tenth keeps those paths short; on
    // whole pages that costs less in all than letting the fill grow longer
    // between reorders (by a quarter: a third more solver time at the end).
    fillLimit = static_cast<long>(1.1 * static_cast<double>(system.factorEntries())) + 9 * 64;
}

UpdateStats Slam::Impl::batch(UpdateStats stats)
{
    stats.batch = true;
    const int count = buildSystem();
    if (count == 0) {
        stats.converged = true;
        stats.chi2 = 0.0;
        return stats;
    }
    std::vector<Pose2d> x(static_cast<size_t>(count));
    for (int p = 0; p < count; ++p)
        x[static_cast<size_t>(p)] = positionPose[static_cast<size_t>(p)]->value();

    std::vector<double> step(rhs.size(), 0.0);
    std::vector<Pose2d> trial(x.size());
    // The factored system's step taken from `from` into trial, and its χ².
    auto stepFrom = [&](const std::vector<Pose2d>& from) {
        system.solve(rhs.data(), step.data());
        for (int p = 0; p < count; ++p)
            trial[static_cast<size_t>(p)] = plus(from[static_cast<size_t>(p)], step.data() + 3 * p);
        return evaluate(trial);
    };

    double chi2 = evaluate(x);
    double lambda = 0.0;
    // Whether factor, rhs and linearisation point already form the incremental state.
    bool stateReady = false;
    std::vector<Pose2d> linearizedAt;
    // Where a full Gauss-Newton step landed, before its correction.
    std::vector<Pose2d> landed(x.size());
    const int maxIterations = std::max(1, properties.maxIterations);
    while (stats.iterations < maxIterations && !stats.converged) {
        assemble(x);
        linearizedAt = x;
        bool accepted = false;
        while (!accepted && stats.iterations < maxIterations) {
            if (lambda > 0.0)
                system.setDamping(lambda);
            const bool factored = system.factorize();
            ++stats.iterations;
            double trialChi2 = factored ? stepFrom(x) : chi2;
            if (factored && lambda == 0.0 && std::isfinite(trialChi2)
                && !(trialChi2 < chi2 || trialChi2 == 0.0) && stats.iterations < maxIterations) {
                // A full step that raised the error has often only left the
                // stiffest factors (a binding of sub-micron uncertainty turned
                // about its lever arm) off by a second-order amount. Damping
                // would trade that for many short steps; one more Gauss-Newton
                // step from where the full one landed takes it back.
                landed.swap(trial);
                assemble(landed);
                linearizedAt = landed;
                ++stats.iterations;
                trialChi2 = system.factorize() ? stepFrom(landed) : chi2;
                if (!(trialChi2 < chi2)) {
                    // The damped steps start from the last accepted point.
                    assemble(x);
                    linearizedAt = x;
                }
            }
            if (properties.verbose)
                std::cout << "batch iteration " << stats.iterations << ": chi2 " << trialChi2
                          << (factored ? "" : " (not positive definite)") << ", damping " << lambda << '\n';
            if (factored && std::isfinite(trialChi2) && (trialChi2 < chi2 || trialChi2 == 0.0)) {
                accepted = true;
                const double decrease = chi2 > 0.0 ? (chi2 - trialChi2) / chi2 : 0.0;
                stateReady = lambda == 0.0;
                x.swap(trial);
                chi2 = trialChi2;
                if (lambda > 0.0)
                    lambda = lambda < 1e-8 ? 0.0 : lambda * 0.1;
                // Converged: the error hardly falls any more, or the step is
                // lost in rounding (exact measurements drive χ² towards 0).
                double largestStep = 0.0;
                double largestValue = 1.0;
                for (int p = 0; p < count; ++p) {
                    const Pose2d& v = x[static_cast<size_t>(p)];
                    largestValue = std::max({largestValue, std::abs(v.x()), std::abs(v.y())});
                    for (int c = 0; c < 3; ++c)
                        largestStep = std::max(largestStep, std::abs(step[3 * static_cast<size_t>(p) + c]));
                }
                if (decrease < properties.epsilon || chi2 == 0.0 || largestStep <= 1e-12 * largestValue)
                    stats.converged = true;
            } else {
                // Gauss-Newton (or too little damping) did not lower the error.
                stateReady = false;
                stats.damped = true;
                lambda = lambda == 0.0 ? 1e-5 : lambda * 10.0;
                if (lambda > 1e10) {
                    // No step lowers the error any more: a minimum to rounding.
                    stats.converged = true;
                    break;
                }
            }
        }
        if (!accepted)
            break;
    }

    if (!stateReady) {
        // The incremental state needs an undamped factor at the final point.
        assemble(x);
        linearizedAt = x;
        bool factored = system.factorize();
        for (double damping = 1e-9; !factored && damping < 1.0; damping *= 100.0) {
            system.setDamping(damping);
            factored = system.factorize();
        }
        // Keep the remaining Gauss-Newton step only where it helps; otherwise the
        // state solves for no correction (b = 0).
        const double trialChi2 = factored ? stepFrom(x) : chi2;
        if (trialChi2 < chi2) {
            chi2 = trialChi2;
        } else {
            std::fill(rhs.begin(), rhs.end(), 0.0);
            for (int f : systemFactors)
                factors[static_cast<size_t>(f)].share.r.setZero();
        }
    }
    startIncremental(linearizedAt);
    stats.chi2 = chi2;
    if (!stats.converged && !properties.quiet)
        std::cerr << "pose graph: batch step stopped after " << stats.iterations
                  << " iterations without converging (chi2 " << chi2 << ")\n";
    return stats;
}

bool Slam::Impl::refactor()
{
    const int count = buildSystem();
    if (count == 0)
        return true;
    std::vector<Pose2d> x(static_cast<size_t>(count));
    for (int p = 0; p < count; ++p)
        x[static_cast<size_t>(p)] = positionPose[static_cast<size_t>(p)]->value();
    assemble(x);
    if (!system.factorize())
        return false;
    startIncremental(x);
    return true;
}

int Slam::Impl::incremental(bool solve, double threshold)
{
    ++stamp;
    // Which nodes join: unplaced parts are placed, new nodes get free blocks.
    const int firstNew = system.activeBlocks();
    int next = firstNew;
    std::vector<int>& joining = work.joining;
    joining.clear();
    pending.erase(std::remove_if(pending.begin(), pending.end(),
                      [this](int f) { return !factors[static_cast<size_t>(f)].alive; }),
        pending.end());
    for (int f : pending) {
        ensurePlaced(f);
        for (int n : factors[static_cast<size_t>(f)].nodes)
            if (n >= 0 && nodes[static_cast<size_t>(n)].position < 0) {
                nodes[static_cast<size_t>(n)].position = next++;
                joining.push_back(n);
            }
    }
    if (next > system.capacity()) {
        for (int n : joining)
            nodes[static_cast<size_t>(n)].position = -1;
        return EStep_Reorder;
    }
    for (int n : joining) {
        const int p = nodes[static_cast<size_t>(n)].position;
        positionNode[static_cast<size_t>(p)] = n;
        positionPose[static_cast<size_t>(p)] = nodes[static_cast<size_t>(n)].node;
        linPoint[static_cast<size_t>(p)] = nodes[static_cast<size_t>(n)].node->value();
    }
    system.beginStep();
    const std::vector<double>& delta = system.delta();

    // Relinearisation of the nodes whose heading moved too far from their
    // linearisation point: each of their factors is taken out of the factor
    // with its old share and put back linearised at the current estimate.
    // Where that costs more than a new factorisation, refactor instead.
    std::vector<int>& relinearizedNodes = work.relinearizedNodes;
    std::vector<int>& relinearized = work.relinearized;
    relinearizedNodes.clear();
    relinearized.clear();
    double updateCost = 0.0;
    for (int p : drifting) {
        if (std::abs(delta[3 * static_cast<size_t>(p) + 2]) <= threshold)
            continue;
        relinearizedNodes.push_back(p);
        for (int f : nodes[static_cast<size_t>(positionNode[static_cast<size_t>(p)])].factors) {
            FactorRecord& rec = factors[static_cast<size_t>(f)];
            if (!rec.inSystem || rec.stamp == stamp)
                continue;
            rec.stamp = stamp;
            relinearized.push_back(f);
            int first = 3 * nodes[static_cast<size_t>(rec.nodes[0])].position;
            if (rec.nodes[1] >= 0)
                first = std::min(first, 3 * nodes[static_cast<size_t>(rec.nodes[1])].position);
            // An update and a downdate of three columns each.
            updateCost += 6.0 * 4.0 * system.updateCost(first);
        }
    }
    if (updateCost > system.refactorCost()) {
        for (int n : joining)
            nodes[static_cast<size_t>(n)].position = -1;
        return EStep_Reorder;
    }
    drifting.clear();
    for (int p : relinearizedNodes) {
        linPoint[static_cast<size_t>(p)] = positionPose[static_cast<size_t>(p)]->value();
        for (int c = 0; c < 3; ++c)
            system.setDelta(3 * p + c, 0.0);
    }

    // Each factor, in terms of the system's unknown δ (from the linearisation
    // point), reads r0 + A·δ with r0 = r - A·δ̂, δ̂ the current correction.
    auto positions = [this](const FactorRecord& rec) {
        std::array<int, 2> pos{-1, -1};
        for (int k = 0; k < rec.factor->numNodes(); ++k)
            pos[static_cast<size_t>(k)]
                = nodes[static_cast<size_t>(rec.nodes[static_cast<size_t>(k)])].position;
        return pos;
    };
    auto linearizeShare = [&](FactorRecord& rec, const std::array<int, 2>& pos) {
        const int arity = rec.factor->numNodes();
        const Pose2d* poses[2] = {nullptr, nullptr};
        for (int k = 0; k < arity; ++k)
            poses[k] = &nodes[static_cast<size_t>(rec.nodes[static_cast<size_t>(k)])].node->value();
        linearize(rec, poses, rec.share);
        for (int k = 0; k < arity; ++k)
            rec.share.r -= rec.share.a[static_cast<size_t>(k)]
                * Eigen::Map<const Eigen::Vector3d>(delta.data() + 3 * pos[static_cast<size_t>(k)]);
    };
    // Columns A(row, :)ᵀ over the factor's blocks, ascending.
    auto addColumns = [&](const Linearization& share, const std::array<int, 2>& pos, int arity) {
        int rows[6];
        double values[6];
        std::array<int, 2> order{0, 1};
        if (arity == 2 && pos[1] < pos[0])
            std::swap(order[0], order[1]);
        for (int row = 0; row < 3; ++row) {
            int count = 0;
            for (int k : order) {
                if (k >= arity)
                    continue;
                for (int c = 0; c < 3; ++c) {
                    rows[count] = 3 * pos[static_cast<size_t>(k)] + c;
                    values[count++] = share.a[static_cast<size_t>(k)](row, c);
                }
            }
            system.addUpdateColumn(rows, values, count);
        }
    };
    auto addRhs = [&](const Linearization& share, const std::array<int, 2>& pos, int arity, double sign) {
        for (int k = 0; k < arity; ++k) {
            const Eigen::Vector3d g = -sign * (share.a[static_cast<size_t>(k)].transpose() * share.r);
            for (int c = 0; c < 3; ++c)
                system.addRightHandSide(3 * pos[static_cast<size_t>(k)] + c, g[c]);
        }
    };

    std::vector<Linearization>& oldShares = work.oldShares;
    oldShares.clear();
    for (int f : relinearized) {
        FactorRecord& rec = factors[static_cast<size_t>(f)];
        const std::array<int, 2> pos = positions(rec);
        const int arity = rec.factor->numNodes();
        oldShares.push_back(rec.share);
        addRhs(rec.share, pos, arity, -1.0);
        linearizeShare(rec, pos);
        addRhs(rec.share, pos, arity, 1.0);
        addColumns(rec.share, pos, arity);
    }

    // New factors: one update over all their blocks, old and joining ones.
    for (int f : pending) {
        FactorRecord& rec = factors[static_cast<size_t>(f)];
        rec.inSystem = true;
        const std::array<int, 2> pos = positions(rec);
        const int arity = rec.factor->numNodes();
        linearizeShare(rec, pos);
        addColumns(rec.share, pos, arity);
        addRhs(rec.share, pos, arity, 1.0);
    }
    pending.clear();
    if (!system.applyUpdate())
        return EStep_Failed;
    // Then the downdate: old shares of relinearised factors, and the
    // placeholders of the blocks that joined.
    for (size_t k = 0; k < relinearized.size(); ++k) {
        const FactorRecord& rec = factors[static_cast<size_t>(relinearized[k])];
        addColumns(oldShares[k], positions(rec), rec.factor->numNodes());
    }
    for (size_t slot = 0; slot < joining.size(); ++slot)
        system.join(firstNew + static_cast<int>(slot));
    if (!system.applyUpdate(true))
        return EStep_Failed;

    solvePending = !solve;
    if (solve) {
        changedBlocks.clear();
        if (!system.backSubstitute(properties.backSubstitutionTolerance, changedBlocks))
            return EStep_Failed;
        for (int p : changedBlocks) {
            const double* d = delta.data() + 3 * p;
            if (!std::isfinite(d[0]) || !std::isfinite(d[1]) || !std::isfinite(d[2]))
                return EStep_Failed;
            if (std::abs(d[2]) > threshold)
                drifting.push_back(p);
        }
        writeEstimates(changedBlocks);
    }
    if (system.factorEntries() > fillLimit)
        needRefactor = true;
    return EStep_Done;
}

bool Slam::Impl::relinearizeDrifted(UpdateStats& stats)
{
    stats.batch = true;
    // New factors first, then Gauss-Newton steps on the nodes that drifted:
    // each relinearises them at the current estimate and solves again.
    if (!step(true, stats))
        return false;
    // A few steps: the first relinearisation takes out nearly all of it.
    const int maxIterations = std::min(std::max(1, properties.maxIterations), 4);
    while (stats.iterations < maxIterations) {
        drifting.clear();
        const std::vector<double>& delta = system.delta();
        for (int p = 0; p < system.activeBlocks(); ++p)
            if (std::abs(delta[3 * static_cast<size_t>(p) + 2]) > properties.batchRelinearizeThreshold)
                drifting.push_back(p);
        if (drifting.empty()) {
            stats.converged = true;
            return true;
        }
        ++stats.iterations;
        const int result = incremental(true, properties.batchRelinearizeThreshold);
        if (result == EStep_Failed)
            return false;
        if (result == EStep_Reorder) {
            // Relinearising that many costs more than refactoring at the
            // current estimate, which relinearises everything at once.
            stats.reordered = true;
            if (!refactor())
                return false;
        }
    }
    return true;
}

} // namespace isam
