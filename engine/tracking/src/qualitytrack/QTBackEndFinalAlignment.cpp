// The last alignment of a scan: rows joined by area matching wherever ink
// overlaps, before the last solve and the bake.
#include "tracking/qualitytrack/QTBackEnd.h"

#include "tracking/match/AlignmentWorkspace.h"
#include "tracking/match/LucasKanadeMatcherAbstract.h"
#include "tracking/qualitytrack/AreaMatcherLoopClosing.h"
#include "tracking/qualitytrack/MatchingLoop.h"
#include "tracking/qualitytrack/PoseGraph.h"

#include <foundation/logging/BaseLogger.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace Core::Registration::QualityTrack {

namespace {

const char* const kTag = "./track/deskqt/Core.Registration.QualityTrack.QTBackEnd";

// How far the live graph may have turned a row against its neighbour, rad.
constexpr double kFinalTurnSigma = 0.02;

// How many ids back the frame before a frame may lie: where the hand slows
// down, the bouncer drops the frames that hardly moved.
constexpr int kFloorReach = 12;

// Frames with fewer features show blank paper: nothing to align by area.
constexpr std::size_t kInkedFeatures = 30;

bool enoughFeatures(const GraphOptimization::GraphImage& image)
{
    const auto& features = image.getFeatures();
    return features && features->size() >= kInkedFeatures;
}

// A frame with fewer features over a few large letters or a soft picture
// (where a scan starts or ends over a title) is matched too, but only
// against a frame over ink it overlaps by at least kSparseOverlap: the
// matcher follows the inked frame's features into it. Its few features
// pin the match down loosely, so such a match joins only where its pixels
// show it plainly and it moves its frames by at most kSparseMovePixels:
// farther, a few letters matched a few others by chance.
constexpr std::size_t kSomeInkFeatures = 5;
constexpr double kSparseOverlap = 0.5;
constexpr double kSparseMovePixels = 40.0;

bool showsSomeInk(const GraphOptimization::GraphImage& image)
{
    const auto& features = image.getFeatures();
    return features && features->size() >= kSomeInkFeatures;
}

// Whether a frame has pixels to match, without unpacking a packed one: a
// page's frames have dozens of candidates each, and most pairs are ruled
// out by a pair next door, so pixels are read only for a pair tried.
bool holdsGray(const GraphOptimization::GraphImage& image)
{
    return image.isGrayPacked() || !image.getGrayImage().isEmpty();
}

} // namespace

std::optional<FinalAttempt::Placed> QTBackEnd::frameBefore(int id)
{
    const auto frame = static_cast<unsigned>(id);
    const GraphImagePtr image = m_poseGraph->getImage(frame);
    if (!image || !holdsGray(*image))
        return std::nullopt;
    // The newest frame before it along the path (frames the bouncer dropped
    // leave gaps), placed by the fast track's motion. Only that one is
    // unpacked: the others within reach would each cost an unpacking here,
    // on the thread that feeds the attempts.
    std::optional<OverlapCandidate> newest;
    m_poseGraph->visitCandidates(
        frame, id,
        [&](const OverlapCandidate& previous) {
            if (previous.image && holdsGray(*previous.image))
                newest = previous;
            return true;
        },
        [id](unsigned candidate) {
            return static_cast<int>(candidate) < id && static_cast<int>(candidate) >= id - kFloorReach;
        });
    if (!newest || newest->image->getGrayImage().isEmpty())
        return std::nullopt;
    return FinalAttempt::Placed{
        newest->image->getGrayImage(), newest->image->getTransform(), newest->relativePose};
}

