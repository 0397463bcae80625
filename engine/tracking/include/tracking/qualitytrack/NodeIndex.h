#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Core::Registration::QualityTrack::GraphOptimization {

// Where the pose graph's frames lie, on a uniform grid: the frames near a
// place are found from the few cells around it instead of by walking every
// frame of the scan, so the search costs the same at the end of a page as at
// its start. Ids are the frames' ids; a frame placed again moves. One thread.
class NodeIndex {
public:
    // A cell as wide as the reach of the searches keeps a search to 3 x 3
    // cells. A size that is not positive and finite is taken as 1.
    explicit NodeIndex(double cellSize);

    void place(unsigned id, double x, double y);
    void remove(unsigned id);
    void clear();
    bool contains(unsigned id) const { return id < m_places.size() && m_places[id].placed; }

    // Appends, unsorted, every frame placed within `radius` of (x, y), and
    // some a little farther (those sharing their cells).
    void near(double x, double y, double radius, std::vector<unsigned>& out) const;

private:
    struct Place {
        std::int64_t cell = 0;
        bool placed = false;
    };
    std::int64_t cellOf(std::int64_t column, std::int64_t row) const;
    std::int64_t columnOf(double value) const;

    double m_cellSize;
    std::vector<Place> m_places;
    std::unordered_map<std::int64_t, std::vector<unsigned>> m_cells;
};

} // namespace Core::Registration::QualityTrack::GraphOptimization
