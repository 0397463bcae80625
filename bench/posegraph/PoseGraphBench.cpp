// Figures of the pose-graph optimiser on the public planar datasets:
//   bench_posegraph [dataset folder] [--quick]
// For every dataset a batch solve from the odometry guess; for Intel,
// Manhattan and City10000 an incremental replay (each pose with the edges it
// closes, then one update, as the quality track drives it) beside the same
// replay with a batch step every 50 poses (the quality track's schedule) and
// beside re-solving everything at every step. --quick leaves City10000's
// replays out and re-solves only the first 500 poses of the others at every step.
// Then the numeric factorisation of each dataset's information matrix (in a
// fill-reducing order, as a reorder makes it) by node blocks beside the
// library's by scalar rows, with a check that both give the same solve.
#include "AllocationCounter.h"
#include "CholeskySystem.h"
#include "posegraph/G2o.h"
#include "posegraph/LoadedGraph.h"
#include "posegraph/Slam.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The properties the quality track's pose graph sets.
isam::Properties trackProperties()
{
    isam::Properties p;
    p.quiet = true;
    p.epsilon = 1e-4;
    p.maxIterations = 20;
    p.modUpdate = 1;
    p.modBatch = 424242;
    p.modSolve = 1;
    return p;
}

void batchSolve(const std::string& name, const isam::G2oGraph& data)
{
    isam::LoadedGraph graph(data);
    isam::Slam slam;
    isam::Properties p = trackProperties();
    p.maxIterations = 100;
    slam.setProperties(p);
    graph.addTo(slam);
    const Clock::time_point start = Clock::now();
    const isam::UpdateStats stats = slam.update();
    const double ms = millisecondsSince(start);
    std::printf("%-11s %6d poses %6zu edges  batch %8.1f ms  %3d iterations%s  chi2 %.4f\n", name.c_str(),
        graph.numNodes(), data.edges.size(), ms, stats.iterations, stats.damped ? " (damped)" : "         ",
        graph.chi2());
}

struct Replay {
    double totalMs = 0.0;
    double worstMs = 0.0;
    double worstMsFirst2000 = 0.0;
    int batches = 0;
    int reorders = 0;
    // Time of the steps that reordered (without a batch step).
    double reorderMs = 0.0;
    double chi2 = 0.0;
    // Heap allocations inside the updates of the ordinary incremental steps
    // (no reorder, no batch).
    std::uint64_t allocations = 0;
    int plainSteps = 0;
};

// Each pose with the edges it closes, then one update; with batchEvery > 0 a
// forced batch step every that many poses, as the quality track schedules it.
Replay replay(const isam::G2oGraph& data, int batchEvery)
{
    isam::LoadedGraph graph(data);
    isam::Slam slam;
    const isam::Properties track = trackProperties();
    slam.setProperties(track);
    Replay r;
    allocations::start();
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < graph.numNodes(); ++i) {
        const Clock::time_point stepStart = Clock::now();
        graph.addStep(slam, i);
        const std::uint64_t allocatedBefore = allocations::count();
        isam::UpdateStats stats;
        if (batchEvery > 0 && i % batchEvery == 0) {
            isam::Properties forced = track;
            forced.modBatch = 1;
            slam.setProperties(forced);
            stats = slam.update();
            slam.setProperties(track);
        } else {
            stats = slam.update();
        }
        const double ms = millisecondsSince(stepStart);
        r.worstMs = std::max(r.worstMs, ms);
        if (i < 2000)
            r.worstMsFirst2000 = std::max(r.worstMsFirst2000, ms);
        r.batches += stats.batch;
        r.reorders += stats.reordered;
        if (stats.reordered && !stats.batch)
            r.reorderMs += ms;
        if (!stats.batch && !stats.reordered) {
            r.allocations += allocations::count() - allocatedBefore;
            ++r.plainSteps;
        }
    }
    r.totalMs = millisecondsSince(start);
    allocations::stop();
    r.chi2 = graph.chi2();
    return r;
}

// Re-solving everything at every step, each from the previous step's
// solution with the new pose placed from its edge. Past `fullSteps` only every
// `stride`-th step is solved, its time counting for all `stride` steps; it
// starts from the same kind of guess: the incremental solution of the step
// before (close to that step's solution) and the new pose placed from it.
struct Resolve {
    double totalMs = 0.0;
    int measuredSteps = 0;
    bool extrapolated = false;
    double chi2 = 0.0;
};

