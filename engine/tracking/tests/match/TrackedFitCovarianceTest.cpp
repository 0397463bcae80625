#include "SyntheticFrames.h"

#include <tracking/match/TrackedFitCovariance.h>

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using Core::Registration::Matching::AreaBased::movedTo;
using Core::Registration::Matching::AreaBased::TrackedFitCovariance;

constexpr int kWindow = 11;

struct Tracks {
    std::vector<cv::Point2d> first;
    std::vector<cv::Point2d> second;
    std::vector<float> errors;
};

// Tracks at the given first-image points of a second view placed by pose
// (first = R second + t), each off by up to scatter pixels.
Tracks tracksAt(const std::vector<cv::Point2d>& points, const Eigen::Vector3d& pose, double scatter = 0.0)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> off(-scatter, scatter);
    const Eigen::Rotation2Dd rotation(pose.z());
    Tracks tracks;
    for (const cv::Point2d& p : points) {
        const Eigen::Vector2d q = rotation.inverse() * (Eigen::Vector2d(p.x, p.y) - pose.head<2>());
        tracks.first.push_back(p);
        tracks.second.emplace_back(q.x() + off(random), q.y() + off(random));
        tracks.errors.push_back(2.0f);
    }
    return tracks;
}

std::vector<cv::Point2d> grid(double x0, double y0, double w, double h, int columns, int rows)
{
    std::vector<cv::Point2d> points;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i)
            points.emplace_back(x0 + w * (i + 0.5) / columns, y0 + h * (j + 0.5) / rows);
    return points;
}

Eigen::Vector2d centroidOf(const std::vector<cv::Point2d>& points)
{
    Eigen::Vector2d sum = Eigen::Vector2d::Zero();
    for (const auto& p : points)
        sum += Eigen::Vector2d(p.x, p.y);
    return sum / double(points.size());
}

cv::Mat horizontalEdge()
{
    cv::Mat image(synthetic::kHeight, synthetic::kWidth, CV_8UC1, cv::Scalar(40));
    image.rowRange(synthetic::kHeight / 2, synthetic::kHeight).setTo(220);
    cv::GaussianBlur(image, image, cv::Size(0, 0), 1.2);
    return image;
}

double deviation(const Eigen::Matrix3d& c, int i)
{
    return std::sqrt(c(i, i));
}

TEST(TrackedFitCovariance, TheTurnIsPinnedOnlyByTracksSpreadWide)
{
    const cv::Mat textured = synthetic::view(synthetic::page(), cv::Matx23d(1, 0, 0, 0, 1, 0));
    // Second-image coordinates of the same content are about first - (4, 3).
    const Eigen::Vector3d truth(4.0, 3.0, 0.01);
    // The tracks the wrong turn would give: exact for a pose turned 0.03 rad
    // too little about the cluster.
    const double wrongBy = 0.03;
    struct Case {
        const char* name;
        std::vector<cv::Point2d> points;
        double turnError;
        double smallest; // of the angle's standard deviation
        double largest;
    };
    const Case cases[] = {
        {"spread over the view", grid(10, 10, 180, 140, 10, 8), 0.0, 0.0, 0.003},
        // Five tracks inside a 12 pixel square: a 0.03 rad error moves their
        // ends by less than a fifth of a pixel, so it must lie within two
        // standard deviations.
        {"clustered, the turn wrong", grid(120, 70, 12, 12, 3, 2), wrongBy, wrongBy / 2.0, 1.0},
    };
    TrackedFitCovariance model;
    model.measure(textured, kWindow);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Eigen::Vector2d centre = centroidOf(c.points);
        Eigen::Vector3d measured = truth;
        measured.z() -= c.turnError;
        // The pose that turns about the cluster's centre the wrong way, the
        // tracks following it exactly.
        const Eigen::Vector2d pivot = centre - truth.head<2>();
        measured.head<2>()
            += Eigen::Rotation2Dd(truth.z()) * pivot - Eigen::Rotation2Dd(measured.z()) * pivot;
        const Tracks tracks = tracksAt(c.points, measured);
        const Eigen::Matrix3d covariance
            = model.covariance(tracks.first, tracks.second, tracks.errors, measured, pivot);
        EXPECT_GE(deviation(covariance, 2), c.smallest);
        EXPECT_LE(deviation(covariance, 2), c.largest);
        EXPECT_GT(covariance.determinant(), 0.0);
    }
}

