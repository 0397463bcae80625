/*
 * Runs the loop that feeds queued requests into the pose graph and looks for further edges between
 * frames. Each pass of run handles one or more requests, then makes at most one matching attempt,
 * publishes poses if something changed and takes in loops closed by the optional Lucas-Kanade
 * channel. Ordinary frames enter the graph at once, while a hotspot frame, one with a sequence
 * other than -1, is held back until the end of the pass and joins only if it can be matched. The
 * graph, the strategy, the distance table and the edge log describe the same scan, so reset and
 * rollback have to deal with them together. Results leave through the result queue, and a finalize
 * is answered through the shared mutex and condition.
 */
#include "tracking/qualitytrack/QTBackEnd.h"

#include "tracking/match/BriefAssociatorQuality.h"
#include "tracking/match/CovPoseSolverAbstract.h"
#include "tracking/qualitytrack/NodeSelector.h"
#include "tracking/qualitytrack/PoseGraph.h"
#include "tracking/qualitytrack/QTMatchingStrategy.h"

#include <foundation/logging/BaseLogger.h>
#include <foundation/util/DefaultShuffle.h>
#include <foundation/util/PooledAllocator.h>
#include <render/blend/BlenderAbstract.h>
#include <render/blend/Command.h>

#include <QFile>
#include <QTextStream>

#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>

