/*
 * Renders what a camera sees of a page at a given pose, and marks pictures with a frame number
 * that can be read back after video coding. The stamp is a strip of 16 black or white blocks along
 * the top edge, and stampFrameNumber and readFrameStamp must agree on its layout.
 */
#include "scannersim/FrameRenderer.h"

#include "scannersim/PageTruth.h"

#include <opencv2/imgproc.hpp>

#include <cmath>

namespace scannersim {

namespace {
constexpr int kStampBits = 16;
constexpr int kStampBlock = 16;
} // namespace

AffineWarpRenderer::AffineWarpRenderer(cv::Mat page, double pagePixelsPerCameraPixel)
    : m_page(std::move(page))
    , m_scale(pagePixelsPerCameraPixel)
{
}

cv::Matx23d viewToPage(const PagePose& pose, cv::Size viewSize, double pagePixelsPerCameraPixel)
{
    // View pixel (u, v) lies at page position centre + k R(phi) (u - w / 2, v - h / 2).
    const double c = std::cos(pose.phi) * pagePixelsPerCameraPixel;
    const double s = std::sin(pose.phi) * pagePixelsPerCameraPixel;
    const double cx = viewSize.width / 2.0;
    const double cy = viewSize.height / 2.0;
    // At phi 0, scale 2, a 320 x 640 view and pose (500, 900), the offsets are 180 and 260: view
    // pixel (0, 0) shows page point (180, 260), and the view's centre shows the pose itself.
    return cv::Matx23d(c, -s, pose.x - c * cx + s * cy, s, c, pose.y - s * cx - c * cy);
}

void AffineWarpRenderer::render(const PagePose& pose, cv::Mat& out)
{
    // The size of out is an input: the caller allocates it before the call.
    const cv::Matx23d toPage = viewToPage(pose, out.size(), m_scale);
    // The matrix already leads from view to page, which WARP_INVERSE_MAP tells OpenCV; without the
    // flag it would be inverted first.
    cv::warpAffine(m_page, out, cv::Mat(toPage), out.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
        cv::BORDER_CONSTANT, cv::Scalar(40, 45, 50));
}

void stampFrameNumber(cv::Mat& picture, std::uint32_t number)
{
    // Highest bit first, and only the low 16 bits: 5 whitens blocks 13 and 15, and 65537 is
    // stamped like 1.
    for (int bit = 0; bit < kStampBits; ++bit) {
        const bool one = (number >> (kStampBits - 1 - bit)) & 1u;
        const cv::Rect block(bit * kStampBlock, 0, kStampBlock, kStampBlock);
        if (block.br().x <= picture.cols && block.br().y <= picture.rows)
            picture(block).setTo(one ? cv::Scalar(255, 255, 255) : cv::Scalar(0, 0, 0));
    }
}

int readFrameStamp(const std::uint8_t* bgr, int width, int height)
{
    if (width < kStampBits * kStampBlock || height < kStampBlock)
        return -1;
    int number = 0;
    for (int bit = 0; bit < kStampBits; ++bit) {
        // The centre of each block, away from the coding's ringing at edges.
        const int x = bit * kStampBlock + kStampBlock / 2;
        const int y = kStampBlock / 2;
        // Rows must be packed, width * 3 bytes each, with no padding.
        const std::uint8_t* pixel = bgr + (static_cast<std::size_t>(y) * width + x) * 3;
        const int level = (pixel[0] + pixel[1] + pixel[2]) / 3;
        // One block that is neither dark nor bright rejects the whole stamp rather than yielding a
        // wrong number.
        if (level > 60 && level < 195)
            return -1;
        number = (number << 1) | (level >= 195 ? 1 : 0);
    }
    return number;
}

} // namespace scannersim
