// Registers consecutive views of a textured page along a sweep (frame size
// of the scanner's gray images, a few pixels and a fraction of a degree
// apart) with the Lucas-Kanade area matcher, first with the loop-closing
// settings (centre output, five window sizes), then through the
// scan-loop path on BGRA frames. Prints milliseconds per match, the share of
// matches that succeeded, the worst pose error and heap allocations per
// match once warm.

#include "AllocationCounter.h"

#include <tracking/match/LucasKanadeMatcherMobile.h>

#include <opencv2/core.hpp>
#include <opencv2/core/core_c.h>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace Core::Registration::Matching::AreaBased;
using Utilities::Types::Basic::affine2;
using Utilities::Types::Basic::pose2;

// A view of 320 x 240 pixels cut from a 900 x 1200 page.
constexpr int kWidth = 320;
constexpr int kHeight = 240;
// Scan units per pixel: poses are multiplied by it on their way to the matcher, and report()
// divides by it to get pixels again.
constexpr double kPixel = 0.05;
constexpr int kFrames = 200;

cv::Mat page()
{
    // Rows come first here, so the page is 1200 high and 900 wide. The fixed seed below gives the
    // same texture on every run, which keeps figures comparable.
    cv::Mat noise(1200, 900, CV_8UC1);
    cv::RNG random(5);
    random.fill(noise, cv::RNG::UNIFORM, 0, 256);
    cv::Mat smooth;
    cv::GaussianBlur(noise, smooth, cv::Size(0, 0), 1.8);
    // Blurring pulls the noise towards its mean; stretching it to 10..245 restores contrast.
    cv::normalize(smooth, smooth, 10, 245, cv::NORM_MINMAX);
    return smooth;
}

// Page pixel of view pixel (u, v): turned by angle about the view centre, then shifted.
cv::Matx23d placement(double angle, double x, double y)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double cx = kWidth / 2.0;
    const double cy = kHeight / 2.0;
    // The translation is chosen so that the view centre (160, 120) lands on (160 + x, 120 + y)
    // whatever the angle.
    return cv::Matx23d(c, -s, cx - c * cx + s * cy + x, s, c, cy - s * cx - c * cy + y);
}

cv::Mat view(const cv::Mat& texture, const cv::Matx23d& pageFromView)
{
    cv::Mat out;
    // The matrix already maps output pixels to page pixels, so WARP_INVERSE_MAP keeps OpenCV from
    // inverting it. The sweep runs past the page's right edge from roughly frame 120 on;
    // reflection fills that part with texture that stays consistent from one view to the next.
    cv::warpAffine(texture, out, cv::Mat(pageFromView), cv::Size(kWidth, kHeight),
        cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_REFLECT);
    return out;
}

// The pose of view b in view a's frame, scan units.
pose2 relative(const cv::Matx23d& a, const cv::Matx23d& b)
{
    const cv::Matx33d fa(a(0, 0), a(0, 1), a(0, 2), a(1, 0), a(1, 1), a(1, 2), 0, 0, 1);
    const cv::Matx33d fb(b(0, 0), b(0, 1), b(0, 2), b(1, 0), b(1, 1), b(1, 2), 0, 0, 1);
    // Goes from b's pixels to the page and back into a's pixels. The translation is therefore
    // where b's pixel (0, 0) lies, not its centre: between views 0 and 1 the centre moves (3, 1.6)
    // pixels, but the turn of 0.006 rad makes it (3.72, 0.64), or (0.186, 0.032) scan units.
    const cv::Matx33d r = fa.inv() * fb;
    return pose2{kPixel * r(0, 2), kPixel * r(1, 2), std::atan2(r(1, 0), r(0, 0))};
}

struct Sweep {
    std::vector<cv::Mat> views;
    std::vector<cv::Matx23d> placements;
};

Sweep sweep()
{
    const cv::Mat texture = page();
    Sweep s;
    for (int i = 0; i < kFrames; ++i) {
        const double t = i / double(kFrames);
        // Neighbours differ by 3 pixels in x, at most 1.6 in y and at most 0.006 rad.
        s.placements.push_back(
            placement(0.2 * std::sin(6.0 * t), 200 + 3.0 * i, 300 + 80.0 * std::sin(4.0 * t)));
        s.views.push_back(view(texture, s.placements.back()));
    }
    return s;
}

