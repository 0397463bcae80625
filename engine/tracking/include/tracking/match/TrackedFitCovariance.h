#pragma once

#include <Eigen/Core>
#include <opencv2/core/mat.hpp>

#include <vector>

namespace Core::Registration::Matching::AreaBased {

// How well the tracks of an area match pin the rigid pose fitted to them.
//
// A track's window only fixes its position across the image structure it
// holds: on a straight stroke it slides along the stroke, on blank paper it
// is not fixed at all. That is the window's gradient structure tensor G
// against the image noise: the track's position has covariance
// sigma^2 G^-1, and never less than half a pixel each way, since a window
// that follows a translation only follows neither the turn inside it nor
// the blur exactly. The unweighted least-squares rigid fit over the tracks then
// has covariance A^-1 (sum J^T C J) A^-1 (A = sum J^T J), which is wide in
// the angle when the tracks cluster in a small area or all lie along one
// direction. Windows that overlap see the same pixels, so the result is
// widened by how often, on average, a pixel of the tracked area is counted;
// tracks that disagree with the fit more than their tensors allow widen it
// by that excess too.
//
// Everything in pixels. The covariance is of (x, y, phi) where (x, y) is
// where the fitted pose takes the reference point (a point of the second
// image), so that it holds for a constraint that acts at that point.
class TrackedFitCovariance {
public:
    // first: the 8-bit gray image the tracks start in; windowSide: the side
    // of the tracking window.
    void measure(const cv::Mat& first, int windowSide);

    // firstPoints[i] was tracked to secondPoints[i]; the pose (tx, ty, phi)
    // maps second onto first: first = R(phi) second + t. errors are the
    // tracker's mean absolute intensity differences of the tracks. Needs the
    // image measured before; with fewer than two tracks the result is a
    // covariance too wide to constrain anything.
    Eigen::Matrix3d covariance(const std::vector<cv::Point2d>& firstPoints,
        const std::vector<cv::Point2d>& secondPoints, const std::vector<float>& errors,
        const Eigen::Vector3d& pose, const Eigen::Vector2d& reference);

private:
    int m_side = 0;
    cv::Mat m_gx;
    cv::Mat m_gy;
    cv::Mat m_product;
    cv::Mat m_xx; // window sums of the gradient products
    cv::Mat m_xy;
    cv::Mat m_yy;
    cv::Mat m_covered;
    std::vector<float> m_sortedErrors;
};

// A pose covariance of (x, y, phi) about one point of the second frame,
// carried to the point shift further on (second frame axes, pixels), phi
// being the pose's angle.
Eigen::Matrix3d movedTo(const Eigen::Matrix3d& covariance, double phi, const Eigen::Vector2d& shift);

} // namespace Core::Registration::Matching::AreaBased
