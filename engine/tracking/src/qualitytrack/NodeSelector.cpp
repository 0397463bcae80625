#include "tracking/qualitytrack/NodeSelector.h"

#include "GraphImageFields.h"
#include "tracking/qualitytrack/OverlapEstimator.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace Core::Registration::QualityTrack {

namespace {

using Pointers = std::vector<const GraphOptimization::OverlapCandidate*>;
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
void removeRun(Pointers& list, std::size_t chosen)
{
    std::size_t first = chosen;
    for (int id = idOf(*list[chosen]); first > 0; --first)
        if (idOf(*list[first - 1]) != --id)
            break;
    std::size_t last = chosen + 1;
    for (int id = idOf(*list[chosen]) + 1; last < list.size() && idOf(*list[last]) == id; ++last, ++id) { }
    list.erase(
        list.begin() + static_cast<std::ptrdiff_t>(first), list.begin() + static_cast<std::ptrdiff_t>(last));
}

// Keeps chosen in ascending id order; a candidate whose id is there already
// is left out.
void choose(Pointers& chosen, const GraphOptimization::OverlapCandidate* candidate)
{
    const int id = idOf(*candidate);
    const auto at = std::lower_bound(chosen.begin(), chosen.end(), id,
        [](const GraphOptimization::OverlapCandidate* member, int key) { return idOf(*member) < key; });
    if (at == chosen.end() || idOf(**at) != id)
        chosen.insert(at, candidate);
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

void NodeSelector::select(const std::vector<OverlapCandidate>& candidates, unsigned currentId,
    std::vector<OverlapCandidate>& selected, int& chainCount, int maxId) const
{
    chainCount = 0;
    Pointers& list = m_remaining;
    Pointers& chosen = m_chosen;
    list.clear();
    chosen.clear();
    for (const OverlapCandidate& candidate : candidates)
        list.push_back(&candidate);
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // Mutual overlaps are measured between the candidates' own images, in pixels.
    double width = 0.0;
    double height = 0.0;
    if (!list.empty() && list.front()->image) {
        width = list.front()->image->getWidth();
        height = list.front()->image->getHeight();
    }
    const Utilities::OverlapEstimator pixels(static_cast<int>(currentId), width, height);

    // Chain: within the run of consecutive ids that starts at the first
    // eligible candidate, keep a frame each time the overlap with the last
    // kept one has dropped below the limit.
    std::size_t previous = kNone;
    int firstId = 0;
    int k = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const OverlapCandidate& candidate = *list[i];
        if (previous == kNone) {
            if (!eligible(candidate, maxId))
                continue;
            firstId = idOf(candidate);
            choose(chosen, &candidate);
            chainCount = 1;
            k = 1;
            previous = i;
            continue;
        }
        const bool inRun = idOf(candidate) == firstId + k;
        ++k;
        if (!inRun || !eligible(candidate, maxId))
            continue;
        const Utilities::Types::Basic::pose2 d = candidate.relativePose - list[previous]->relativePose;
        const Eigen::Vector2d shift = fields::inverseLinear(*candidate.image) * Eigen::Vector2d(d.x, d.y);
        double mutual = 0.0;
        pixels.overlap({shift.x(), shift.y(), d.phi}, mutual);
        if (static_cast<double>(m_maxMutualOverlap) > mutual) {
            choose(chosen, &candidate);
            ++chainCount;
            previous = i;
        }
    }
    // The last chain member found is the last one chosen.
    if (previous != kNone)
        removeRun(list, previous);

    // The frame that overlaps most.
    std::size_t best = kNone;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (eligible(*list[i], maxId) && (best == kNone || list[i]->overlap > list[best]->overlap))
            best = i;
    if (best != kNone) {
        choose(chosen, list[best]);
        removeRun(list, best);
    }

    // The frame farthest from those chosen and closest to the current frame.
    const float n = static_cast<float>(chosen.size());
    const double nSquared = static_cast<double>(n * n);
    const Utilities::Types::Basic::pose2 origin{};
    std::size_t spread = kNone;
    double bestScore = 0.0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!eligible(*list[i], maxId))
            continue;
        double score = -nSquared * squaredDistance(list[i]->relativePose, origin);
        for (const OverlapCandidate* member : chosen)
            score += squaredDistance(member->relativePose, list[i]->relativePose);
        if (spread == kNone || score > bestScore) {
            spread = i;
            bestScore = score;
        }
    }
    if (spread != kNone) {
        choose(chosen, list[spread]);
        removeRun(list, spread);
    }

    const std::size_t firstAppended = selected.size();
    for (const OverlapCandidate* member : chosen)
        selected.push_back(*member);
    list.clear();
    chosen.clear();
    if (chainCount > 3) {
        // Positions 2 to chainCount - 1 by falling overlap, equal ones kept in
        // order: an insertion sort, stable as a stable sort is and with no
        // buffer to allocate for these few.
        const std::size_t from = firstAppended + 2;
        const std::size_t to = firstAppended + static_cast<std::size_t>(chainCount);
        for (std::size_t i = from + 1; i < to; ++i) {
            OverlapCandidate moving = std::move(selected[i]);
            std::size_t j = i;
            for (; j > from && moving.overlap > selected[j - 1].overlap; --j)
                selected[j] = std::move(selected[j - 1]);
            selected[j] = std::move(moving);
        }
    }
}

} // namespace Core::Registration::QualityTrack