namespace Core::Registration::QualityTrack {

namespace {

const char* const kTag = "./track/deskqt/Core.Registration.QualityTrack.QTBackEnd";

} // namespace

// m_minimumOverlap is read from the member m_loopClosing because the parameter has been moved from
// by then. That needs the channel to be declared before the overlap in the class, since members
// are initialised in order of declaration.
QTBackEnd::QTBackEnd(RequestQueue* requests, ResultQueue* results, std::mutex* finalizeMutex,
    std::condition_variable* finalizeCondition, std::shared_ptr<LoopClosingChannel> loopClosing,
    double featureSigma, double minDistImagesExcluded, std::shared_ptr<NodeSelector> nodeSelector,
    std::shared_ptr<Matching::FeatureBased::Associator::BriefAssociatorQuality> associator,
    std::shared_ptr<Matching::FeatureBased::PoseSolver::CovPoseSolverAbstract> poseSolver,
    std::shared_ptr<GraphOptimization::PoseGraph> poseGraph, int supporterUncertainty,
    int nLastImagesExcluded, int nAssociationsMin, int nAssociationsMinHotspot,
    int nFramesEdgeCreationDisabled, int lkmFallbackDelay, bool useTagFilter, int tagFilter)
    : m_requests(requests)
    , m_results(results)
    , m_finalizeMutex(finalizeMutex)
    , m_finalizeCondition(finalizeCondition)
    , m_loopClosing(std::move(loopClosing))
    , m_nodeSelector(std::move(nodeSelector))
    , m_associator(std::move(associator))
    , m_poseSolver(std::move(poseSolver))
    , m_poseGraph(std::move(poseGraph))
    , m_alignmentWorkspace(std::make_unique<Matching::FeatureBased::AlignmentWorkspace>())
    , m_featureSigma(featureSigma)
    , m_supporterUncertainty(supporterUncertainty)
    , m_minDistImagesExcluded(minDistImagesExcluded)
    , m_nLastImagesExcluded(nLastImagesExcluded)
    , m_nAssociationsMin(nAssociationsMin)
    , m_nAssociationsMinHotspot(nAssociationsMinHotspot)
    , m_nFramesEdgeCreationDisabled(nFramesEdgeCreationDisabled)
    , m_minimumOverlap(m_loopClosing ? m_loopClosing->minimumOverlap() : kDefaultMinimumOverlap)
    , m_useTagFilter(useTagFilter)
    , m_tagFilter(tagFilter)
{
    // The loop closing channel is not in this list: without one, area matching is skipped and the
    // default overlap applies. The strategy is built after the check because it is handed the
    // graph.
    if (!m_requests || !m_results || !m_finalizeMutex || !m_finalizeCondition || !m_nodeSelector
        || !m_associator || !m_poseSolver || !m_poseGraph)
        throw std::invalid_argument("QTBackEnd needs its queues, hand-shake and components");
    m_strategy
        = std::make_unique<QTMatchingStrategy>(nFramesEdgeCreationDisabled, lkmFallbackDelay, m_poseGraph);
}

QTBackEnd::~QTBackEnd() = default;

void QTBackEnd::run()
{
    while (!m_stop)
        runPass();
    // Nobody may be left waiting for a finalize that this loop will not serve.
    while (auto request = m_requests->tryPopFront())
        if (auto finalize = std::dynamic_pointer_cast<QTFinalizeRequest>(*request))
            answerFinalize(*finalize);
}

void QTBackEnd::runPass()
{
    // Drops a hotspot frame left over from a pass whose matching threw, so it is not tried again
    // with stale candidates.
    m_deferredHotspot.reset();
    // Only the first request is waited for. On a timeout the request is empty and the steps below
    // still run, so closures that arrive while no frames come in are picked up as well.
    auto request = m_requests->timedPopFront(boost::posix_time::milliseconds(kPollMilliseconds));
    while (request) {
        try {
            handle(*request);
        } catch (const std::exception& e) {
            // One bad request must not take the thread, and with it the
            // scan's registration, down.
            LoggerSingleton::instance().logError(kTag, "Request failed: %s", e.what());
        }
        // A stop leaves at once, without matching or publishing. Requests still queued are dealt
        // with by the drain in run.
        if (m_stop)
            return;
        if (endsPass(*request))
            break;
        request = m_requests->tryPopFront();
    }

    try {
        if (m_deferredHotspot) {
            handleHotspotInsert(*m_deferredHotspot);
            // One attempt for the newest node, and none while the last insert was a hotspot frame.
            // With 41 as the last ticked node and 42 as the newest, a step runs and moves the mark
            // to 42, so idle passes do not repeat it.
            m_deferredHotspot.reset();
        } else if (m_lastTickedNodeId < lastNodeId() && m_lastInsertSequence == -1) {
            candidateStep();
        }
        // The flag is cleared only after the poses have gone out, so a throw before that leaves
        // them due in a later pass. Closures applied below are published by the next pass,
        // together with what that one adds.
        if (m_publishPending) {
            m_poseGraph->sendPoseUpdates();
            m_publishPending = false;
        }
        if (applyClosures())
            m_publishPending = true;
    } catch (const std::exception& e) {
        LoggerSingleton::instance().logError(kTag, "Registration step failed: %s", e.what());
    }
}

// Decides whether the pass goes on to its matching step. With a short backlog each ordinary frame
// ends its pass and so gets a step of its own. With more than kCatchUpBacklog requests waiting,
// frames are inserted one after another and only the newest of them gets a step, which lets the
// thread catch up.
bool QTBackEnd::endsPass(const QualityTrackRequestPtr& handled) const
{
    if (m_oneRequestPerPass)
        return true;
    // Hotspot frames are still taken together: only the newest is matched.
    const auto* insert = dynamic_cast<const QTInsertRequest*>(handled.get());
    return insert && insert->sequence == -1 && m_requests->size() <= kCatchUpBacklog;
}

void QTBackEnd::handle(const QualityTrackRequestPtr& request)
{
    QualityTrackRequest* raw = request.get();
    // Taken as a shared pointer, unlike the other kinds, because a hotspot insert is kept in
    // m_deferredHotspot beyond this call.
    if (auto insert = std::dynamic_pointer_cast<QTInsertRequest>(request)) {
        handleInsert(insert);
    } else if (dynamic_cast<QTResetRequest*>(raw)) {
        resetScan();
        m_lastTickedNodeId = -1;
        m_publishPending = false;
    } else if (auto* rollbackRequest = dynamic_cast<QTRollbackRequest*>(raw)) {
        rollback(rollbackRequest->count);
        // The mark follows the graph back. Left at 50 after a rollback to 47, it would deny new
        // frames a matching step until the newest id had passed 50 again.
        m_lastTickedNodeId = lastNodeId();
        m_publishPending = true;
    } else if (auto* finalize = dynamic_cast<QTFinalizeRequest*>(raw)) {
        handleFinalize(*finalize);
        m_lastTickedNodeId = lastNodeId();
    } else if (dynamic_cast<QTCancelPendingRequest*>(raw)) {
        cancelPending();
    } else if (auto* dumpRequest = dynamic_cast<QTDumpGraphRequest*>(raw)) {
        dump(dumpRequest->directory);
    } else {
        throw std::runtime_error("Unknown QT request type!");
    }
}

// Three cases: the first frame starts the graph whatever its sequence, a later hotspot frame is
// put off, and an ordinary frame is inserted with its pose straight away. m_lastInsertSequence
// remembers which kind came last, and runPass holds back candidateStep until it is -1 again.
void QTBackEnd::handleInsert(const std::shared_ptr<QTInsertRequest>& request)
{
    if (m_firstImage) {
        // A hotspot frame that opens a scan simply starts the graph.
        m_poseGraph->initialize(request->image);
        m_firstImage = false;
        m_lastInsertSequence = request->sequence;
    } else if (request->sequence != -1) {
        m_lastInsertSequence = request->sequence;
        // The list is renewed only after a recorded frame or a reset has made it stale, so a run
        // of hotspot frames shares one list.
        if (m_candidatesStale) {
            m_hotspotCandidates = m_strategy->getHotspots(true);
            m_candidatesStale = false;
        }
        // Only the newest hotspot frame of a pass is matched.
        m_deferredHotspot = request;
        // The frame is not recorded yet, since it may never join the graph. handleHotspotInsert
        // does the bookkeeping once it is connected.
        return;
    } else {
        m_poseGraph->insertNode(request->image, request->pose, request->poseLabel, 0);
        m_lastInsertSequence = -1;
    }
    recordFrame(request->image, request->pose, request->poseLabel);
}

void QTBackEnd::recordFrame(
    const GraphOptimization::GraphImage& image, const Utilities::Types::Basic::CovPose& pose, int poseLabel)
{
    // Set before the tag filter, as even a frame with another tag makes the hotspot list stale.
    m_candidatesStale = true;
    if (m_useTagFilter && image.getTag() != m_tagFilter)
        return;
    const int id = image.getId();
    storeDistance(id, pose);
    m_strategy->insertFrame(id, poseLabel);
    // Reported once, until a reset or rollback sets the flag anew.
    if (!m_sectorsReported && m_strategy->hasBriefSectors()) {
        m_sectorsReported = true;
        sendResult(id, false, 0, QualityTrackResult::EType_BriefSectorsAvailable);
    }
}

// Keeps the length of the frame's step under its id, for exclusionBoundary to add up. Id 7 needs a
// table of at least 8 entries, and a step of (3, 4) is stored as 5. Negative ids are ignored.
void QTBackEnd::storeDistance(int id, const Utilities::Types::Basic::CovPose& pose)
{
    if (id < 0)
        return;
    const auto needed = static_cast<std::size_t>(id) + 1;
    if (m_distances.size() < needed)
        m_distances.resize(needed);
    m_distances.set(static_cast<std::size_t>(id), std::hypot(pose.pose.x, pose.pose.y));
}

// Tries to place the deferred frame. Once a sequence is connected, further frames of that sequence
// or an older one are not matched again and are answered as unconnected.
void QTBackEnd::handleHotspotInsert(const QTInsertRequest& request)
{
    const int id = request.image.getId();
    bool connected = false;
    if (request.sequence > m_lastHotspotSequence) {
        auto image = std::make_shared<GraphOptimization::GraphImage>(request.image);
        // Both 0, no match, and -1, no hotspots to try, leave the frame out of the graph and of
        // the bookkeeping below.
        if (createBriefEdges(image) >= 1) {
            connected = true;
            m_lastHotspotSequence = request.sequence;
            storeDistance(id, request.pose);
            m_strategy->insertFrame(id, request.poseLabel);
            postHighlight({});
            // Solved and sent right here rather than through m_publishPending, so the new poses
            // are out before the result that reports the connection.
            m_poseGraph->optimizeNow();
            m_poseGraph->sendPoseUpdates();
        }
    }
    sendResult(id, connected, request.sequence, QualityTrackResult::EType_ImageOutcome);
}

void QTBackEnd::handleFinalize(QTFinalizeRequest& request)
{
    try {
        if (m_poseGraph->hasGraph()) {
            // Closures go in first so that the last solve takes them into account.
            applyClosures();
            // A last alignment solves the graph itself.
            if (!alignNeighbouringRows())
                m_poseGraph->optimizeNow();
            // The page is baked from these: every pose, however little it moved.
            m_poseGraph->sendPoseUpdates(true);
        }
    } catch (...) {
        // The caller waits for this answer whatever happened.
        answerFinalize(request);
        // Passed on to runPass, which logs it and keeps the thread running.
        throw;
    }
    answerFinalize(request);
}

void QTBackEnd::answerFinalize(QTFinalizeRequest& request)
{
    // The flag changes under the mutex, so a caller that tests it under the same mutex before
    // waiting cannot miss the notification.
    std::lock_guard<std::mutex> lock(*m_finalizeMutex);
    request.handled = true;
    m_finalizeCondition->notify_all();
}

// Makes the one matching attempt the strategy asks for. The node is marked as ticked before
// anything else, so a frame without a target, or one whose attempt throws, is not tried again on
// every pass.
void QTBackEnd::candidateStep()
{
    m_lastTickedNodeId = lastNodeId();
    const auto target = m_strategy->nextMatchingTarget();
    if (!target)
        return;
    const auto [kind, id] = *target;
    bool registered = false;
    if (kind == QTMatchingStrategy::EMatcher_LucasKanade) {
        attemptLoopClosing(id);
    } else if (kind == QTMatchingStrategy::EMatcher_Brief) {
        const GraphImagePtr image = id >= 0 ? m_poseGraph->getImage(static_cast<unsigned>(id)) : nullptr;
        if (!image) {
            LoggerSingleton::instance().logWarning(kTag, "No valid GraphImage");
        } else if (createBriefEdges(image) > 0) {
            // Edges around this frame make area matching near it pointless.
            if (m_loopClosing)
                m_loopClosing->cancel(id - m_nFramesEdgeCreationDisabled, id + m_nFramesEdgeCreationDisabled);
            m_publishPending = true;
            registered = true;
        }
    }
    // A Lucas-Kanade attempt is reported as not registered even if a match was requested. Its
    // outcome comes later through applyClosures.
    sendResult(id, registered, 0, QualityTrackResult::EType_ImageOutcome);
}

// Picks the single best overlapping older frame and hands the pair to the channel. The graph
// changes only when applyClosures takes the finished match.
void QTBackEnd::attemptLoopClosing(int id)
{
    if (!m_loopClosing || id < 0 || !m_poseGraph->hasNode(static_cast<unsigned>(id)))
        return;
    // The excluded stretch is 2.5 times as long as for descriptor edges, so area matching goes for
    // longer loops.
    const int boundary = exclusionBoundary(id, 2.5 * m_minDistImagesExcluded);
    std::list<OverlapCandidate> candidates;
    m_poseGraph->collectCandidates(static_cast<unsigned>(id), boundary, candidates);

    const OverlapCandidate* best = nullptr;
    double bestValue = 0.0;
    for (const auto& candidate : candidates) {
        if (!candidate.image || candidate.image->getGrayImage().isEmpty()
            || candidate.overlap < m_minimumOverlap)
            continue;
        // Prefer old frames (long loops) with a large overlap.
        const double value = double(id - candidate.image->getId()) / double(id) + candidate.overlap;
        if (value > bestValue) {
            bestValue = value;
            best = &candidate;
        }
    }
    if (!best)
        return;
    const int c = best->image->getId();
    LoggerSingleton::instance().logInfo(
        kTag, "######## Loop closing attempt %d <-> %d via Lucas-Kanade matcher", id, c);
    // This frame's uncertainty in the candidate's frame, the candidate known
    // (see the descriptor edges for why not the other way round).
    const auto covariance
        = m_poseGraph->relativeCovariance(static_cast<unsigned>(c), static_cast<unsigned>(id));
    const auto image = m_poseGraph->getImage(static_cast<unsigned>(id));
    m_loopClosing->requestMatch(
        *best->image, *image, Utilities::Types::Basic::CovPose(best->relativePose, covariance));
}

// Empties the channel and returns true if at least one closure became an edge. Publishing is left
// to the caller.
bool QTBackEnd::applyClosures()
{
    if (!m_loopClosing)
        return false;
    bool applied = false;
    while (auto closure = m_loopClosing->takeClosure()) {
        // A frame rolled back while its match was under way.
        if (closure->secondId > lastNodeId())
            continue;
        LoggerSingleton::instance().logInfo(
            kTag, "######## Loop %d -> %d closed via LKM. #######", closure->firstId, closure->secondId);
        m_poseGraph->insertEdge(static_cast<unsigned>(closure->firstId),
            static_cast<unsigned>(closure->secondId), closure->relativePose,
            Eigen::Vector2d(closure->centre[0], closure->centre[1]));
        m_strategy->onLoopClosed(closure->secondId, EdgeLogEntry::EKind_LucasKanade);
        m_edgeLog.push_back(
            {closure->firstId, closure->secondId, closure->relativePose, EdgeLogEntry::EKind_LucasKanade});
        applied = true;
    }
    return applied;
}

void QTBackEnd::resetScan()
{
    // Every scan starts its draws over, so the same frames make the same
    // graph in every scan of the process.
    Utilities::seedDefaultGenerator();
    // The strategy restarts its own draws as well. Reseeding only one of the two would still let
    // the same frames lead to different graphs.
    m_strategy->restartDraws();
    m_firstImage = true;
    m_poseGraph->clear();
    m_edgeLog.clear();
    // A new table of the old size forgets every step of the last scan without having to grow again
    // for the next one.
    m_distances = DistanceTable(m_distances.size());
    m_strategy->reset();
    m_lastHotspotSequence = 0;
    m_sectorsReported = false;
    m_hotspotCandidates.clear();
    m_candidatesStale = true;
    m_lastInsertSequence = -1;
    if (m_loopClosing) {
        // Running matches are cancelled before finished closures are dropped. The other way round,
        // one finishing in between could carry an old edge into the new scan.
        m_loopClosing->cancel(LoopClosingChannel::kEverythingFirst, LoopClosingChannel::kEverythingLast);
        m_loopClosing->clearClosures();
    }
    m_results->clear();
    // What was queued behind the reset belongs to the old scan; a finalize
    // among it is still answered, or its caller would wait for ever.
    while (auto request = m_requests->tryPopFront())
        if (auto finalize = std::dynamic_pointer_cast<QTFinalizeRequest>(*request))
            answerFinalize(*finalize);
}

void QTBackEnd::rollback(int count)
{
    m_poseGraph->rollback(count);
    const int newest = lastNodeId();
    if (m_loopClosing)
        m_loopClosing->cancel(newest + 1, newest + 1);
    // With an empty graph newest is -1, which wraps to the largest size_t. Adding 1 brings it to
    // 0, so the loop then erases the whole table.
    for (std::size_t i = static_cast<std::size_t>(newest) + 1; i < m_distances.size(); ++i)
        m_distances.erase(i);
    m_strategy->rollback(newest);
    // If the rollback took the sectors away, their return is reported again.
    m_sectorsReported = m_strategy->hasBriefSectors();
    // With every frame gone there is nothing to link the next one to: it
    // starts the graph again, as the first frame of a scan does.
    if (newest < 0)
        m_firstImage = true;
}

void QTBackEnd::cancelPending()
{
    if (m_loopClosing)
        m_loopClosing->cancel(LoopClosingChannel::kEverythingFirst, LoopClosingChannel::kEverythingLast);
    // Loops already closed are still worth having.
    if (applyClosures())
        m_publishPending = true;
}

void QTBackEnd::dump(const QString& directory)
{
    // Closures still waiting are taken in first, so both the graph dump and the edge list contain
    // them.
    applyClosures();
    m_poseGraph->dumpGraph(directory);
    QFile file(directory + "/graphQTPoses.txt");
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    QTextStream out(&file);
    out.setRealNumberNotation(QTextStream::ScientificNotation);
    out.setRealNumberPrecision(12);
    // The log holds each relative pose as it was inserted, not as the solve left it. One line has
    // the two ids, the pose, the stored covariance elements and the kind.
    for (const auto& entry : m_edgeLog) {
        out << entry.from << " " << entry.to << " " << entry.relativePose.pose << " ";
        for (std::size_t k = 0; k < Utilities::Types::Basic::CovMatrix3::kStorageSize; ++k)
            out << entry.relativePose.covariance.element(k) << " ";
        out << entry.kind << "\n";
    }
}

// Reports on ordinary frames pass sequence 0, those on hotspot frames their own sequence.
void QTBackEnd::sendResult(int imageId, bool registered, int sequence, int type)
{
    auto result
        = std::allocate_shared<QualityTrackResult>(pb_utilities::PooledAllocator<QualityTrackResult>());
    result->imageId = imageId;
    result->registered = registered;
    result->sequence = sequence;
    result->type = type;
    m_results->push(result);
}

// The ids are copied into a shared set that the command can keep after the caller's set is gone.
// An empty set is posted once a hotspot frame is placed. Without a blender nothing happens.
void QTBackEnd::postHighlight(const std::set<int>& ids)
{
    if (const auto& blender = m_poseGraph->blender())
        blender->pushCommand(rendering::Command::highlight(boost::make_shared<std::set<int>>(ids)));
}

// Callers rely on the -1: for an empty graph it keeps candidateStep from running and makes
// rollback start the graph anew.
int QTBackEnd::lastNodeId() const
{
    // The graph says 0xFFFFFFFF for none; as a signed id that is -1.
    return static_cast<int>(m_poseGraph->lastNodeId());
}

} // namespace Core::Registration::QualityTrack
