#pragma once

#include "scannersim/SweepPath.h"

#include <opencv2/core.hpp>

namespace scannersim {

// Makes the camera's picture at a pose over the page. A plain affine warp
// serves now; a synthesizer with lens and lighting can take its place.
class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;
    // Fills `out` (8-bit BGR, of the size it has) with the camera's view
    // centred at the pose (PageTruth.h): its rows and columns are the view's,
    // not yet transposed into the frame the device delivers.
    virtual void render(const PagePose& pose, cv::Mat& out) = 0;
};

// Cuts the view out of the page picture with one affine warp: the camera
// looks straight down, one camera pixel covers `pagePixelsPerCameraPixel`
// page pixels, and the page outside its edges is a dark desk.
class AffineWarpRenderer : public FrameRenderer {
public:
    explicit AffineWarpRenderer(cv::Mat page, double pagePixelsPerCameraPixel = 1.0);
    void render(const PagePose& pose, cv::Mat& out) override;
    const cv::Mat& page() const { return m_page; }
    // The blur its bilinear resampling gives a page drawn at one page pixel
    // per camera pixel, as the sigma (page pixels) of a Gaussian that blurs
    // alike: the spread of the weights (1 - t, t) over every offset t.
    static constexpr double kBlurSigma = 0.408;

private:
    cv::Mat m_page;
    double m_scale;
};

// Writes a frame number into the top left corner as a row of 16 black or
// white blocks of 16 × 16 pixels (most significant bit first), which
// survives H.264 coding; readFrameStamp() reads it back from a decoded
// picture, or -1 when the blocks are not clearly black and white.
void stampFrameNumber(cv::Mat& picture, std::uint32_t number);
int readFrameStamp(const std::uint8_t* bgr, int width, int height);

} // namespace scannersim