int QTBackEnd::bridgeUnspannedSteps(std::set<std::pair<int, int>>& linked, const PairTry& tryPair)
{
    const int last = lastNodeId();
    if (last < 2)
        return 0;
    const auto size = static_cast<std::size_t>(last) + 1;
    std::vector<GraphImagePtr> inked(size);
    std::vector<int> previous(size, -1);
    int before = -1;
    for (int id = 0; id <= last; ++id) {
        if (!m_poseGraph->hasNode(static_cast<unsigned>(id)))
            continue;
        GraphImagePtr image = m_poseGraph->getImage(static_cast<unsigned>(id));
        if (image && enoughFeatures(*image) && holdsGray(*image))
            inked[static_cast<std::size_t>(id)] = std::move(image);
        previous[static_cast<std::size_t>(id)] = before;
        before = id;
    }
    // The edges that measured something: the motions between frames over
    // ink (over blank paper a motion is the sensor's guess) and the live
    // graph's edges. A motion that no cycle of them holds is the only
    // measure of its step: nothing tells when it is wrong.
    struct Link {
        int to;
        int edge;
    };
    std::vector<std::vector<Link>> links(size);
    int edges = 0;
    std::vector<int> stepOf;
    const auto join = [&](int a, int b, int step) {
        links[static_cast<std::size_t>(a)].push_back({b, edges});
        links[static_cast<std::size_t>(b)].push_back({a, edges});
        stepOf.push_back(step);
        ++edges;
    };
    for (int id = 1; id <= last; ++id) {
        const int p = previous[static_cast<std::size_t>(id)];
        if (p >= 0 && inked[static_cast<std::size_t>(p)] && inked[static_cast<std::size_t>(id)])
            join(p, id, id);
    }
    for (const EdgeLogEntry& edge : m_edgeLog)
        if (edge.from >= 0 && edge.to >= 0 && edge.from <= last && edge.to <= last && edge.from != edge.to)
            join(edge.from, edge.to, -1);
    // Bridges of that graph, by depth-first search without recursion.
    std::vector<int> entered(size, -1);
    std::vector<int> low(size, 0);
    std::vector<char> lone(size, 0);
    struct Visit {
        int node;
        int viaEdge;
        std::size_t next;
    };
    std::vector<Visit> stack;
    int clock = 0;
    for (int root = 0; root <= last; ++root) {
        if (entered[static_cast<std::size_t>(root)] >= 0 || links[static_cast<std::size_t>(root)].empty())
            continue;
        entered[static_cast<std::size_t>(root)] = low[static_cast<std::size_t>(root)] = clock++;
        stack.push_back({root, -1, 0});
        while (!stack.empty()) {
            Visit& top = stack.back();
            const auto node = static_cast<std::size_t>(top.node);
            if (top.next < links[node].size()) {
                const Link link = links[node][top.next++];
                if (link.edge == top.viaEdge)
                    continue;
                const auto to = static_cast<std::size_t>(link.to);
                if (entered[to] >= 0) {
                    low[node] = std::min(low[node], entered[to]);
                } else {
                    entered[to] = low[to] = clock++;
                    stack.push_back({link.to, link.edge, 0});
                }
                continue;
            }
            const Visit done = top;
            stack.pop_back();
            if (stack.empty())
                break;
            const auto parent = static_cast<std::size_t>(stack.back().node);
            low[parent] = std::min(low[parent], low[node]);
            if (low[node] > entered[parent] && stepOf[static_cast<std::size_t>(done.viaEdge)] >= 0)
                lone[static_cast<std::size_t>(stepOf[static_cast<std::size_t>(done.viaEdge)])] = 1;
        }
    }

    // How many edges of at most kBridgeReach ids span step id (id - 1 -> id).
    std::vector<int> spans(static_cast<std::size_t>(last) + 2, 0);
    for (const auto& [older, newer] : linked)
        if (older >= 0 && newer <= last && newer - older <= kBridgeReach) {
            ++spans[static_cast<std::size_t>(older) + 1];
            --spans[static_cast<std::size_t>(newer) + 1];
        }
    for (std::size_t k = 1; k < spans.size(); ++k)
        spans[k] += spans[k - 1];
    const auto isInked
        = [&inked](int id) { return id >= 0 && inked[static_cast<std::size_t>(id)] != nullptr; };
    const auto unspanned = [&](int id) {
        return spans[static_cast<std::size_t>(id)] == 0 && m_poseGraph->hasNode(static_cast<unsigned>(id))
            && (isInked(id) || isInked(id - 1));
    };
    int attempts = 0;
    // Frame newer over frame older, where the two overlap enough; by gray
    // levels, one of the two may show only some ink (see below).
    const auto bridge = [&](int older, int newer, bool byGrayLevels) {
        const GraphImagePtr image = byGrayLevels ? m_poseGraph->getImage(static_cast<unsigned>(newer))
                                                 : inked[static_cast<std::size_t>(newer)];
        if (!image || !linked.insert({older, newer}).second)
            return;
        std::optional<OverlapCandidate> found;
        m_poseGraph->visitCandidates(
            static_cast<unsigned>(newer), newer,
            [&](const OverlapCandidate& candidate) {
                if (candidate.image && candidate.overlap >= m_minimumOverlap)
                    found = candidate;
                return false;
            },
            [older](unsigned candidate) { return static_cast<int>(candidate) == older; });
        // A packed image that does not unpack (logged) has nothing to match.
        if (!found || found->image->getGrayImage().isEmpty() || image->getGrayImage().isEmpty())
            return;
        ++attempts;
        tryPair(*found->image, *image, found->relativePose, byGrayLevels);
    };
    for (int id = 1; id <= last; ++id) {
        if (!unspanned(id))
            continue;
        const int first = id;
        bool alone = lone[static_cast<std::size_t>(id)] != 0;
        while (id < last && unspanned(id + 1)) {
            ++id;
            alone = alone || lone[static_cast<std::size_t>(id)] != 0;
        }
        if (!alone)
            continue;
        // The frames over ink nearest before and after the run.
        int older = first - 1;
        while (older >= 0 && first - older <= kBridgeReach && !isInked(older))
            --older;
        int newer = id + 1;
        while (newer <= last && newer - first < kBridgeReach && !isInked(newer))
            ++newer;
        if (newer > last || newer - older > kBridgeReach || !isInked(older) || !isInked(newer))
            continue;
        // Each frame over ink in between against both, so that a wrong
        // step, wherever it is, is spanned by matches that hold every frame
        // on its own side; next-door frames are the fast track's.
        if (newer - older > kBridgeStarReach) {
            bridge(older, newer, false);
            continue;
        }
        for (int frame = older + 2; frame <= newer; ++frame)
            bridge(older, frame, false);
        for (int frame = older + 1; frame + 2 <= newer; ++frame)
            if (isInked(frame))
                bridge(frame, newer, false);
    }
    // By gray levels (see kSparseStride): next door into or out of ink where
    // nothing spans the step, and all along frames off ink, next door (an
    // edge that spans such a step holds it only as well as the sensors'
    // guesses along its span) and kSparseStride ids apart. Ruled lines leave
    // the area matcher next to no features, so any frame with pixels is
    // tried; paper alone aligns to nothing.
    const auto hasPixels = [this](int id) {
        if (!m_poseGraph->hasNode(static_cast<unsigned>(id)))
            return false;
        const GraphImagePtr image = m_poseGraph->getImage(static_cast<unsigned>(id));
        return image && holdsGray(*image);
    };
    for (int id = 1; id <= last; ++id) {
        const int older = previous[static_cast<std::size_t>(id)];
        const bool intoOrOutOfInk = isInked(older) != isInked(id) && spans[static_cast<std::size_t>(id)] == 0;
        if (older >= 0 && (intoOrOutOfInk || (!isInked(older) && !isInked(id))) && hasPixels(older)
            && hasPixels(id))
            bridge(older, id, true);
        const int far = id - kSparseStride;
        if (far >= 0 && !(isInked(far) && isInked(id)) && hasPixels(far) && hasPixels(id))
            bridge(far, id, true);
    }
    return attempts;
}

