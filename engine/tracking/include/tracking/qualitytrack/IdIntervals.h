#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <vector>

namespace Core::Registration::QualityTrack {

// A set of frame ids kept as disjoint runs [first, last): marking a whole
// stretch of a scan, asking for an id or for the highest id still missing
// cost a search among the runs, not a step per id.
class IdIntervals {
public:
    void insert(int id) { insert(id, id + 1); }
    // Adds the ids [first, last); nothing when last <= first.
    void insert(int first, int last);
    std::size_t count(int id) const;
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // Removes every id at or above `id`.
    void eraseFrom(int id);
    void clear();
    // The highest id of [first, last) that is not in the set.
    std::optional<int> highestMissing(int first, int last) const;
    // Every id, ascending.
    std::vector<int> ids() const;

private:
    // First id of a run to one past its last; runs neither overlap nor touch.
    std::map<int, int> m_runs;
    std::size_t m_size = 0;
};

} // namespace Core::Registration::QualityTrack
