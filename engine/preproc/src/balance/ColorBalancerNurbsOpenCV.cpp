/*
 * Holds the slope and intercept tables as float images and corrects frames with them through
 * OpenCV. The constructor takes the tables from the cache or, failing that, has the base class fit
 * them and write them here, then stores them for the next run. apply() computes value * slope +
 * intercept for the source's region, using the table entries at the same position. It changes the
 * regions of the member images and writes into a shared work image, so calls on one object must
 * not overlap.
 */
#include "preproc/balance/ColorBalancerNurbsOpenCV.h"

#include "preproc/balance/BalanceTableCache.h"

#include "BalanceLog.h"

#include <foundation/logging/BaseLogger.h>

#include <opencv2/core.hpp>

namespace imgproc {

using Utilities::Types::Basic::SharedIplImage;

namespace {

SharedIplImage floatTable(int width, int height, int channels, const cv::Scalar& value)
{
    SharedIplImage table = SharedIplImage::create(width, height, IPL_DEPTH_32F, channels);
    table.mat().setTo(value);
    return table;
}

} // namespace

ColorBalancerNurbsOpenCV::ColorBalancerNurbsOpenCV(int width, int height, bool fourChannels,
    const ColorBalanceCalibration& calibration, const std::string& cachePrefix,
    std::shared_ptr<const spline::SurfaceFitter> fitter)
    : ColorBalancerNurbs(width, height, fourChannels ? 4 : 1)
{
    // Channel 3 gets 255 in both tables, so the fourth channel of a corrected
    // frame always saturates to 255.
    const cv::Scalar initial(0.0, 0.0, 0.0, 255.0);
    // The tables must exist before fitting, because fillTables() writes straight into their
    // memory.
    m_slopeTable = floatTable(width, height, m_channels, initial);
    m_interceptTable = floatTable(width, height, m_channels, initial);
    m_workImage = floatTable(width, height, m_channels, cv::Scalar::all(0.0));
    // Row length in floats, including any padding at the row's end; setCoefficient() uses it for
    // both tables, which have the same shape.
    m_rowFloats = m_slopeTable.bytesPerLine() / int(sizeof(float));

    const BalanceTableCache cache(cachePrefix);
    // These headers share the tables' pixels, so load() fills the members in place. It copies
    // nothing until both files have been read and checked, so a failed load leaves the initial
    // values for the fit.
    cv::Mat slopeTable = m_slopeTable.mat();
    cv::Mat interceptTable = m_interceptTable.mat();
    if (cache.load(slopeTable, interceptTable))
        return;

    if (!fitter)
        fitter = spline::createMultilevelSurfaceFitter();
    const unsigned levels = boundedLevelCount(calibration.levelCount);
    const Surfaces first = fitSurfaces(calibration.firstSamplingPoints, calibration, levels, *fitter);
    const Surfaces second = fitSurfaces(calibration.secondSamplingPoints, calibration, levels, *fitter);
    fillTables(first, second, calibration.firstTargets, calibration.secondTargets);
    // Stays unset when the tables came from the cache.
    m_fitted = true;

    // The tables in memory serve either way; a cache that cannot be written
    // only means fitting again next time.
    if (!cachePrefix.empty() && !cache.store(m_slopeTable.mat(), m_interceptTable.mat()))
        LoggerSingleton::instance().logWarning(
            kBalanceLogTag, "Cannot write the colour balance tables %s", cache.slopePath().c_str());
}

void ColorBalancerNurbsOpenCV::apply(const SharedIplImage& source, const SharedIplImage& destination)
{
    CV_Assert(source && destination);
    const cv::Rect region = source.roi();
    // The intersection equals the region only if the region lies wholly inside the tables.
    CV_Assert((region & cv::Rect(0, 0, m_width, m_height)) == region);
    m_slopeTable.setRoi(region);
    m_interceptTable.setRoi(region);
    m_workImage.setRoi(region);

    const cv::Mat in = source.roiMat();
    cv::Mat out = destination.roiMat();
    CV_Assert(in.channels() == m_channels && out.channels() == m_channels && out.size() == in.size());
    cv::Mat work = m_workImage.roiMat();
    const uchar* workPixels = work.data;
    const uchar* outPixels = out.data;

    // The arithmetic runs in float so that intermediate values may leave the pixel range; the last
    // conversion rounds and saturates for integer frames. With slope 1.5 and intercept -50, a byte
    // of 100 stays 100, 20 gives -20 and ends as 0, and 220 gives 280 and ends as 255.
    in.convertTo(work, CV_32F);
    cv::multiply(work, m_slopeTable.roiMat(), work);
    cv::add(work, m_interceptTable.roiMat(), work);
    work.convertTo(out, out.depth());
    // Every header above had its final shape, so OpenCV wrote in place.
    CV_Assert(work.data == workPixels && out.data == outPixels);
}

void ColorBalancerNurbsOpenCV::setCoefficient(int x, int y, int channel, float slope, float intercept)
{
    const std::size_t element = std::size_t(y) * std::size_t(m_rowFloats)
        + std::size_t(x) * std::size_t(m_channels) + std::size_t(channel);
    reinterpret_cast<float*>(m_slopeTable.data())[element] = slope;
    reinterpret_cast<float*>(m_interceptTable.data())[element] = intercept;
}

void ColorBalancerNurbsOpenCV::restrictToRectangle(int x0, int y0, int x1, int y1)
{
    const cv::Rect rectangle(x0, y0, x1 - x0, y1 - y0);
    if (rectangle.width < 1 || rectangle.height < 1
        || (rectangle & cv::Rect(0, 0, m_width, m_height)) != rectangle)
        CV_Error(cv::Error::StsOutOfRange, "Colour balance rectangle must lie inside the tables");
    for (SharedIplImage* table : {&m_slopeTable, &m_interceptTable}) {
        table->resetRoi();
        cv::Mat whole = table->mat();
        // The clone is needed because source and target overlap. The rectangle's content lands at
        // the table's top left corner, and its last column and row are repeated to the right and
        // below: in a table 100 wide, columns 10 to 89 move to 0 to 79, and 80 to 99 repeat the
        // last of them.
        const cv::Mat inside = whole(rectangle).clone();
        cv::copyMakeBorder(inside, whole, 0, m_height - rectangle.height, 0, m_width - rectangle.width,
            cv::BORDER_REPLICATE);
        // copyMakeBorder() would allocate new pixels for a target of another size, and the table
        // would then keep its old content.
        CV_Assert(whole.data == reinterpret_cast<uchar*>(table->data()));
    }
}

} // namespace imgproc