bool QTBackEnd::alignNeighbouringRows()
{
    if (!m_makeFinalMatcher || !m_poseGraph->hasGraph())
        return false;
    const auto started = std::chrono::steady_clock::now();
    // The frames' places as the live matching left them, the closures just
    // applied included: where the candidates are looked for.
    m_poseGraph->optimize(false);

    // Pairs (older, newer) an edge links. Rows joined near a pair already
    // need no final edge there: it would only add weight to what the live
    // matching found, and matching costs time at the stop.
    std::set<std::pair<int, int>> linked;
    const auto linkLive = [&] {
        for (const EdgeLogEntry& edge : m_edgeLog)
            linked.insert(std::minmax(edge.from, edge.to));
    };
    linkLive();
    // Pairs of frames off ink tried: most of them align to nothing, so they
    // rule out only each other next door, not a pair over ink.
    std::set<std::pair<int, int>> triedOffInk;
    const auto near = [](const std::set<std::pair<int, int>>& pairs, int older, int newer) {
        for (int k = older - kFinalEdgeWindow; k <= older + kFinalEdgeWindow; ++k) {
            const auto it = pairs.lower_bound({k, newer - kFinalEdgeWindow});
            if (it != pairs.end() && it->first == k && it->second <= newer + kFinalEdgeWindow)
                return true;
        }
        return false;
    };
    const auto linkedNear = [&](int older, int newer) { return near(linked, older, newer); };
    struct FinalEdge {
        int from = 0;
        int to = 0;
        Utilities::Types::Basic::CovPose relativePose;
        Eigen::Vector2d centre;
        // Where the match moves frame to's point from the live estimate.
        Eigen::Vector2d correction;
        // Its pixels show the rows agree clearly better than the live graph
        // has them.
        bool evident = false;
        // Along the path, not between rows (see kBridgeReach).
        bool bridge = false;
        // A frame of the pair has few features (see kSomeInkFeatures).
        bool sparse = false;
        // See FinalAttempt::byGrayLevels.
        bool byGrayLevels = false;
        const GraphOptimization::PoseGraph::PoseNode* anchor = nullptr;
    };
    std::deque<FinalEdge> matches;
    // Pairs between rows that found nothing, or whose pixels refused what
    // they found.
    int missed = 0;
    int refused = 0;
    const double pixel = m_poseGraph->pixelSize();
    // Where the match moves frame to's point from where the graph has it now.
    const auto correctionOf = [&](const FinalEdge& edge) -> Eigen::Vector2d {
        return -m_poseGraph
                    ->edgeResidual(static_cast<unsigned>(edge.from), static_cast<unsigned>(edge.to),
                        edge.relativePose, edge.centre)
                    .head<2>()
            / pixel;
    };
    // The pixels are the evidence the graph has not seen: a match that lays
    // the rows over each other clearly worse (root mean square gray
    // difference) than the live graph does, or than the fast track lays
    // either frame over the one before it, found another place than the one
    // both rows show: a neighbouring line, paper, or nothing where the
    // graph's guess missed the true overlap. Resampling alone moves the
    // difference by tenths of a gray level, so the judgement is of shares
    // with a margin, not of tenths of a pixel.
    const auto inkedNode = [this](int id) {
        const GraphImagePtr image = m_poseGraph->getImage(static_cast<unsigned>(id));
        return image && enoughFeatures(*image);
    };
    // A pair of frames off ink aligned by their gray levels tells nothing of
    // where the live graph's guesses missed the rows' overlaps when it fails.
    const auto judge = [&](const FinalAttempt& attempt, bool bridge) {
        const bool offInk = attempt.byGrayLevels && !bridge;
        if (!attempt.result) {
            missed += (bridge || offInk) ? 0 : 1;
            return;
        }
        const LkmResult& result = *attempt.result;
        FinalEdge edge;
        edge.from = result.firstId;
        edge.to = result.secondId;
        edge.relativePose = result.relativePose;
        edge.centre = Eigen::Vector2d(result.centre[0], result.centre[1]);
        edge.correction = correctionOf(edge);
        // Lines alone leave a pair between rows free to slide along them; one
        // that turns the rows by more than they could be off is such a slide.
        const bool turnedTooFar = offInk
            && std::abs(m_poseGraph->edgeResidual(static_cast<unsigned>(edge.from),
                   static_cast<unsigned>(edge.to), edge.relativePose, edge.centre)[2])
                > kFinalTurnSigma;
        if (!attempt.borneOut() || turnedTooFar) {
            ++refused;
            missed += (bridge || offInk) ? 0 : 1;
            return;
        }
        edge.bridge = bridge;
        edge.evident = attempt.evident();
        edge.sparse = !inkedNode(edge.from) || !inkedNode(edge.to);
        edge.byGrayLevels = attempt.byGrayLevels;
        matches.push_back(edge);
    };

    // The pairs are chosen one after another (a pair tried rules out its
    // neighbours, whatever its match gave) while the first ones' matches
    // and pixel checks run side by side (their images held apart from the
    // graph's), and the outcomes are judged in the pairs' order.
    const auto makeAttempt = [this](const GraphOptimization::GraphImage& older,
                                 const GraphOptimization::GraphImage& newer,
                                 const Utilities::Types::Basic::pose2& guess, bool byGrayLevels = false) {
        FinalAttempt attempt;
        attempt.byGrayLevels = byGrayLevels;
        // The graph's own uncertainty would cost a covariance recovery per
        // frame at the stop: a fixed one of the turn between neighbouring
        // rows stands for it, and the matches are judged by each other below.
        attempt.request = AreaMatcherLoopClosing::matchRequest(older, newer,
            Utilities::Types::Basic::CovPose(guess,
                Utilities::Types::Basic::CovMatrix3::diagonal(0.0, 0.0, kFinalTurnSigma * kFinalTurnSigma)));
        attempt.older = {older.getGrayImage(), older.getTransform(), guess};
        attempt.newerGray = newer.getGrayImage();
        attempt.beforeOlder = frameBefore(older.getId());
        attempt.beforeNewer = frameBefore(newer.getId());
        return attempt;
    };
    FinalAttemptRunner runner(
        m_makeFinalMatcher, m_finalThreads > 0 ? m_finalThreads : defaultFinalAttemptThreads());
    int attempts = 0;
    const int last = lastNodeId();
    std::list<OverlapCandidate> candidates;
    // The pairs tried and the guesses they were tried from.
    std::map<std::pair<int, int>, Utilities::Types::Basic::pose2> tried;
    const auto choosePairs = [&] {
        for (int id = 1; id <= last; ++id) {
            if (!m_poseGraph->hasNode(static_cast<unsigned>(id)))
                continue;
            const GraphImagePtr image = m_poseGraph->getImage(static_cast<unsigned>(id));
            if (!image || !holdsGray(*image))
                continue;
            const bool someInk = showsSomeInk(*image);
            const bool inked = enoughFeatures(*image);
            const int boundary = exclusionBoundary(id, 2.5 * m_minDistImagesExcluded);
            candidates.clear();
            m_poseGraph->collectCandidates(static_cast<unsigned>(id), boundary, candidates);
            // The one it overlaps most among those over ink, the earliest of
            // equals; one of the two may show only some ink. A frame off ink
            // (ruled lines, a picture's soft shades, paper) is aligned by its
            // gray levels with the one off ink it overlaps most, by at least
            // kSparseOverlap: where rows cross such frames only, nothing else
            // joins them.
            const OverlapCandidate* best = nullptr;
            for (const auto& candidate : candidates) {
                if (!candidate.image || candidate.overlap < m_minimumOverlap || !holdsGray(*candidate.image))
                    continue;
                const bool fits = someInk
                    ? (inked ? showsSomeInk(*candidate.image) : enoughFeatures(*candidate.image))
                        && ((inked && enoughFeatures(*candidate.image))
                            || candidate.overlap >= kSparseOverlap)
                    : !showsSomeInk(*candidate.image) && candidate.overlap >= kSparseOverlap;
                if (fits && (!best || candidate.overlap > best->overlap))
                    best = &candidate;
            }
            if (!best || linkedNear(best->image->getId(), id)
                || (!someInk && near(triedOffInk, best->image->getId(), id)))
                continue;
            // A packed image that does not unpack (logged) has nothing to match.
            if (best->image->getGrayImage().isEmpty() || image->getGrayImage().isEmpty())
                continue;
            // A pair tried, matched or not, is not tried again next door,
            // nor again from about where it was tried.
            (someInk ? linked : triedOffInk).insert({best->image->getId(), id});
            const std::pair<int, int> pair(best->image->getId(), id);
            const auto before = tried.find(pair);
            if (before != tried.end()
                && std::hypot(
                       before->second.x - best->relativePose.x, before->second.y - best->relativePose.y)
                    <= kFinalEdgeAgreementPixels * pixel)
                continue;
            tried[pair] = best->relativePose;
            ++attempts;
            runner.add(makeAttempt(*best->image, *image, best->relativePose, !someInk));
        }
    };
    choosePairs();
    const int bridgeAttempts = bridgeUnspannedSteps(linked,
        [&](const GraphOptimization::GraphImage& older, const GraphOptimization::GraphImage& newer,
            const Utilities::Types::Basic::pose2& guess, bool byGrayLevels) {
            // Along the path, a step off ink is placed by the sensors alone.
            FinalAttempt attempt = makeAttempt(older, newer, guess, byGrayLevels);
            if (byGrayLevels)
                attempt.reach = GuessReach::SensorSteps;
            runner.add(std::move(attempt));
        });
    attempts += bridgeAttempts;
    {
        // The bridges were queued after the pairs between rows.
        const std::vector<FinalAttempt> outcomes = runner.finish();
        const std::size_t firstBridge = outcomes.size() - static_cast<std::size_t>(bridgeAttempts);
        for (std::size_t k = 0; k < outcomes.size(); ++k)
            judge(outcomes[k], k >= firstBridge);
    }

    // A match joins the graph only when a neighbouring match between the
    // same two rows moves the rows the same way: a single match may have
    // taken a line for its neighbour, or paper for paper, and where the
    // rows are joined by nothing else the solve would follow it. A match
    // whose pixels show it plainly is its own confirmation: along a row the
    // live graph may be bent, so the neighbours' corrections differ. So is
    // one that moves its frames by less than a line could: on sparse print
    // or under sensor noise a bend of a few pixels hides in the pixels, and
    // at worst such a match is off by that little.
    std::vector<FinalEdge*> added;
    // A bridge of the area matcher joins only where its pixels show the live
    // graph clearly off: where they agree, the motions it spans hold the
    // frames as well. One by gray levels joins wherever its pixels bear it
    // out: off ink the motions it spans are the sensors' guesses, off by
    // hundredths of a degree a step, which no share of the pair's
    // difference could show, and it carries its own uncertainty.
    std::vector<FinalEdge*> joiningBridges;
    const auto confirmFrom = [&](std::size_t first) {
        for (std::size_t k = first; k < matches.size(); ++k) {
            FinalEdge& edge = matches[k];
            if (edge.bridge) {
                if (edge.evident || edge.byGrayLevels)
                    joiningBridges.push_back(&edge);
                continue;
            }
            if (edge.sparse && (!edge.evident || edge.correction.norm() > kSparseMovePixels))
                continue;
            bool confirmed = edge.evident || edge.correction.norm() <= kFinalEdgeNudgePixels;
            for (const FinalEdge& other : matches)
                confirmed = confirmed
                    || (&other != &edge && !other.bridge
                        && std::abs(other.from - edge.from) <= kFinalEdgeNeighbourhood
                        && std::abs(other.to - edge.to) <= kFinalEdgeNeighbourhood
                        && (other.correction - edge.correction).norm() <= kFinalEdgeAgreementPixels);
            if (!confirmed)
                continue;
            edge.anchor = m_poseGraph->insertEdge(static_cast<unsigned>(edge.from),
                static_cast<unsigned>(edge.to), edge.relativePose, edge.centre);
            if (edge.anchor)
                added.push_back(&edge);
        }
    };
    confirmFrom(0);

    // Where some pairs missed and the confirmed matches moved the rows, the
    // pairs are chosen once more from where the solve has the rows now, away
    // from the edges only, and tried where the solve moved their guess: a
    // row the live graph placed far off has the overlaps its pairs missed
    // beside those that matched. Their matches are confirmed by all the
    // matches' agreement with that solve.
    if (missed > 0 && !added.empty()) {
        m_poseGraph->optimizeNow();
        const std::size_t firstNew = matches.size();
        linked.clear();
        triedOffInk.clear();
        linkLive();
        for (const FinalEdge* edge : added)
            linked.insert(std::minmax(edge->from, edge->to));
        choosePairs();
        for (const FinalAttempt& attempt : runner.finish())
            judge(attempt, false);
        for (FinalEdge& edge : matches)
            edge.correction = correctionOf(edge);
        confirmFrom(firstNew);
    }

    // The final edges must also agree with the live ones, and the live ones
    // with the final ones: an edge the joint solve leaves far from where it
    // measured is taken back where the frames' pixels do not bear it out.
    const double matchedSeconds
        = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    m_poseGraph->optimizeNow();
    std::set<const GraphOptimization::PoseGraph::PoseNode*> kept;
    std::set<const GraphOptimization::PoseGraph::PoseNode*> evident;
    for (const FinalEdge* edge : added) {
        kept.insert(edge->anchor);
        if (edge->evident)
            evident.insert(edge->anchor);
    }
    const ConflictOutcome settled = settleConflictingEdges(kept, evident);
    for (const FinalEdge* edge : added)
        if (kept.count(edge->anchor) > 0)
            m_edgeLog.push_back({edge->from, edge->to, edge->relativePose, EdgeLogEntry::EKind_LucasKanade});
    // The bridges join once the rows are settled: they hold frames of one
    // pass together and say nothing of an edge between rows. Each shows a
    // motion it spans wrong (the fast track took a line for its neighbour,
    // or blank paper left the sensor's guess): the motions give way to it
    // instead of sharing the difference with it; one aligned by gray levels
    // keeps its own uncertainty (see kSparseStride).
    int bridged = 0;
    for (const FinalEdge* edge : joiningBridges) {
        Utilities::Types::Basic::CovPose relative = edge->relativePose;
        if (!edge->byGrayLevels)
            for (std::size_t k = 0; k < Utilities::Types::Basic::CovMatrix3::kStorageSize; ++k)
                relative.covariance.element(k) *= kBridgeSigmaShare * kBridgeSigmaShare;
        if (m_poseGraph->insertEdge(
                static_cast<unsigned>(edge->from), static_cast<unsigned>(edge->to), relative, edge->centre)) {
            m_edgeLog.push_back({edge->from, edge->to, edge->relativePose, EdgeLogEntry::EKind_LucasKanade});
            ++bridged;
        }
    }
    if (bridged > 0)
        m_poseGraph->optimizeNow();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    LoggerSingleton::instance().logInfo(kTag,
        "Final alignment: %d frames matched with a neighbouring row (%.3f s), %d matches (%d more refused by "
        "their pixels), %d edges confirmed, %d of them taken back after the solve, %d live edges taken back "
        "(%d tried without); %.3f s with the solves",
        attempts, matchedSeconds, static_cast<int>(matches.size()), refused, static_cast<int>(added.size()),
        settled.finalDropped, settled.liveDropped, settled.trials, seconds);
    return true;
}

} // namespace Core::Registration::QualityTrack
