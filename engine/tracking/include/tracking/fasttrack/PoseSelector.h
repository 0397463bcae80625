#pragma once

#include "tracking/fasttrack/PoseCandidate.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Core {

// Chooses among the candidate poses of one frame. A frame without a pose
// hint kind takes the primary candidate (the first); otherwise candidates
// whose rectangles (centre plus or minus half the extent, open on both axes)
// overlap form groups, and the hint kind says which group the scanner is in:
// 1 the group of the candidate furthest along y, 2 that of the one least far,
// any other the primary's. Within that group the candidate with the most
// associations wins.
class PoseSelector {
public:
    using Candidate = Registration::FastTrack::PoseCandidate;

    // Index of the chosen one among count candidates; 0 when there are none.
    std::size_t select(const Candidate* candidates, std::size_t count, std::int32_t hintKind);
    std::size_t select(const std::vector<Candidate>& candidates, std::int32_t hintKind)
    {
        return select(candidates.data(), candidates.size(), hintKind);
    }

    // Group of each candidate: connected components of the overlap relation,
    // numbered in the order of their first member.
    static void groupLabels(const Candidate* candidates, std::size_t count, std::vector<int>& labels);

    static bool overlap(const Candidate& a, const Candidate& b);

private:
    std::vector<int> m_labels; // scratch kept from frame to frame
};

} // namespace Core