Resolve resolveEveryStep(const isam::G2oGraph& data, int fullSteps, int stride)
{
    isam::LoadedGraph graph(data);
    isam::LoadedGraph guide(data);
    isam::Slam slam;
    isam::Slam guideSlam;
    isam::Properties p = trackProperties();
    guideSlam.setProperties(p);
    p.modBatch = 1;
    slam.setProperties(p);
    Resolve r;
    const int count = graph.numNodes();
    for (int i = 0; i < count; ++i) {
        const bool past = i >= fullSteps;
        const bool last = i + 1 == count;
        const bool sampled = !past || (i - fullSteps) % stride == 0;
        if (past && (sampled || last))
            for (int k = 0; k < i; ++k)
                graph.node(k)->init(guide.node(k)->value());
        graph.addStep(slam, i); // places pose i from the poses before it
        if (sampled || last) {
            const Clock::time_point start = Clock::now();
            slam.update();
            const double ms = millisecondsSince(start);
            // The last pose is solved for the final error, counted only if sampled.
            if (sampled)
                r.totalMs += past ? ms * std::min(stride, count - i) : ms;
            ++r.measuredSteps;
            r.extrapolated |= past;
        }
        guide.addStep(guideSlam, i);
        if (i + 1 >= fullSteps)
            guideSlam.update();
    }
    r.chi2 = graph.chi2();
    return r;
}

void incremental(const std::string& name, const isam::G2oGraph& data, int fullResolveSteps, int stride)
{
    const Replay inc = replay(data, 0);
    std::printf("%-11s incremental       total %9.1f ms  worst step %7.2f ms (first 2000 poses %6.2f ms)  "
                "batch %d, reordered %d (%.2f ms each)  chi2 %.4f  %.2f heap allocations per plain update\n",
        name.c_str(), inc.totalMs, inc.worstMs, inc.worstMsFirst2000, inc.batches, inc.reorders,
        inc.reorders > 0 ? inc.reorderMs / inc.reorders : 0.0, inc.chi2,
        inc.plainSteps > 0 ? static_cast<double>(inc.allocations) / inc.plainSteps : 0.0);
    const Replay scheduled = replay(data, 50);
    std::printf("%-11s + batch every 50  total %9.1f ms  worst step %7.2f ms (first 2000 poses %6.2f ms)  "
                "batch %d, reordered %d (%.2f ms each)  chi2 %.4f\n",
        name.c_str(), scheduled.totalMs, scheduled.worstMs, scheduled.worstMsFirst2000, scheduled.batches,
        scheduled.reorders, scheduled.reorders > 0 ? scheduled.reorderMs / scheduled.reorders : 0.0,
        scheduled.chi2);
    const Resolve all = resolveEveryStep(data, fullResolveSteps, stride);
    if (all.extrapolated)
        std::printf(
            "%-11s re-solve all      total %9.1f ms  (every step up to pose %d, then every %d-th pose "
            "measured and counted %d times; %d solves)  chi2 %.4f\n",
            name.c_str(), all.totalMs, fullResolveSteps, stride, stride, all.measuredSteps, all.chi2);
    else
        std::printf("%-11s re-solve all      total %9.1f ms  (%d solves)  chi2 %.4f\n", name.c_str(),
            all.totalMs, all.measuredSteps, all.chi2);
}

} // namespace