TEST(TrackedFitCovariance, TracksFollowTheStructureTheirWindowsHold)
{
    const Eigen::Vector3d pose(2.0, 1.0, 0.0);
    const auto points = grid(20, 70, 160, 20, 12, 2); // along the edge of the stripe image
    const Tracks tracks = tracksAt(points, pose);
    const Eigen::Vector2d centre = centroidOf(points) - pose.head<2>();

    TrackedFitCovariance model;
    model.measure(horizontalEdge(), kWindow);
    const Eigen::Matrix3d edge = model.covariance(tracks.first, tracks.second, tracks.errors, pose, centre);
    // Across the edge the tracks hold; along it they slide.
    EXPECT_GT(edge(0, 0), 25.0 * edge(1, 1));

    model.measure(cv::Mat(synthetic::kHeight, synthetic::kWidth, CV_8UC1, cv::Scalar(200)), kWindow);
    const Eigen::Matrix3d blank = model.covariance(tracks.first, tracks.second, tracks.errors, pose, centre);
    // Blank paper: every track is only known to lie within its window.
    EXPECT_GT(deviation(blank, 0), 1.0);
    EXPECT_GT(deviation(blank, 1), 1.0);
}

TEST(TrackedFitCovariance, TracksThatDisagreeWidenTheFit)
{
    const cv::Mat textured = synthetic::view(synthetic::page(), cv::Matx23d(1, 0, 0, 0, 1, 0));
    const Eigen::Vector3d pose(4.0, 3.0, 0.0);
    const auto points = grid(10, 10, 180, 140, 10, 8);
    const Eigen::Vector2d centre(100, 80);
    TrackedFitCovariance model;
    model.measure(textured, kWindow);
    const Tracks exact = tracksAt(points, pose);
    const Tracks scattered = tracksAt(points, pose, 3.0);
    const Eigen::Matrix3d tight = model.covariance(exact.first, exact.second, exact.errors, pose, centre);
    const Eigen::Matrix3d wide
        = model.covariance(scattered.first, scattered.second, scattered.errors, pose, centre);
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(wide(i, i), 4.0 * tight(i, i)) << i;

    // Too few tracks for a fit: nothing is pinned.
    const Tracks one = tracksAt({cv::Point2d(50, 50)}, pose);
    EXPECT_GE(model.covariance(one.first, one.second, one.errors, pose, centre)(2, 2), 1.0);
}

TEST(TrackedFitCovariance, MovingTheReferencePointCarriesTheTurnOntoTheTranslation)
{
    const Eigen::Matrix3d turnOnly = Eigen::Vector3d(0.0, 0.0, 1e-4).asDiagonal();
    const Eigen::Matrix3d moved = movedTo(turnOnly, 0.0, Eigen::Vector2d(100, 0));
    // A point 100 pixels along x swings across y.
    EXPECT_NEAR(moved(0, 0), 0.0, 1e-12);
    EXPECT_NEAR(moved(1, 1), 1.0, 1e-9);
    EXPECT_NEAR(moved(1, 2), 1e-2, 1e-12);

    Eigen::Matrix3d general;
    general << 2.0, 0.3, 0.01, 0.3, 1.0, -0.02, 0.01, -0.02, 1e-3;
    const double phi = 0.4;
    const Eigen::Vector2d shift(30, -12);
    const Eigen::Matrix3d back = movedTo(movedTo(general, phi, shift), phi, -shift);
    EXPECT_TRUE(back.isApprox(general, 1e-12));
}

} // namespace
