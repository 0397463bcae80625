// Descriptor edges of the quality track's back end: connecting a graph node
// to older, overlapping parts of the scan, and placing a hotspot frame after
// a lift-off.
#include "tracking/match/AssociationChecks.h"
#include "tracking/match/BriefAssociatorQuality.h"
#include "tracking/match/CovPoseSolverAbstract.h"
#include "tracking/qualitytrack/EdgeSearchSteps.h"
#include "tracking/qualitytrack/NodeSelector.h"
#include "tracking/qualitytrack/PoseGraph.h"
#include "tracking/qualitytrack/QTBackEnd.h"
#include "tracking/qualitytrack/QTMatchingStrategy.h"
#include "tracking/qualitytrack/WeakLoopEdge.h"

#include <foundation/logging/BaseLogger.h>

#include <QDebug>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <list>
#include <set>

namespace Core::Registration::QualityTrack {

namespace {

const char* const kTag = "./track/deskqt/Core.Registration.QualityTrack.QTBackEnd";
// Pixels kept clear of the image border by the coverage check.
constexpr int kCoverageBorder = 15;

using Utilities::Types::Basic::CovMatrix3;
using Utilities::Types::Basic::CovPose;
using Utilities::Types::Basic::pose2;

bool hasGray(const GraphOptimization::GraphImage& image)
{
    return !image.getGrayImage().isEmpty();
}

} // namespace

// Walks back from id, adding up the stored steps, and returns the frame at which the distance
// exceeds maxDistance or m_nLastImagesExcluded frames have been counted. With steps of 1, a limit
// of 2.5 and a count limit of 10, frame 20 gives 18, where the sum reaches 3. If neither limit is
// reached the result is 0.
int QTBackEnd::exclusionBoundary(int id, double maxDistance) const
{
    if (id < 0)
        return 0;
    double travelled = 0.0;
    int counted = 0;
    // Ids beyond the table start at its last entry. An empty table gives -1 and the loop does not
    // run.
    const int last
        = static_cast<int>(std::min<long long>(id, static_cast<long long>(m_distances.size()) - 1));
    for (int n = last; n >= 0; --n) {
        // Frames without a stored step add neither distance nor to the count.
        if (!m_distances.test(static_cast<std::size_t>(n)))
            continue;
        travelled += m_distances.get(static_cast<std::size_t>(n));
        if (travelled > maxDistance || counted >= m_nLastImagesExcluded)
            return n;
        ++counted;
    }
    return 0;
}

// Finds the middle of the area the matched features span in the second image, using the smallest
// enclosing circle. A dense cluster does not pull it as it would a mean: points at 0, 1 and 10 on
// a line give centre 5 and radius 5. Without associations it returns false and leaves centre and
// radius untouched.
bool QTBackEnd::featuresCentre(const Matching::FeatureBased::AssociationList& associations,
    const GraphOptimization::GraphImage::FeatureList& features, cv::Point2d& centre, double& radius)
{
    // Scaled up so that the single-precision circle keeps sub-unit detail.
    m_centrePoints.clear();
    for (const auto& association : associations) {
        const auto& feature = features.at(static_cast<std::size_t>(association.secondIndex));
        m_centrePoints.emplace_back(
            static_cast<float>(feature.x * 1000.0), static_cast<float>(feature.y * 1000.0));
    }
    if (m_centrePoints.empty())
        return false;
    cv::Point2f circleCentre;
    float circleRadius = 0.0f;
    cv::minEnclosingCircle(m_centrePoints, circleCentre, circleRadius);
    centre = cv::Point2d(circleCentre.x / 1000.0, circleCentre.y / 1000.0);
    radius = circleRadius / 1000.0;
    return true;
}

// Keeps graph, strategy and edge log in step, so descriptor edges to existing nodes should go
// through here rather than straight to insertEdge. The kind EKind_Brief also lifts the hotspot
// floor to the upper end of the current window.
void QTBackEnd::insertBriefEdge(int from, int to, const CovPose& pose, const cv::Point2d& centre, int kind)
{
    m_poseGraph->insertEdge(
        static_cast<unsigned>(from), static_cast<unsigned>(to), pose, Eigen::Vector2d(centre.x, centre.y));
    m_strategy->onLoopClosed(to, kind);
    if (kind == EdgeLogEntry::EKind_Brief)
        m_strategy->raiseHotspotFloor(m_strategy->getHotspotWindow().second);
    m_edgeLog.push_back({from, to, pose, kind});
}

// Matches a frame's features against older frames, in one of two modes. A frame already in the
// graph can gain several edges, and their number is returned. A hotspot frame is placed by its
// first accepted match, which returns 1. It gets 0 if nothing matches and -1 if there are no
// hotspots to try. Both modes share the loop below and differ in candidates, prior, number of
// attempts and limits.
int QTBackEnd::createBriefEdges(const GraphImagePtr& image)
{
    if (!image || (m_useTagFilter && image->getTag() != m_tagFilter))
        return 0;
    const int id = image->getId();
    // The graph alone decides the mode: an id that is negative or not yet a node is treated as a
    // hotspot frame.
    const bool existingNode = id >= 0 && m_poseGraph->hasNode(static_cast<unsigned>(id));
    m_edgeParams = existingNode ? EdgeCreationParams::forExistingNode() : EdgeCreationParams::forHotspot();
    // A hotspot frame is fitted twice, first from the wide prior and then from the result of that
    // fit.
    const int attempts = existingNode ? 1 : 2;
    const int minAssociations = existingNode ? m_nAssociationsMin : m_nAssociationsMinHotspot;

    // The images the search holds are let go whichever way it ends.
    struct Release {
        QTBackEnd& owner;
        ~Release()
        {
            owner.m_overlapping.clear();
            owner.m_chosen.clear();
            // Only the images are reset. The list keeps its nodes, which the next call's assign
            // then fills again.
            for (OverlapCandidate& candidate : owner.m_candidates)
                candidate.image.reset();
        }
    } release{*this};
    std::list<OverlapCandidate>& candidates = m_candidates;
    GraphOptimization::PoseGraph::CovarianceList& covariances = m_covariances;
    covariances.clear();
    m_chosen.clear();
    // The first chainCount candidates are alternatives for one edge.
    int chainCount = 1;
    float hotspotTurn = 0.0f;
    if (existingNode) {
        const int boundary = exclusionBoundary(id, m_minDistImagesExcluded);
        m_overlapping.clear();
        m_poseGraph->visitCandidates(
            static_cast<unsigned>(id), boundary, [this](const OverlapCandidate& candidate) {
                m_overlapping.push_back(candidate);
                return true;
            });
        // The selection also sets chainCount, on which the skipping at the end of the loop
        // depends.
        m_nodeSelector->select(m_overlapping, static_cast<unsigned>(id), m_chosen, chainCount, boundary);
        // Assigned, the list reuses its nodes.
        candidates.assign(m_chosen.begin(), m_chosen.end());
        // The uncertainty of this frame's pose in each candidate's frame, the
        // older frame taken as known: the search window of the association.
        // Conditioning on this frame instead would borrow the certainty of the
        // scan's fixed first frame and shrink the window to nothing for every
        // candidate near the start of the scan.
        m_poseGraph->relativeCovariancesOf(static_cast<unsigned>(id), candidates, covariances);
    } else {
        // A turn of zero renews the hotspot list. Frames drawn with another turn keep the list as
        // it is, so they try new orientations on the same hotspots.
        hotspotTurn = m_turns.nextHotspotTurn();
        if (hotspotTurn == 0.0f) {
            m_hotspotCandidates = m_strategy->getHotspots(false);
            if (m_hotspotCandidates.empty())
                m_hotspotCandidates = m_strategy->getHotspots(true);
        }
        std::set<int> ids;
        for (const auto& entry : m_hotspotCandidates) {
            // A hotspot may have been rolled back since the list was made.
            auto hotspot
                = entry.first >= 0 ? m_poseGraph->getImage(static_cast<unsigned>(entry.first)) : nullptr;
            if (!hotspot)
                continue;
            // The hotspot gets an identity pose, as nothing is known of where the frame lies
            // relative to it.
            m_chosen.push_back({std::move(hotspot), pose2{}, 0.0});
            ids.insert(entry.first);
        }
        candidates.assign(m_chosen.begin(), m_chosen.end());
        postHighlight(ids);
        if (candidates.empty())
            return -1;
        // No knowledge of where the scanner came down: a wide, turn-free prior.
        covariances.assign(candidates.size(), CovMatrix3::diagonal(1.0, 1.0, 0.0));
        chainCount = static_cast<int>(candidates.size());
    }

    int edges = 0;
    int tried = 0;
    auto candidate = candidates.begin();
    auto covarianceRecord = covariances.begin();
    // Candidates and covariances are matched by position alone, so both iterators have to move
    // together wherever one moves.
    while (candidate != candidates.end() && covarianceRecord != covariances.end()) {
        ++tried;
        // Working copies, because a hotspot's first fit overwrites both pose and covariance.
        OverlapCandidate working = *candidate;
        CovMatrix3 covariance = *covarianceRecord;
        int skip = 0;
        if (working.image && working.image->getFeatures() && image->getFeatures()) {
            const int candidateId = working.image->getId();
            // Element 5 is the variance of the angle. Rounding may push it slightly below zero,
            // and the clamp keeps the root from becoming NaN.
            const double angularSigma = std::sqrt(std::max(0.0, covariance.element(5)));
            const int level
                = std::min(static_cast<int>(std::trunc(angularSigma / EdgeSearchSteps::kAngleStep)),
                    EdgeSearchSteps::kMaxLevel);
            // Comes to 0 or 2. Below one angle step of uncertainty only the predicted angle is
            // tried. At 2.4 steps the level is 2, and the predicted angle is followed by up to two
            // drawn ones.
            const int steps = std::min(2 * level, 2);
            bool produced = false;
            for (int j = 0; j <= steps && !produced; ++j) {
                double angle = working.relativePose.phi;
                if (j > 0)
                    angle += m_turns.nextAngleStep(level);
                if (!existingNode)
                    angle += hotspotTurn;
                // A break inside this loop gives up the current angle only. The next j then tries
                // another angle on the same candidate.
                for (int attempt = 0; attempt < attempts; ++attempt) {
                    const int found = m_associator->associate(*working.image, *image, working.relativePose,
                        covariance, m_supporterUncertainty, angle, m_featureSigma, m_associations);
                    if (found < minAssociations)
                        break;
                    const auto& firstFeatures = *working.image->getFeatures();
                    const auto& secondFeatures = *image->getFeatures();
                    // The two lists are paired by index, so each association must add exactly one
                    // point to both.
                    m_firstPoints.clear();
                    m_secondPoints.clear();
                    for (const auto& association : m_associations) {
                        const auto& a = firstFeatures.at(static_cast<std::size_t>(association.firstIndex));
                        const auto& b = secondFeatures.at(static_cast<std::size_t>(association.secondIndex));
                        m_firstPoints.emplace_back(a.x, a.y);
                        m_secondPoints.emplace_back(b.x, b.y);
                    }
                    // The solver works on copies, so a failed or refused fit leaves the prior as
                    // it was for the next angle.
                    pose2 solved = working.relativePose;
                    CovMatrix3 solvedCovariance = covariance;
                    if (!m_poseSolver->solve(m_firstPoints, m_secondPoints, solved, solvedCovariance))
                        break;

                    // A few chance pairs over sparse ink: only where the graph
                    // already puts the frame, and with less weight. Asked
                    // before the checks on the images, which cost far more.
                    const bool weak = existingNode && WeakLoopEdge::isWeak(found);
                    if (weak) {
                        const double disagreement = WeakLoopEdge::distance(
                            CovPose(working.relativePose, covariance), CovPose(solved, solvedCovariance));
                        // Written as a negated comparison so that a NaN distance is refused too.
                        if (!(disagreement <= WeakLoopEdge::kLimit)) {
                            LoggerSingleton::instance().logInfo(kTag,
                                "Refused a weak edge %d -> %d: %d associations, %.1f from the graph's pose",
                                candidateId, id, found, disagreement);
                            break;
                        }
                    }

                    // From directAcceptCount associations on, the number of pairs is taken as
                    // proof enough, and the coverage and image checks are skipped.
                    if (found < m_edgeParams.directAcceptCount) {
                        // The first attempt always has scale 1. On the second the scale is
                        // scaleStep if that is above 1: with 1.5, a minimum coverage of 0.2
                        // becomes 0.3, so the refined fit must cover more.
                        const float scale = std::max(1.0f, attempt * m_edgeParams.scaleStep);
                        float coverageFirst = 0.0f;
                        float coverageSecond = 0.0f;
                        float meanScoreFirst = -1.0f;
                        float meanScoreSecond = -1.0f;
                        if (!Matching::FeatureBased::checkEdgePlausibility(m_associations, firstFeatures,
                                secondFeatures, solved, image->getInverseLinearTransform(), image->getWidth(),
                                m_edgeParams.minCoverage * scale, m_edgeParams.maxCoverageGap,
                                m_edgeParams.minCoverageBoth * scale, m_edgeParams.minCountRatio,
                                image->getHeight(), coverageFirst, coverageSecond, meanScoreFirst,
                                meanScoreSecond, kCoverageBorder))
                            break;
                        // The alignment error needs both gray images. Without them a match this
                        // small cannot be confirmed and is dropped.
                        if (!hasGray(*working.image) || !hasGray(*image)) {
                            if (!existingNode)
                                qDebug()
                                    << "WARNING, The hotspot's gray image is not available: " << candidateId
                                    << " - " << id;
                            break;
                        }
                        const double error = Matching::FeatureBased::computeAlignmentError(
                            *m_alignmentWorkspace, working.image->getGrayImage(),
                            working.image->getTransform(), image->getGrayImage(), solved)
                                                 .error;
                        if (error > m_edgeParams.maxAlignmentError) {
                            LoggerSingleton::instance().logError(
                                kTag, "Rejected an edge because of alignment error: %f", error);
                            break;
                        }
                    }

                    cv::Point2d centre(0.0, 0.0);
                    double radius = 0.0;
                    // A missing centre does not cost the edge, which is then anchored at the
                    // origin.
                    if (!featuresCentre(m_associations, secondFeatures, centre, radius)) {
                        LoggerSingleton::instance().logWarning(kTag, "Computing features centroid failed!");
                        centre = cv::Point2d(0.0, 0.0);
                    }
                    // Widened only after the comparison with the graph's pose, which has to use
                    // the solver's own covariance.
                    if (weak)
                        solvedCovariance = WeakLoopEdge::widened(solvedCovariance, found);
                    const CovPose edge(solved, solvedCovariance);
                    if (existingNode) {
                        insertBriefEdge(candidateId, id, edge, centre, EdgeLogEntry::EKind_Brief);
                        ++edges;
                        produced = true;
                        // One success settles the whole chain. If the first of 3 alternatives
                        // matches, skip is 2 and tried becomes 3, and the step below goes on to
                        // the fourth candidate. Beyond the chain skip is 0, so each candidate can
                        // yield its own edge.
                        skip = std::max(0, chainCount - tried);
                        tried = std::max(tried, chainCount);
                        break;
                    }
                    // Only the three variances are taken over, each enlarged by half, so 0.04
                    // becomes 0.06. The off-diagonal elements keep the zeros of the wide prior.
                    if (attempt + 1 < attempts) {
                        // Refine from the first fit with a prior that trusts it.
                        covariance.element(0) = 1.5 * solvedCovariance.element(0);
                        covariance.element(2) = 1.5 * solvedCovariance.element(2);
                        covariance.element(5) = 1.5 * solvedCovariance.element(5);
                        working.relativePose = solved;
                        continue;
                    }
                    // The hotspot frame joins the graph, anchored where its
                    // matched features lie.
                    const GraphOptimization::GraphImage placed(id, image->getGrayImage(),
                        image->getTransform(), image->getTimestamp(), image->getTag(), -centre.x, -centre.y,
                        image->getFeatures());
                    // This node brings its edge with it and does not pass through insertBriefEdge.
                    // handleHotspotInsert tells the strategy and solves the graph when it sees the
                    // 1.
                    m_poseGraph->insertNode(placed, edge, 1, candidateId);
                    return 1;
                }
            }
        }
        ++candidate;
        ++covarianceRecord;
        // Runs after the usual step forward, so skip counts only the alternatives still left in
        // the chain.
        for (; skip > 0 && candidate != candidates.end() && covarianceRecord != covariances.end(); --skip) {
            ++candidate;
            ++covarianceRecord;
        }
    }
    return edges;
}

} // namespace Core::Registration::QualityTrack