// Block versus scalar factorisation on the dataset's pattern, with random
// values of the shape the optimiser assembles (sums of AᵀA).
void factorisations(const std::string& name, const isam::G2oGraph& data)
{
    std::unordered_map<int, int> index;
    // Nodes by first mention (files may leave vertices out).
    for (const isam::G2oVertex& v : data.vertices)
        index.emplace(v.id, static_cast<int>(index.size()));
    std::vector<std::pair<int, int>> links;
    for (const isam::G2oEdge& e : data.edges) {
        const int a = index.emplace(e.from, static_cast<int>(index.size())).first->second;
        const int b = index.emplace(e.to, static_cast<int>(index.size())).first->second;
        if (a != b)
            links.emplace_back(a, b);
    }
    const int count = static_cast<int>(index.size());
    if (count < 3)
        return;
    auto rowsOf = [count, &links](const std::vector<int>& position) {
        std::vector<std::vector<int>> rows(static_cast<size_t>(count));
        for (const auto& [a, b] : links) {
            const int pa = position[static_cast<size_t>(a)], pb = position[static_cast<size_t>(b)];
            rows[static_cast<size_t>(std::max(pa, pb))].push_back(std::min(pa, pb));
        }
        for (auto& r : rows) {
            std::sort(r.begin(), r.end());
            r.erase(std::unique(r.begin(), r.end()), r.end());
        }
        return rows;
    };
    std::vector<int> identity(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k)
        identity[static_cast<size_t>(k)] = k;
    isam::CholeskySystem blocks, scalar;
    const std::vector<int> order = blocks.fillReducingOrder(rowsOf(identity), {count - 1});
    std::vector<int> position(static_cast<size_t>(count));
    for (int p = 0; p < count; ++p)
        position[static_cast<size_t>(order[static_cast<size_t>(p)])] = p;
    const std::vector<std::vector<int>> rows = rowsOf(position);
    const int capacity = count + std::max(64, count);
    blocks.setPattern(rows, capacity);
    scalar.setPattern(rows, capacity);
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    auto random3 = [&] {
        Eigen::Matrix3d m;
        for (int k = 0; k < 9; ++k)
            m(k / 3, k % 3) = uniform(rng);
        return m;
    };
    for (isam::CholeskySystem* system : {&blocks, &scalar}) {
        rng.seed(5);
        for (int p = 0; p < count; ++p)
            system->addDiagonalBlock(p, Eigen::Matrix3d::Identity());
        for (const auto& [a, b] : links) {
            const int i = std::min(position[static_cast<size_t>(a)], position[static_cast<size_t>(b)]);
            const int j = std::max(position[static_cast<size_t>(a)], position[static_cast<size_t>(b)]);
            const Eigen::Matrix3d ai = random3(), aj = random3();
            system->addDiagonalBlock(i, ai.transpose() * ai);
            system->addDiagonalBlock(j, aj.transpose() * aj);
            system->addOffDiagonalBlock(i, j, ai.transpose() * aj);
        }
        system->matchFreeDiagonal();
    }
    auto best = [](isam::CholeskySystem& system, bool byBlocks) {
        double fastest = 1e30;
        for (int round = 0; round < 15; ++round) {
            const Clock::time_point start = Clock::now();
            const bool ok = byBlocks ? system.factorize() : system.factorizeByRows();
            fastest = std::min(fastest, millisecondsSince(start));
            if (!ok)
                return -1.0;
        }
        return fastest;
    };
    const double byBlocks = best(blocks, true);
    const double byRows = best(scalar, false);
    std::vector<double> b(3 * static_cast<size_t>(capacity), 0.0), xBlocks(b.size()), xRows(b.size());
    for (size_t s = 0; s < 3 * static_cast<size_t>(count); ++s)
        b[s] = uniform(rng);
    blocks.solve(b.data(), xBlocks.data());
    scalar.solve(b.data(), xRows.data());
    blocks.startIncremental(b.data()); // counts the factor's entries
    std::printf("%-11s %6d blocks %9ld factor entries  by blocks %7.3f ms  by rows %7.3f ms  (%.2f x)  same "
                "solve: %s\n",
        name.c_str(), count, blocks.factorEntries(), byBlocks, byRows, byRows / byBlocks,
        xBlocks == xRows ? "yes" : "NO");
}

int main(int argc, char** argv)
{
    std::string folder = QP_POSEGRAPH_DATA_DIR;
    bool quick = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--quick")
            quick = true;
        else
            folder = arg;
    }
    struct Entry {
        const char* name;
        const char* file;
        bool replay;
        int fullResolveSteps;
    };
    const Entry entries[] = {
        {"Intel", "intel.g2o", true, 1 << 30},
        {"CSAIL", "CSAIL.g2o", false, 0},
        {"Manhattan", "manhattan.g2o", true, 1 << 30},
        {"MIT", "MIT.g2o", false, 0},
        {"City10000", "city10000.g2o", true, 2000},
    };
    std::vector<std::pair<std::string, isam::G2oGraph>> loaded;
    for (const Entry& e : entries) {
        const std::string path = folder + "/" + e.file;
        if (!std::filesystem::exists(path)) {
            std::printf("%-11s skipped: %s not found\n", e.name, path.c_str());
            continue;
        }
        try {
            loaded.emplace_back(e.name, isam::readG2oFile(path));
        } catch (const isam::G2oError& error) {
            std::printf("%-11s skipped: %s\n", e.name, error.what());
        }
    }
    std::printf("Batch solves from the odometry initial guess\n");
    for (const auto& [name, data] : loaded)
        batchSolve(name, data);
    std::printf("\nReplays (one pose and its edges, then one update)\n");
    for (const Entry& e : entries) {
        if (!e.replay || (quick && std::string(e.name) == "City10000"))
            continue;
        for (const auto& [name, data] : loaded)
            if (name == e.name)
                incremental(name, data, quick ? std::min(e.fullResolveSteps, 500) : e.fullResolveSteps, 250);
    }
    std::printf("\nNumeric factorisation, fill-reducing order (best of 15)\n");
    for (const auto& [name, data] : loaded)
        factorisations(name, data);
    return 0;
}
