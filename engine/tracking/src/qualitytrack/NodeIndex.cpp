/*
 * Files each frame's position in a grid of square cells, so that a search around a point looks at
 * nearby frames instead of all of them. The place method records a frame under its cell's key and
 * moves it when that cell changes; near walks the cells its circle can touch, or the filled ones
 * if those are fewer, and leaves the exact distance test to appendWithin. Two tables must agree
 * throughout: m_places gives a frame's cell and position, m_cells gives a cell's ids.
 */
#include "tracking/qualitytrack/NodeIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Core::Registration::QualityTrack::GraphOptimization {

namespace {
// Cells are counted in 32-bit halves of the key; positions far beyond any
// page are clamped into the outermost cells.
constexpr std::int64_t kMaxColumn = (std::int64_t{1} << 30);
} // namespace

NodeIndex::NodeIndex(double cellSize)
    : m_cellSize(cellSize > 0.0 && std::isfinite(cellSize) ? cellSize : 1.0)
{
}

std::int64_t NodeIndex::columnOf(double value) const
{
    const double column = std::floor(value / m_cellSize);
    // Written as a negated comparison so that NaN lands here too; converting NaN or a huge value
    // to an integer would be undefined.
    if (!(column > -double(kMaxColumn)))
        return -kMaxColumn;
    if (!(column < double(kMaxColumn)))
        return kMaxColumn;
    return std::int64_t(column);
}

std::int64_t NodeIndex::cellOf(std::int64_t column, std::int64_t row) const
{
    // Shifted values run from 0 to 2 * kMaxColumn, so each pair gets its own key, and the largest,
    // about 2^62, fits 64 bits.
    return (column + kMaxColumn) * (2 * kMaxColumn + 1) + (row + kMaxColumn);
}

void NodeIndex::place(unsigned id, double x, double y)
{
    const std::int64_t cell = cellOf(columnOf(x), columnOf(y));
    if (id >= m_places.size())
        m_places.resize(std::size_t(id) + 1);
    Place& place = m_places[id];
    if (place.placed && place.cell == cell) {
        place.x = x;
        place.y = y;
        return;
    }
    // Must run before the new cell is stored, because remove finds the old list through
    // place.cell.
    remove(id);
    place.cell = cell;
    place.x = x;
    place.y = y;
    place.placed = true;
    m_cells[cell].push_back(id);
}

void NodeIndex::remove(unsigned id)
{
    if (!contains(id))
        return;
    Place& place = m_places[id];
    place.placed = false;
    const auto found = m_cells.find(place.cell);
    if (found == m_cells.end())
        return;
    std::vector<unsigned>& ids = found->second;
    // An emptied list stays in m_cells, ready for the next frame filed there.
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
}

void NodeIndex::clear()
{
    m_places.clear();
    m_cells.clear();
}

void NodeIndex::near(double x, double y, double radius, std::vector<unsigned>& out) const
{
    // Turns away NaN as well as negative radii. Results are appended to out, which is not cleared
    // here.
    if (!(radius >= 0.0))
        return;
    const std::int64_t firstColumn = columnOf(x - radius);
    const std::int64_t lastColumn = columnOf(x + radius);
    const std::int64_t firstRow = columnOf(y - radius);
    const std::int64_t lastRow = columnOf(y + radius);
    // A radius far larger than the cells would visit more cells than there
    // are frames: then every frame is listed.
    if ((lastColumn - firstColumn + 1) * (lastRow - firstRow + 1) > std::int64_t(m_cells.size())) {
        for (const auto& [cell, ids] : m_cells)
            appendWithin(ids, x, y, radius, out);
        return;
    }
    for (std::int64_t column = firstColumn; column <= lastColumn; ++column) {
        // The cell's nearest point to (x, y), to skip cells the circle misses.
        const double left = double(column) * m_cellSize;
        // With cells of 50 and x = 120, column 3 starts at 150, so dx is 30; it is 0 when x lies
        // within the column.
        const double dx = std::max({left - x, 0.0, x - (left + m_cellSize)});
        for (std::int64_t row = firstRow; row <= lastRow; ++row) {
            const double bottom = double(row) * m_cellSize;
            const double dy = std::max({bottom - y, 0.0, y - (bottom + m_cellSize)});
            // The outermost cells also hold the places clamped into them.
            const bool clamped = std::abs(column) == kMaxColumn || std::abs(row) == kMaxColumn;
            if (!clamped && dx * dx + dy * dy > radius * radius)
                continue;
            const auto found = m_cells.find(cellOf(column, row));
            if (found != m_cells.end())
                appendWithin(found->second, x, y, radius, out);
        }
    }
}

void NodeIndex::appendWithin(
    const std::vector<unsigned>& ids, double x, double y, double radius, std::vector<unsigned>& out) const
{
    for (const unsigned id : ids) {
        const Place& place = m_places[id];
        const double dx = place.x - x;
        const double dy = place.y - y;
        if (dx * dx + dy * dy <= radius * radius)
            out.push_back(id);
    }
}

} // namespace Core::Registration::QualityTrack::GraphOptimization
