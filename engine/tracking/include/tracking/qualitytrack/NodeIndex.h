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
    // Cells about half as wide as the reach of the searches keep a search to
    // the few cells its circle touches. A size that is not positive and
    // finite is taken as 1.
    explicit NodeIndex(double cellSize);

    void place(unsigned id, double x, double y);
    void remove(unsigned id);
    void clear();
    bool contains(unsigned id) const { return id < m_places.size() && m_places[id].placed; }

    // Appends, unsorted, every frame placed within `radius` of (x, y).
    void near(double x, double y, double radius, std::vector<unsigned>& out) const;

private:
    struct Place {
        std::int64_t cell = 0;
        double x = 0.0;
        double y = 0.0;
        bool placed = false;
    };
    void appendWithin(const std::vector<unsigned>& ids, double x, double y, double radius,
        std::vector<unsigned>& out) const;
    std::int64_t cellOf(std::int64_t column, std::int64_t row) const;
    std::int64_t columnOf(double value) const;

    double m_cellSize;
    std::vector<Place> m_places;
    std::unordered_map<std::int64_t, std::vector<unsigned>> m_cells;
};

} // namespace Core::Registration::QualityTrack::GraphOptimization
