#pragma once

#include "preproc/balance/ColorBalancerNurbs.h"

#include <foundation/frame/SharedIplImage.h>

#include <string>

namespace imgproc {

// The shading correction on the CPU with whole-image OpenCV operations on
// float tables the size of the sensor's region of interest. The tables are
// read from the cache when it holds a valid pair and fitted (then written
// back) otherwise.
class ColorBalancerNurbsOpenCV : public ColorBalancerNurbs {
public:
    // width x height tables with 4 channels (three fitted, the fourth
    // saturating to 255) when fourChannels, else 1. cachePrefix names the
    // table files (BalanceTableCache; empty for none). std::runtime_error when
    // the tables must be fitted and the calibration cannot give them,
    // std::invalid_argument for a size below 1 x 1.
    ColorBalancerNurbsOpenCV(int width, int height, bool fourChannels,
        const ColorBalanceCalibration& calibration, const std::string& cachePrefix,
        std::shared_ptr<const spline::SurfaceFitter> fitter = spline::createMultilevelSurfaceFitter());

    // The source's region of interest (the whole image without one) is
    // corrected with the tables at the same pixel coordinates, into the
    // destination's region of the same size; no memory is allocated.
    void apply(const Utilities::Types::Basic::SharedIplImage& source,
        const Utilities::Types::Basic::SharedIplImage& destination) override;
    cv::Mat slope() const override { return m_slopeTable.roiMat(); }
    cv::Mat intercept() const override { return m_interceptTable.roiMat(); }

    void setCoefficient(int x, int y, int channel, float slope, float intercept) override;
    void restrictToRectangle(int x0, int y0, int x1, int y1) override;

    // Whether construction fitted the tables (false: they came from the cache).
    bool fitted() const { return m_fitted; }

private:
    Utilities::Types::Basic::SharedIplImage m_slopeTable;
    Utilities::Types::Basic::SharedIplImage m_interceptTable;
    Utilities::Types::Basic::SharedIplImage m_workImage;
    std::int32_t m_rowFloats;
    bool m_fitted = false;
};

} // namespace imgproc
