#pragma once

#include "render/gl/GlHeaders.h"

#include <cstddef>
#include <vector>

namespace oal {

// Line segments drawn with one width through a generic attribute from client
// memory; the attribute array is left disabled afterwards.
class Lines {
public:
    struct alignas(16) Segment {
        float x0, y0, x1, y1;
    };
    static_assert(sizeof(Segment) == 4 * sizeof(float), "segments are packed end points");

    Lines() = default;
    virtual ~Lines() = default;

    void addSegment(float x0, float y0, float x1, float y1) { segments.push_back({x0, y0, x1, y1}); }

    // All segments as GL_LINES.
    virtual void draw(int attribute) const;
    // One segment; nothing for an index past the end.
    virtual void drawSegment(int attribute, std::size_t index) const;

    float width = 1.0f;
    std::vector<Segment> segments;

private:
    void drawPoints(int attribute, const Segment* first, std::size_t count) const;
};

} // namespace oal
