#pragma once

#include "preproc/undis/UndistorterJson.h"

#include <opencv2/core/mat.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace imgproc {

template <class Band, class Work> class BandWorker;
class BilinearRows;

// The CPU undistorter of the scanner models, for machines whose OpenGL
// renders in software, where the GPU undistorter's render and read-back cost
// more than the whole rest of a frame. It samples exactly where the GPU
// undistorter samples (pixel centres, the lens model, clamping at the input's
// edge, nearest colour-correction texels quantised to eight bits), but reads
// the device image's input region as it comes, unturned: the quarter turn or
// flip of the pipeline, the geometric correction and the per-pixel colour
// correction are folded into fixed-point maps and colour tables built at
// construction, so a frame costs one remap straight from the device region
// and, with colour correction, one multiply-add per output byte.
//
// undistortMat takes the device image's input region (height() columns by
// width() rows, 8 bits, one or four channels) and writes the valid rectangle
// of the undistorter's frame into out (reallocated only when its size or type
// differ). No rolling-shutter correction: rollingShutterExtension() is empty.
// Immutable after construction but for setColorCorrectionMaps; a frame runs
// in three bands of rows, the top one on the calling thread, the others on
// two helper threads of its own that sleep between frames (OpenCV's pool as
// the caller has set it).
class UndistorterCpuCombined : public UndistorterJson {
public:
    // The arguments of UndistorterCvBase's parameter constructor, and the
    // pipeline's rotation code (0, 1, 3 or 4: the transposing codes), which
    // this undistorter applies itself. Refuses what UndistorterCvBase
    // refuses, and other rotation codes, with BadUserDataException.
    UndistorterCpuCombined(int width, int height, const ImageRegion& validRect, const Homography& tiltH,
        const DistortionCoefficients& distCoefficients, double focalLength, double principalPointX,
        double principalPointY, int rotationCode);
    ~UndistorterCpuCombined() override;

    // Slope and intercept images in the undistorter's frame (the turned
    // input), as the combined GPU kind takes them: out = in * slope +
    // intercept per colour channel, alpha opaque. Empty images switch the
    // correction off. Takes effect from the next frame on. Images whose range
    // the fixed-point correction cannot hold (slopes beyond about a hundred)
    // raise BadUserDataException and leave the correction off.
    void setColorCorrectionMaps(const cv::Mat& slope, const cv::Mat& intercept);

    bool turnsInput() const override { return true; }
    void undistortMat(const cv::Mat& in, cv::Mat& out) override;
    // With four channels and a gray image of out's size, each band's gray
    // rows are made right after its colour rows, on the band's own thread.
    bool undistortMatWithGray(const cv::Mat& in, cv::Mat& out, cv::Mat& gray) override;
    std::shared_ptr<RollingShutterExtensionAbstract> rollingShutterExtension() override;
    void releaseGl() override;

private:
    struct HelperBand {
        const cv::Mat* in = nullptr;
        cv::Mat* out = nullptr;
        cv::Mat* gray = nullptr;
        int first = 0;
        int last = 0;
    };
    using Helper = BandWorker<HelperBand, std::function<void(const HelperBand&)>>;

    void buildMaps();
    void correctRows(cv::Mat& rows, int firstRow) const;
    // Both halves of a frame, gray made or not (null).
    void undistortBands(const cv::Mat& in, cv::Mat& out, cv::Mat* gray);
    // Remaps and colour-corrects the output rows first to last (exclusive),
    // and converts them into gray's rows unless gray is null.
    void undistortRows(const cv::Mat& in, cv::Mat& out, cv::Mat* gray, int first, int last) const;

    int m_rotationCode;
    int m_outputColumns = 0;
    int m_outputRows = 0;
    // Per output pixel, the fixed-point source position in the device region
    // (cv::convertMaps' pair of integer positions and interpolation-table
    // index).
    cv::Mat m_map1;
    cv::Mat m_map2;
    // The same maps as the row sampler of four-channel frames takes them
    // (where it runs), made by the first frame for its row step and again
    // when a frame comes with another.
    std::unique_ptr<BilinearRows> m_bilinear;
    std::size_t m_bilinearStep = 0;
    // The geometric source point of each output pixel in the undistorter's
    // frame, kept for the colour-correction lookup.
    cv::Mat m_sourceColumn;
    cv::Mat m_sourceRow;
    // Per output byte (four a pixel) the slope (Q9) and intercept (Q1, with
    // the rounding) the GPU undistorter's eight-bit textures give there.
    std::vector<std::uint16_t> m_slopes;
    std::vector<std::int16_t> m_intercepts;
    // Made by the first frame: the bands below the calling thread's, one
    // each.
    std::vector<std::unique_ptr<Helper>> m_helpers;
};

} // namespace imgproc
