#include "scannersim/CameraModel.h"

#include <device/hwdata/UserData.h>

#include <cmath>

namespace scannersim {

void frameOfView(const cv::Mat& view, cv::Mat& frame)
{
    cv::transpose(view, frame);
}

cv::Point2d cameraCentre(const Utilities::UserData& record)
{
    const QList<int> clip = record.colorParams().clipOffsetList();
    const double top = clip.size() == 4 ? clip[1] : 0;
    const double bottom = clip.size() == 4 ? clip[3] : 0;
    const double s = record.undistortionParams().pixelSize();
    // The view is the window's transpose: as wide as the window is high.
    const double viewWidth = record.roiParams().height();
    const double viewHeight = record.roiParams().width();
    return {s * (viewWidth / 2.0 - top + bottom + 0.5), s * (viewHeight / 2.0 + 0.5)};
}

Utilities::Types::Basic::pose2 cameraMotion(
    const PagePose& from, const PagePose& to, const cv::Point2d& centre, double metresPerPagePixel)
{
    // A camera point p shows page point centre + R(phi) (p - c) / m, so the
    // second frame's point p is the first's R(d) (p - c) + c + m R(-phi1) (centre2 - centre1).
    const double turn = to.phi - from.phi;
    const double c = std::cos(turn);
    const double s = std::sin(turn);
    const double dx = (to.x - from.x) * metresPerPagePixel;
    const double dy = (to.y - from.y) * metresPerPagePixel;
    const double c1 = std::cos(from.phi);
    const double s1 = std::sin(from.phi);
    return {centre.x - (c * centre.x - s * centre.y) + (c1 * dx + s1 * dy),
        centre.y - (s * centre.x + c * centre.y) + (-s1 * dx + c1 * dy), turn};
}

} // namespace scannersim
