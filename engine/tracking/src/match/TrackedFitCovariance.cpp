#include "tracking/match/TrackedFitCovariance.h"

#include <Eigen/Dense>
#include <Eigen/Geometry>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace Core::Registration::Matching::AreaBased {

namespace {

// The tracker's error is a mean absolute intensity difference; for normal
// noise the standard deviation is sqrt(pi / 2) times that.
constexpr double kDeviationPerMeanAbsolute = 1.2533141373155;
// Below this the error says more about smooth blur than about noise:
// 8-bit images carry at least about a grey level of it.
constexpr double kNoiseFloor = 1.0;
// A 3x3 Sobel response is eight times the intensity step per pixel.
constexpr double kSobelGain = 1.0 / 8.0;
// A window that follows a translation only does not follow the turn inside
// it nor the blur exactly: a track is no better than about half a pixel,
// however strong its structure.
constexpr double kTrackAccuracy = 0.5;
// What "does not constrain" means: a pose known to a thousand pixels and
// a radian.
constexpr double kUnconstrainedTranslation = 1e6;
constexpr double kUnconstrainedAngle = 1.0;

Eigen::Matrix3d unconstrained()
{
    return Eigen::Vector3d(kUnconstrainedTranslation, kUnconstrainedTranslation, kUnconstrainedAngle)
        .asDiagonal();
}

} // namespace

Eigen::Matrix3d movedTo(const Eigen::Matrix3d& covariance, double phi, const Eigen::Vector2d& shift)
{
    // The point shift further on (second frame axes) lands at
    // p + R(phi) shift: a turn dphi moves it by perp(R(phi) shift) dphi.
    const Eigen::Vector2d lever = Eigen::Rotation2Dd(phi) * shift;
    Eigen::Matrix3d jacobian = Eigen::Matrix3d::Identity();
    jacobian(0, 2) = -lever.y();
    jacobian(1, 2) = lever.x();
    return jacobian * covariance * jacobian.transpose();
}

void TrackedFitCovariance::measure(const cv::Mat& first, int windowSide)
{
    m_side = std::max(windowSide, 1);
    cv::Sobel(first, m_gx, CV_32F, 1, 0, 3, kSobelGain);
    cv::Sobel(first, m_gy, CV_32F, 0, 1, 3, kSobelGain);
    const cv::Size window(m_side, m_side);
    cv::multiply(m_gx, m_gx, m_product);
    cv::boxFilter(m_product, m_xx, -1, window, cv::Point(-1, -1), false);
    cv::multiply(m_gx, m_gy, m_product);
    cv::boxFilter(m_product, m_xy, -1, window, cv::Point(-1, -1), false);
    cv::multiply(m_gy, m_gy, m_product);
    cv::boxFilter(m_product, m_yy, -1, window, cv::Point(-1, -1), false);
    m_covered.create(first.size(), CV_8UC1);
}

Eigen::Matrix3d TrackedFitCovariance::covariance(const std::vector<cv::Point2d>& firstPoints,
    const std::vector<cv::Point2d>& secondPoints, const std::vector<float>& errors,
    const Eigen::Vector3d& pose, const Eigen::Vector2d& reference)
{
    const std::size_t n = std::min({firstPoints.size(), secondPoints.size(), errors.size()});
    if (n < 2 || m_xx.empty())
        return unconstrained();

    m_sortedErrors.assign(errors.begin(), errors.begin() + std::ptrdiff_t(n));
    const auto middle = m_sortedErrors.begin() + std::ptrdiff_t(n / 2);
    std::nth_element(m_sortedErrors.begin(), middle, m_sortedErrors.end());
    const double deviation = std::max(kNoiseFloor, kDeviationPerMeanAbsolute * double(*middle));
    const double noise = deviation * deviation;
    // A track on blank paper is still known to lie within its window.
    const double looseInformation = 1.0 / (double(m_side) * double(m_side));

    const double c = std::cos(pose.z());
    const double s = std::sin(pose.z());
    Eigen::Matrix2d rotation;
    rotation << c, -s, s, c;
    const Eigen::Vector2d translation(pose.x(), pose.y());

    Eigen::Matrix3d normal = Eigen::Matrix3d::Zero(); // sum J^T J
    Eigen::Matrix3d spread = Eigen::Matrix3d::Zero(); // sum J^T C J
    double misfit = 0.0; // sum r^T C^-1 r
    double windowArea = 0.0;
    m_covered.setTo(0);
    const cv::Rect image(0, 0, m_xx.cols, m_xx.rows);
    for (std::size_t i = 0; i < n; ++i) {
        const cv::Point2d& p = firstPoints[i];
        const int u = std::clamp(int(std::lround(p.x)), 0, m_xx.cols - 1);
        const int v = std::clamp(int(std::lround(p.y)), 0, m_xx.rows - 1);
        Eigen::Matrix2d information;
        information << m_xx.at<float>(v, u), m_xy.at<float>(v, u), m_xy.at<float>(v, u), m_yy.at<float>(v, u);
        information /= noise;
        information += looseInformation * Eigen::Matrix2d::Identity();
        const Eigen::Matrix2d trackCovariance
            = information.inverse() + kTrackAccuracy * kTrackAccuracy * Eigen::Matrix2d::Identity();
        information = trackCovariance.inverse();

        const Eigen::Vector2d q(secondPoints[i].x, secondPoints[i].y);
        const Eigen::Vector2d lever = rotation * (q - reference);
        Eigen::Matrix<double, 2, 3> jacobian;
        jacobian << 1.0, 0.0, -lever.y(), 0.0, 1.0, lever.x();
        normal += jacobian.transpose() * jacobian;
        spread += jacobian.transpose() * trackCovariance * jacobian;

        const Eigen::Vector2d residual = Eigen::Vector2d(p.x, p.y) - (rotation * q + translation);
        misfit += residual.dot(information * residual);

        const cv::Rect window = cv::Rect(u - m_side / 2, v - m_side / 2, m_side, m_side) & image;
        windowArea += double(window.area());
        m_covered(window).setTo(1);
    }

    const Eigen::FullPivLU<Eigen::Matrix3d> lu(normal);
    if (!lu.isInvertible())
        return unconstrained();
    const Eigen::Matrix3d inverse = lu.inverse();
    Eigen::Matrix3d result = inverse * spread * inverse;

    // Each pixel of the tracked area counted this many times on average.
    const int covered = cv::countNonZero(m_covered);
    const double recount = covered > 0 ? std::max(1.0, windowArea / double(covered)) : 1.0;
    const double degreesOfFreedom = 2.0 * double(n) - 3.0;
    const double excess = degreesOfFreedom > 0.0 ? std::max(1.0, misfit / degreesOfFreedom) : 1.0;
    result *= recount * excess;
    return 0.5 * (result + result.transpose());
}

} // namespace Core::Registration::Matching::AreaBased
