#pragma once

#include "../match/SyntheticFrames.h"

#include <foundation/pose/CovPose.h>
#include <imgproc/frames/FeatureImage.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

// A sweep of camera views over one textured page, as fast tracking would
// hand them to the quality track: each frame carries its motion since the
// previous frame, measured with a steady bias, so that dead reckoning drifts.
namespace qualitytrack_test {

using Utilities::Types::Basic::CovMatrix3;
using Utilities::Types::Basic::CovPose;
using Utilities::Types::Basic::pose2;

// Pose of b in a's coordinates.
inline pose2 relativePose(const pose2& a, const pose2& b)
{
    const double c = std::cos(a.phi);
    const double s = std::sin(a.phi);
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    return {c * dx + s * dy, -s * dx + c * dy, std::remainder(b.phi - a.phi, 2.0 * M_PI)};
}

// b given in a's coordinates, brought into a's parent frame.
inline pose2 compose(const pose2& a, const pose2& b)
{
    const double c = std::cos(a.phi);
    const double s = std::sin(a.phi);
    return {a.x + c * b.x - s * b.y, a.y + s * b.x + c * b.y, a.phi + b.phi};
}

struct ScanFrame {
    std::shared_ptr<Core::CoreTypes::FeatureImage> image;
    // The frame's true pose relative to the first frame.
    pose2 truth;
};

struct Sweep {
    // Measurement bias added to every motion.
    pose2 bias{0.006, 0.0, 0.002};
    double sigmaXY = 0.02;
    double sigmaPhi = 0.005;
    int poseLabel = 1;

    cv::Mat texture = synthetic::page();
    // Standard deviation of the gray-level noise each view gets, drawn anew
    // for each (as a camera's would be): 0 keeps the views exact.
    double pixelNoise = 0.0;

    // View i sits with its top-left corner at page pixel (100, 100) + shift.
    std::vector<ScanFrame> frames(const std::vector<cv::Matx23d>& shifts, int firstId = 1) const
    {
        std::vector<ScanFrame> out;
        pose2 previous;
        pose2 first;
        for (std::size_t i = 0; i < shifts.size(); ++i) {
            cv::Matx23d placement = shifts[i];
            placement(0, 2) += 100;
            placement(1, 2) += 100;
            const pose2 pose = synthetic::poseOf(placement);
            if (i == 0)
                first = pose;
            pose2 motion = i == 0 ? pose2{} : relativePose(previous, pose);
            if (i > 0) {
                motion.x += bias.x;
                motion.y += bias.y;
                motion.phi += bias.phi;
            }
            previous = pose;

            cv::Mat pixels = synthetic::view(texture, placement);
            if (pixelNoise > 0.0) {
                cv::Mat noise(pixels.size(), CV_32F);
                cv::RNG(static_cast<std::uint64_t>(i) + 1).fill(noise, cv::RNG::NORMAL, 0.0, pixelNoise);
                cv::Mat noisy;
                pixels.convertTo(noisy, CV_32F);
                noisy += noise;
                noisy.convertTo(pixels, pixels.type());
            }
            const auto gray = synthetic::grayImage(pixels);
            const auto features = synthetic::features(visiblePoints(placement), placement);
            auto image = std::make_shared<Core::CoreTypes::FeatureImage>(gray,
                CovPose(
                    motion, CovMatrix3::diagonal(sigmaXY * sigmaXY, sigmaXY * sigmaXY, sigmaPhi * sigmaPhi)),
                poseLabel, firstId + int(i), 1000 * i, 0, 0, features.list, gray);
            out.push_back({image, relativePose(first, pose)});
        }
        return out;
    }

    // A closed circle of `count` views of radius `radius` pixels, starting
    // at the origin.
    static std::vector<cv::Matx23d> circle(int count, double radius)
    {
        std::vector<cv::Matx23d> shifts;
        for (int i = 0; i < count; ++i) {
            const double t = 2.0 * M_PI * i / count;
            shifts.push_back(synthetic::turned(0.0, radius * std::cos(t) - radius, radius * std::sin(t)));
        }
        return shifts;
    }

private:
    // Page grid points that land well inside the view, clear of the border
    // the descriptors need.
    static std::vector<cv::Point2d> visiblePoints(const cv::Matx23d& pageFromView)
    {
        constexpr int kBorder = 24;
        const cv::Matx33d full(pageFromView(0, 0), pageFromView(0, 1), pageFromView(0, 2), pageFromView(1, 0),
            pageFromView(1, 1), pageFromView(1, 2), 0, 0, 1);
        const cv::Matx33d viewFromPage = full.inv();
        std::vector<cv::Point2d> points;
        for (int y = 0; y < 400; y += 9) {
            for (int x = 0; x < 400; x += 9) {
                const cv::Vec3d v = viewFromPage * cv::Vec3d(x, y, 1);
                if (v[0] >= kBorder && v[0] < synthetic::kWidth - kBorder && v[1] >= kBorder
                    && v[1] < synthetic::kHeight - kBorder)
                    points.emplace_back(x, y);
            }
        }
        return points;
    }
};

} // namespace qualitytrack_test
