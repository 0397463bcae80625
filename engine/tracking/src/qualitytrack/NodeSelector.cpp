#include "tracking/qualitytrack/NodeSelector.h"

#include "GraphImageFields.h"
#include "tracking/qualitytrack/OverlapEstimator.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <vector>

namespace Core::Registration::QualityTrack {

namespace {

using Candidates = std::list<GraphOptimization::OverlapCandidate>;
namespace fields = GraphOptimization::fields;

int idOf(const GraphOptimization::OverlapCandidate& candidate)
{
    return candidate.image ? static_cast<int>(fields::id(*candidate.image)) : -1;
}

double squaredDistance(const Utilities::Types::Basic::pose2& a, const Utilities::Types::Basic::pose2& b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Erases the stretch of consecutive ids around `chosen` so that later picks
// come from other parts of the scan.
void removeRun(Candidates& list, Candidates::iterator chosen)
{
    auto first = chosen;
    for (int id = idOf(*chosen); first != list.begin();) {
        const auto before = std::prev(first);
        if (idOf(*before) != --id)
            break;
        first = before;
    }
    auto last = std::next(chosen);
    for (int id = idOf(*chosen) + 1; last != list.end() && idOf(*last) == id; ++last, ++id) { }
    list.erase(first, last);
}

} // namespace

NodeSelector::NodeSelector(double minimumCoreOverlap, double maxMutualOverlap)
    : m_minimumCoreOverlap(minimumCoreOverlap)
    , m_maxMutualOverlap(static_cast<float>(maxMutualOverlap))
{
}

bool NodeSelector::eligible(const OverlapCandidate& candidate, int maxId) const
{
    return candidate.image && candidate.overlap > m_minimumCoreOverlap && idOf(candidate) <= maxId;
}

void NodeSelector::select(const std::list<OverlapCandidate>& candidates, unsigned currentId,
    std::list<OverlapCandidate>& selected, int& chainCount, int maxId) const
{
    chainCount = 0;
    Candidates list = candidates;
    std::map<int, OverlapCandidate> chosen;

    // Mutual overlaps are measured between the candidates' own images, in pixels.
    double width = 0.0;
    double height = 0.0;
    if (!list.empty() && list.front().image) {
        width = list.front().image->getWidth();
        height = list.front().image->getHeight();
    }
    const Utilities::OverlapEstimator pixels(static_cast<int>(currentId), width, height);

    // Chain: within the run of consecutive ids that starts at the first
    // eligible candidate, keep a frame each time the overlap with the last
    // kept one has dropped below the limit.
    auto previous = list.end();
    auto lastChosen = list.end();
    int firstId = 0;
    int k = 0;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (previous == list.end()) {
            if (!eligible(*it, maxId))
                continue;
            firstId = idOf(*it);
            chosen.emplace(firstId, *it);
            chainCount = 1;
            k = 1;
            previous = lastChosen = it;
            continue;
        }
        const bool inRun = idOf(*it) == firstId + k;
        ++k;
        if (!inRun || !eligible(*it, maxId))
            continue;
        const Utilities::Types::Basic::pose2 d = it->relativePose - previous->relativePose;
        const Eigen::Vector2d shift = fields::inverseLinear(*it->image) * Eigen::Vector2d(d.x, d.y);
        double mutual = 0.0;
        pixels.overlap({shift.x(), shift.y(), d.phi}, mutual);
        if (static_cast<double>(m_maxMutualOverlap) > mutual) {
            chosen.emplace(idOf(*it), *it);
            ++chainCount;
            previous = lastChosen = it;
        }
    }
    if (lastChosen != list.end())
        removeRun(list, lastChosen);

    // The frame that overlaps most.
    auto best = list.end();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (eligible(*it, maxId) && (best == list.end() || it->overlap > best->overlap))
            best = it;
    if (best != list.end()) {
        chosen.emplace(idOf(*best), *best);
        removeRun(list, best);
    }

    // The frame farthest from those chosen and closest to the current frame.
    const float n = static_cast<float>(chosen.size());
    const double nSquared = static_cast<double>(n * n);
    const Utilities::Types::Basic::pose2 origin{};
    auto spread = list.end();
    double bestScore = 0.0;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (!eligible(*it, maxId))
            continue;
        double score = -nSquared * squaredDistance(it->relativePose, origin);
        for (const auto& member : chosen)
            score += squaredDistance(member.second.relativePose, it->relativePose);
        if (spread == list.end() || score > bestScore) {
            spread = it;
            bestScore = score;
        }
    }
    if (spread != list.end()) {
        chosen.emplace(idOf(*spread), *spread);
        removeRun(list, spread);
    }

    const auto firstAppended = selected.size();
    for (const auto& member : chosen)
        selected.push_back(member.second);
    if (chainCount > 3) {
        auto from = std::next(selected.begin(), static_cast<long>(firstAppended) + 2);
        auto to = std::next(selected.begin(), static_cast<long>(firstAppended) + chainCount);
        std::vector<OverlapCandidate> middle(from, to);
        std::stable_sort(middle.begin(), middle.end(),
            [](const OverlapCandidate& a, const OverlapCandidate& b) { return a.overlap > b.overlap; });
        std::copy(middle.begin(), middle.end(), from);
    }
}

} // namespace Core::Registration::QualityTrack
