// The last alignment of a scan: rows joined by area matching wherever ink
// overlaps, before the last solve and the bake.
#include "tracking/qualitytrack/QTBackEnd.h"

#include "tracking/match/LucasKanadeMatcherAbstract.h"
#include "tracking/qualitytrack/AreaMatcherLoopClosing.h"
#include "tracking/qualitytrack/MatchingLoop.h"
#include "tracking/qualitytrack/PoseGraph.h"

#include <foundation/logging/BaseLogger.h>

#include <set>
#include <utility>

namespace Core::Registration::QualityTrack {

namespace {

const char* const kTag = "./track/deskqt/Core.Registration.QualityTrack.QTBackEnd";

// Frames with fewer features show blank paper: nothing to align by area.
constexpr std::size_t kInkedFeatures = 30;

bool inked(const GraphOptimization::GraphImage& image)
{
    const auto& features = image.getFeatures();
    return features && features->size() >= kInkedFeatures && !image.getGrayImage().isEmpty();
}

} // namespace

int QTBackEnd::alignNeighbouringRows()
{
    if (!m_finalMatcher)
        return 0;
    std::set<std::pair<int, int>> linked;
    for (const EdgeLogEntry& edge : m_edgeLog)
        linked.insert(std::minmax(edge.from, edge.to));
    const int last = lastNodeId();
    int added = 0;
    std::list<OverlapCandidate> candidates;
    for (int id = 1; id <= last; ++id) {
        if (!m_poseGraph->hasNode(static_cast<unsigned>(id)))
            continue;
        const GraphImagePtr image = m_poseGraph->getImage(static_cast<unsigned>(id));
        if (!image || !inked(*image))
            continue;
        const int boundary = exclusionBoundary(id, 2.5 * m_minDistImagesExcluded);
        candidates.clear();
        m_poseGraph->collectCandidates(static_cast<unsigned>(id), boundary, candidates);
        const OverlapCandidate* best = nullptr;
        for (const auto& candidate : candidates) {
            if (!candidate.image || candidate.overlap < m_minimumOverlap || !inked(*candidate.image)
                || linked.count(std::minmax(candidate.image->getId(), id)) > 0)
                continue;
            if (!best || candidate.overlap > best->overlap)
                best = &candidate;
        }
        if (!best)
            continue;
        const int c = best->image->getId();
        const auto covariance
            = m_poseGraph->relativeCovariance(static_cast<unsigned>(c), static_cast<unsigned>(id));
        const auto result = attemptMatch(*m_finalMatcher,
            AreaMatcherLoopClosing::matchRequest(
                *best->image, *image, Utilities::Types::Basic::CovPose(best->relativePose, covariance)));
        if (!result)
            continue;
        m_poseGraph->insertEdge(static_cast<unsigned>(result->firstId),
            static_cast<unsigned>(result->secondId), result->relativePose,
            Eigen::Vector2d(result->centre[0], result->centre[1]));
        m_edgeLog.push_back(
            {result->firstId, result->secondId, result->relativePose, EdgeLogEntry::EKind_LucasKanade});
        linked.insert(std::minmax(result->firstId, result->secondId));
        ++added;
    }
    LoggerSingleton::instance().logInfo(kTag, "Final alignment: %d edges between neighbouring rows", added);
    return added;
}

} // namespace Core::Registration::QualityTrack
