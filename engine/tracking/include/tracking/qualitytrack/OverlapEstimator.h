#pragma once

#include <cmath>

#include "foundation/pose/Pose.h"

#include <QRectF>

namespace Utilities {

// How much of a frame's rectangle another frame of the same size covers when
// it is placed at a given relative pose. Loop closing uses it to find the
// earlier frames worth matching against the current one. Units are those of
// the poses (scan units for the pose graph, pixels inside the node selector).
// No lock and no state beyond the frame size.
class OverlapEstimator {
public:
    // The first argument names the frame the estimator serves; it does not
    // change what the estimator measures.
    OverlapEstimator(int id, double width, double height);

    // Sets ratio to the covered fraction of the frame's area (0 when the
    // frames are too far apart to overlap) and returns whether it is positive.
    // relativePose is the pose of one frame in the other's coordinates.
    bool overlap(const Types::Basic::pose2& relativePose, double& ratio) const;

    double width() const { return m_frame.width(); }
    double height() const { return m_frame.height(); }
    // The farthest apart two frames' origins can lie and still overlap, as
    // overlap() gates them.
    double reach() const { return std::sqrt(m_gate); }

private:
    // x 0, y 0, width w, height h: a frame in its own coordinates.
    QRectF m_frame;
    double m_area;
    // 2·(w² + h²): beyond this squared distance of the origins two frames
    // cannot share any area, so the polygon work is skipped.
    double m_gate;
};

} // namespace Utilities
