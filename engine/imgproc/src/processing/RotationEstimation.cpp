#include "imgproc/processing/RotationEstimation.h"

#include <foundation/image/CvBridge.h>
#include <foundation/logging/BaseLogger.h>
#include <foundation/util/DefaultShuffle.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

namespace imgproc {

namespace {

constexpr const char* kTag = "./imgproc/processing//autoration";
constexpr long long kMaxAnalysedPixels = 1000000;
constexpr int kMinThinnedPoints = 20000;
constexpr long kMaxBinCount = 3600;

// The conversion to gray for an accepted pixel type and order; -1 for gray
// input, -2 for a colour image whose order does not fit its type, -3 for any
// other type.
int grayConversion(const core::ImageBase& image)
{
    switch (image.pixelType()) {
    case core::EPixelType_uchar1:
        return -1;
    case core::EPixelType_uchar3:
        if (image.colorFormat() == core::EColorFormat_RGB)
            return cv::COLOR_RGB2GRAY;
        if (image.colorFormat() == core::EColorFormat_BGR)
            return cv::COLOR_BGR2GRAY;
        return -2;
    case core::EPixelType_uchar4:
        if (image.colorFormat() == core::EColorFormat_RGBA)
            return cv::COLOR_RGBA2GRAY;
        if (image.colorFormat() == core::EColorFormat_BGRA)
            return cv::COLOR_BGRA2GRAY;
        return -2;
    default:
        return -3;
    }
}

cv::Size analysedSize(int columns, int rows)
{
    if (static_cast<long long>(rows) * columns <= kMaxAnalysedPixels)
        return cv::Size(columns, rows);
    const float aspect = float(columns) / float(rows);
    const int scaledRows = int(sqrtf(1e6f / aspect));
    return cv::Size(int(float(scaledRows) * aspect), scaledRows);
}

// The edges of the page's content: Canny inside the central 80 % rectangle
// (borders of the page and of the scan frame stay out), closed by one
// dilation and erosion.
cv::Mat centralEdges(const cv::Mat& gray)
{
    cv::Mat mask = cv::Mat::zeros(gray.size(), CV_8UC1);
    const int w = int(float(gray.cols) * 0.8f);
    const int h = int(float(gray.rows) * 0.8f);
    mask(cv::Rect((gray.cols - w) / 2, (gray.rows - h) / 2, w, h)).setTo(255);

    cv::Mat edges;
    cv::Canny(gray, edges, 120, 230, 3, false);
    cv::multiply(edges, mask, edges);
    const cv::Mat element = cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(3, 3));
    cv::dilate(edges, edges, element);
    cv::erode(edges, edges, element);
    // Never empty, so the steps below need no special case.
    edges.at<uchar>(0, 0) = 255;
    return edges;
}

// A random part of the edge points (all of them up to 20000, else the larger
// of 20000 and a sixth), which keeps the line search affordable on dense pages.
cv::Mat thinnedEdges(const cv::Mat& edges)
{
    std::vector<cv::Point> points;
    cv::findNonZero(edges, points);
    const int n = int(points.size());
    std::vector<int> order(std::size_t(n), 0);
    std::iota(order.begin(), order.end(), 0);
    Utilities::defaultShuffle(order.begin(), order.end());
    const int kept = std::min(n, std::max(n / 6, kMinThinnedPoints));
    cv::Mat thinned = cv::Mat::zeros(edges.size(), CV_8UC1);
    for (int k = 0; k < kept; ++k)
        thinned.at<uchar>(points[std::size_t(order[std::size_t(k)])]) = 255;
    return thinned;
}

struct Bin {
    int count = 0;
    // 64 bits: squared lengths of many long segments overflow 32.
    std::int64_t weight = 0;
};

} // namespace

bool estimateRotation(
    float& angleDegrees, const std::shared_ptr<core::ImageBase>& image, float binWidthDegrees)
{
    angleDegrees = 0.0f;
    auto& logger = LoggerSingleton::instance();
    if (!image || image->width() == 0 || image->height() == 0) {
        logger.logError(kTag, "No image for rotation calculation");
        return false;
    }
    const long binCount = binWidthDegrees > 0.0f ? long(floorf(180.0f / binWidthDegrees)) : 0;
    // Bins below 0.05 degrees would ask the line search for an accumulator
    // of billions of cells.
    if (binCount < 1 || binCount > kMaxBinCount) {
        logger.logError(kTag, "Bin width %g is not usable for rotation calculation", double(binWidthDegrees));
        return false;
    }
    const int conversion = grayConversion(*image);
    if (conversion == -2) {
        logger.logError(kTag, "Pixel order not yet supported for rotation calculation");
        return false;
    }
    if (conversion == -3) {
        logger.logError(kTag, "Image format not yet supported for rotation calculation");
        return false;
    }

    // Rows are read at the image's own pitch, which may be padded.
    const cv::Mat pixels = core::createMatFromImage(image);
    if (pixels.empty())
        return false;
    cv::Mat gray;
    if (conversion == -1)
        gray = pixels;
    else
        cv::cvtColor(pixels, gray, conversion);

    cv::Mat analysed;
    cv::resize(gray, analysed, analysedSize(gray.cols, gray.rows), 0.0, 0.0, cv::INTER_LINEAR);

    std::vector<cv::Vec4i> segments;
    cv::HoughLinesP(thinnedEdges(centralEdges(analysed)), segments, 1.0,
        2.0 * CV_PI * binWidthDegrees / 180.0, 10, 100.0, 15.0);

    std::vector<Bin> bins(static_cast<std::size_t>(binCount));
    for (const cv::Vec4i& segment : segments) {
        const int dx = segment[2] - segment[0];
        const int dy = segment[3] - segment[1];
        const float length = sqrtf(float(dx * dx + dy * dy));
        double a = double(atan2f(float(dy), float(dx)));
        if (a >= CV_PI / 2.0)
            a -= CV_PI;
        else if (a <= -CV_PI / 2.0)
            a += CV_PI;
        const float angle = float(a * 57.29577951308232);

        long bin = long(floorf((angle + 90.0f) / binWidthDegrees));
        bin = std::min(std::max(bin, 0L), binCount - 1); // +90 lands in the last bin
        Bin& b = bins[std::size_t(bin)];
        ++b.count;
        b.weight += std::int64_t(length * length);
    }
    // The fullest bin; of equally full ones the first.
    long best = 0;
    int bestCount = 0;
    for (long i = 0; i < binCount; ++i)
        if (bins[std::size_t(i)].count > bestCount) {
            bestCount = bins[std::size_t(i)].count;
            best = i;
        }

    const long lo = std::max(best - 1, 0L);
    const long hi = best + 1 < binCount ? best + 1 : binCount - 1;
    int countSum = 0;
    std::int64_t weightSum = 0;
    std::int64_t angleSum = 0;
    for (long i = lo; i <= hi; ++i) {
        const Bin& b = bins[std::size_t(i)];
        countSum += b.count;
        weightSum += b.weight;
        angleSum = std::int64_t(
            double(angleSum) + ((double(i) + 0.5) * binWidthDegrees - 90.0) * double(b.weight));
    }
    if (countSum < 4 || weightSum == 0)
        return false;
    angleDegrees = float(angleSum) / float(weightSum);
    return true;
}

} // namespace imgproc
