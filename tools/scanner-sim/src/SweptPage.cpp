/*
 * Draws a mask of the page, 255 where the frames from first up to but not including end have
 * looked and 0 elsewhere, by carrying each view's corners onto the page through its pose.
 */
#include "scannersim/ScannerSimulator.h"

#include <opencv2/imgproc.hpp>

#include <vector>

namespace scannersim {

cv::Mat ScannerSimulator::sweptPage(std::uint32_t first, std::uint32_t end) const
{
    const cv::Mat& page = pagePicture();
    if (page.empty())
        return {};
    cv::Mat swept(page.size(), CV_8U, cv::Scalar(0));
    const double scale = pagePixelsPerCameraPixel(pageDotsPerInch());
    for (std::uint32_t number = first; number < end; ++number) {
        const std::optional<SentFrame> frame = sentFrame(number);
        // A number without a frame adds nothing to the mask.
        if (!frame)
            continue;
        const cv::Size view = viewSizeOfFrame({frame->width, frame->height});
        const cv::Matx23d toPage = viewToPage(frame->view, view, scale);
        std::vector<cv::Point> corners;
        for (const cv::Point2d& corner : {cv::Point2d(0, 0), cv::Point2d(view.width, 0),
                 cv::Point2d(view.width, view.height), cv::Point2d(0, view.height)}) {
            const cv::Vec2d onPage = toPage * cv::Vec3d(corner.x, corner.y, 1.0);
            corners.emplace_back(cvRound(onPage[0]), cvRound(onPage[1]));
        }
        // Overlapping views simply set 255 again, and parts beyond the page are clipped.
        cv::fillConvexPoly(swept, corners, cv::Scalar(255));
    }
    return swept;
}

} // namespace scannersim
