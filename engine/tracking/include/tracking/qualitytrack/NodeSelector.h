#pragma once

#include "tracking/qualitytrack/GraphImage.h"
#include "tracking/qualitytrack/OverlapCandidate.h"

#include <vector>

namespace Core::Registration::QualityTrack {

// Thins the loop-closing candidates of a frame to the few worth matching: a
// run of consecutive frames whose neighbours overlap each other less than
// maxMutualOverlap, the frame with the largest overlap, and one frame far from
// those and from the current frame. Used on one thread (the back end's): it
// keeps its scratch from call to call, so that a selection allocates nothing
// once the scratch has grown to a frame's candidates.
class NodeSelector {
public:
    using OverlapCandidate = GraphOptimization::OverlapCandidate;

    NodeSelector(double minimumCoreOverlap, double maxMutualOverlap);

    // Appends the chosen candidates to `selected` in ascending id order (the
    // chain members at positions 2 and beyond ordered by overlap) and sets
    // chainCount to the number of chain members. A candidate needs more
    // overlap than minimumCoreOverlap and an id of at most maxId. candidates
    // come in ascending id order.
    void select(const std::vector<OverlapCandidate>& candidates, unsigned currentId,
        std::vector<OverlapCandidate>& selected, int& chainCount, int maxId) const;

    double minimumCoreOverlap() const { return m_minimumCoreOverlap; }
    float maxMutualOverlap() const { return m_maxMutualOverlap; }

private:
    bool eligible(const OverlapCandidate& candidate, int maxId) const;

    double m_minimumCoreOverlap;
    float m_maxMutualOverlap;
    // The candidates not yet ruled out, in their order, and those chosen,
    // by ascending id.
    mutable std::vector<const OverlapCandidate*> m_remaining;
    mutable std::vector<const OverlapCandidate*> m_chosen;
};

} // namespace Core::Registration::QualityTrack