std::shared_ptr<Core::CoreTypes::FeatureImage> frame(const cv::Mat& gray, const pose2& pose)
{
    IplImage* colour = cvCreateImage(cvSize(gray.cols, gray.rows), IPL_DEPTH_8U, 4);
    // This header shares the IplImage's pixels. Size and type match what cvtColor produces, so it
    // writes in place; a mismatch would make it allocate a new buffer and leave the image
    // unfilled.
    cv::Mat target = cv::cvarrToMat(colour);
    cv::cvtColor(gray, target, cv::COLOR_GRAY2BGRA);
    Utilities::Types::Basic::ImageWithTransform image(colour, affine2{kPixel, 0, 0, kPixel, 0, 0}, 0);
    Utilities::Types::Basic::CovPose covPose;
    covPose.pose = pose;
    return std::make_shared<Core::CoreTypes::FeatureImage>(image, covPose, 0, 1, 0, 0, 0,
        std::make_shared<std::vector<Core::CoreTypes::PointFeature>>(),
        Utilities::Types::Basic::ImageWithTransform());
}

void report(const char* name, double seconds, int matched, double worst, std::uint64_t allocations)
{
    // 200 views make 199 pairs. Time and allocations are spread over all of them, failed ones
    // included, while the worst error covers matched pairs only.
    const int calls = kFrames - 1;
    std::printf("%s\n  %.2f ms per match, %d of %d matched, worst position error %.3f px\n"
                "  heap allocations per match: %.1f\n",
        name, 1e3 * seconds / calls, matched, calls, worst / kPixel, double(allocations) / calls);
}

} // namespace

int main()
{
    const Sweep s = sweep();
    const affine2 transform{kPixel, 0, 0, kPixel, 0, 0};

    {
        LucasKanadeMatcherMobile matcher(kPixel);
        // An uncounted match first, so that what the matcher sets up on first use stays out of the
        // figures.
        matcher.matchImages(
            s.views[0], s.views[1], relative(s.placements[0], s.placements[1]), transform, nullptr);
        int matched = 0;
        double worst = 0.0;
        allocations::start();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 1; i < kFrames; ++i) {
            const pose2 truth = relative(s.placements[i - 1], s.placements[i]);
            // The true pose goes in with each pair, so this run does not show how the matcher
            // copes with a poorer one.
            const auto result = matcher.matchImages(s.views[i - 1], s.views[i], truth, transform, nullptr);
            if (!result.ok)
                continue;
            ++matched;
            // Position only; an error in the angle is not reported.
            worst = std::max(worst, std::hypot(result.pose.pose.x - truth.x, result.pose.pose.y - truth.y));
        }
        const double seconds
            = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        report("loop closing on gray images", seconds, matched, worst, allocations::stop());
    }
    {
        std::vector<std::shared_ptr<Core::CoreTypes::FeatureImage>> frames;
        frames.reserve(kFrames);
        // Built before counting starts, so the image copies are not charged to the matcher. Each
        // frame carries its pose relative to the one before; the first has none and gets a default
        // pose.
        for (int i = 0; i < kFrames; ++i)
            frames.push_back(frame(s.views[i], i ? relative(s.placements[i - 1], s.placements[i]) : pose2{}));
        LucasKanadeMatcherMobile matcher(kPixel);
        int matched = 0;
        double worst = 0.0;
        allocations::start();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 1; i < kFrames; ++i) {
            if (!matcher.match(frames[i - 1], frames[i]))
                continue;
            ++matched;
            const pose2 truth = relative(s.placements[i - 1], s.placements[i]);
            // The result is read back from the newer frame, whose pose held the truth before the
            // call.
            const pose2& found = frames[i]->pose().pose;
            worst = std::max(worst, std::hypot(found.x - truth.x, found.y - truth.y));
        }
        const double seconds
            = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        report("scan-loop fallback on BGRA frames", seconds, matched, worst, allocations::stop());
    }
    // Failed matches do not change the exit status; they show only in the printed counts.
    return 0;
}
