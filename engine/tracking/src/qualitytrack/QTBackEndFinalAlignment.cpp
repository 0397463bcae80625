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

// How many ids back the frame before a frame may lie.
constexpr int kFloorReach = 3;

// Frames with fewer features show blank paper: nothing to align by area.
constexpr std::size_t kInkedFeatures = 30;

bool enoughFeatures(const GraphOptimization::GraphImage& image)
{
    const auto& features = image.getFeatures();
    return features && features->size() >= kInkedFeatures;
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
    if (!image || image->getGrayImage().isEmpty())
        return std::nullopt;
    // The newest frame before it along the path (frames the bouncer dropped
    // leave gaps), placed by the fast track's motion.
    std::optional<FinalAttempt::Placed> before;
    m_poseGraph->visitCandidates(
        frame, id,
        [&](const OverlapCandidate& previous) {
            if (previous.image && !previous.image->getGrayImage().isEmpty())
                before = FinalAttempt::Placed{
                    previous.image->getGrayImage(), previous.image->getTransform(), previous.relativePose};
            return true;
        },
        [id](unsigned candidate) {
            return static_cast<int>(candidate) < id && static_cast<int>(candidate) >= id - kFloorReach;
        });
    return before;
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
    for (const EdgeLogEntry& edge : m_edgeLog)
        linked.insert(std::minmax(edge.from, edge.to));
    const auto linkedNear = [&linked](int older, int newer) {
        for (int k = older - kFinalEdgeWindow; k <= older + kFinalEdgeWindow; ++k) {
            const auto it = linked.lower_bound({k, newer - kFinalEdgeWindow});
            if (it != linked.end() && it->first == k && it->second <= newer + kFinalEdgeWindow)
                return true;
        }
        return false;
    };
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
        const GraphOptimization::PoseGraph::PoseNode* anchor = nullptr;
    };
    std::deque<FinalEdge> matches;
    // Pairs that found nothing, or whose pixels refused what they found.
    int missed = 0;
    int refused = 0;
    const double pixel = m_poseGraph->pixelSize();
    // The pixels are the evidence the graph has not seen: a match that lays
    // the rows over each other clearly worse (root mean square gray
    // difference) than the live graph does, or than the fast track lays
    // either frame over the one before it, found another place than the one
    // both rows show: a neighbouring line, paper, or nothing where the
    // graph's guess missed the true overlap. Resampling alone moves the
    // difference by tenths of a gray level, so the judgement is of shares
    // with a margin, not of tenths of a pixel.
    const auto judge = [&](const FinalAttempt& attempt) {
        if (!attempt.result) {
            ++missed;
            return;
        }
        const LkmResult& result = *attempt.result;
        FinalEdge edge;
        edge.from = result.firstId;
        edge.to = result.secondId;
        edge.relativePose = result.relativePose;
        edge.centre = Eigen::Vector2d(result.centre[0], result.centre[1]);
        edge.correction = -m_poseGraph
                               ->edgeResidual(static_cast<unsigned>(edge.from),
                                   static_cast<unsigned>(edge.to), edge.relativePose, edge.centre)
                               .head<2>()
            / pixel;
        // Without a frame before each one there is nothing to judge by.
        const double floor = attempt.floorOlder && attempt.floorNewer
            ? std::max(*attempt.floorOlder, *attempt.floorNewer)
            : 0.0;
        const double matched = attempt.matchedError;
        if (!(matched <= kFinalEdgeFloorShare * floor
                && matched <= kFinalEdgeLiveShare * attempt.liveError + kFinalEdgeGrayLevels)) {
            ++refused;
            ++missed;
            return;
        }
        edge.evident = matched <= kFinalEdgeEvidentShare * attempt.liveError;
        matches.push_back(edge);
    };

    // The pairs are chosen one after another (a pair tried rules out its
    // neighbours, whatever its match gave) while the first ones' matches
    // and pixel checks run side by side (their images held apart from the
    // graph's), and the outcomes are judged in the pairs' order.
    const auto makeAttempt = [this](const GraphOptimization::GraphImage& older,
                                 const GraphOptimization::GraphImage& newer,
                                 const Utilities::Types::Basic::pose2& guess) {
        FinalAttempt attempt;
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
            if (!image || !enoughFeatures(*image) || !holdsGray(*image))
                continue;
            const int boundary = exclusionBoundary(id, 2.5 * m_minDistImagesExcluded);
            candidates.clear();
            m_poseGraph->collectCandidates(static_cast<unsigned>(id), boundary, candidates);
            // The one it overlaps most among those over ink, the earliest of
            // equals.
            const OverlapCandidate* best = nullptr;
            for (const auto& candidate : candidates) {
                if (!candidate.image || candidate.overlap < m_minimumOverlap
                    || !enoughFeatures(*candidate.image))
                    continue;
                if ((!best || candidate.overlap > best->overlap) && holdsGray(*candidate.image))
                    best = &candidate;
            }
            if (!best || linkedNear(best->image->getId(), id))
                continue;
            // A packed image that does not unpack (logged) has nothing to match.
            if (best->image->getGrayImage().isEmpty() || image->getGrayImage().isEmpty())
                continue;
            // A pair tried, matched or not, is not tried again next door,
            // nor again from about where it was tried.
            linked.insert({best->image->getId(), id});
            const std::pair<int, int> pair(best->image->getId(), id);
            const auto before = tried.find(pair);
            if (before != tried.end()
                && std::hypot(
                       before->second.x - best->relativePose.x, before->second.y - best->relativePose.y)
                    <= kFinalEdgeAgreementPixels * pixel)
                continue;
            tried[pair] = best->relativePose;
            ++attempts;
            runner.add(makeAttempt(*best->image, *image, best->relativePose));
        }
    };
    choosePairs();
    for (const FinalAttempt& attempt : runner.finish())
        judge(attempt);

    // A match joins the graph only when a neighbouring match between the
    // same two rows moves the rows the same way: a single match may have
    // taken a line for its neighbour, or paper for paper, and where the
    // rows are joined by nothing else the solve would follow it. A match
    // whose pixels show it plainly is its own confirmation: along a row the
    // live graph may be bent, so the neighbours' corrections differ.
    std::vector<FinalEdge*> added;
    const auto confirmFrom = [&](std::size_t first) {
        for (std::size_t k = first; k < matches.size(); ++k) {
            FinalEdge& edge = matches[k];
            bool confirmed = edge.evident;
            for (const FinalEdge& other : matches)
                confirmed = confirmed
                    || (&other != &edge && std::abs(other.from - edge.from) <= kFinalEdgeNeighbourhood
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
        for (const EdgeLogEntry& edge : m_edgeLog)
            linked.insert(std::minmax(edge.from, edge.to));
        for (const FinalEdge* edge : added)
            linked.insert(std::minmax(edge->from, edge->to));
        choosePairs();
        for (const FinalAttempt& attempt : runner.finish())
            judge(attempt);
        for (FinalEdge& edge : matches)
            edge.correction = -m_poseGraph
                                   ->edgeResidual(static_cast<unsigned>(edge.from),
                                       static_cast<unsigned>(edge.to), edge.relativePose, edge.centre)
                                   .head<2>()
                / pixel;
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
