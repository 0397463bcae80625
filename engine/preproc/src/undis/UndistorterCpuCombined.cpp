#include "preproc/undis/UndistorterCpuCombined.h"

#include "BandWorker.h"

#include "preproc/undis/BilinearRows.h"
#include "preproc/undis/ColourCorrectionRow.h"
#include "preproc/undis/GrayRow.h"

#include "foundation/exceptions/EngineExceptions.h"

#include <imgproc/processing/Conversions.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace imgproc {

namespace {

using Utilities::Exceptions::BadUserDataException;

// The colour-correction images as the GPU undistorter's textures hold them:
// alpha dropped, every channel mapped together onto eight bits. `scale` and
// `offset` bring a texel back into the image's own units.
cv::Mat texelsLikeTextures(const cv::Mat& image, float& scale, float& offset)
{
    cv::Mat colours = image;
    if (image.channels() == 4)
        cv::cvtColor(image, colours, cv::COLOR_BGRA2BGR);
    double minimum = 0.0;
    double maximum = 0.0;
    cv::minMaxIdx(colours.reshape(1), &minimum, &maximum);
    const double range = maximum - minimum;
    const double s = range > 0.0 && std::isfinite(range) ? 255.0 / range : 1.0;
    const float toBytes = float(s);
    const float displacement = float(-s * minimum);
    cv::Mat scaled;
    colours.convertTo(scaled, CV_32F, toBytes, displacement);
    cv::Mat bytes;
    scaled.convertTo(bytes, CV_8U);
    scale = 1.0f / toBytes;
    offset = -displacement / toBytes;
    return bytes;
}

} // namespace

UndistorterCpuCombined::UndistorterCpuCombined(int width, int height, const ImageRegion& validRect,
    const Homography& tiltH, const DistortionCoefficients& distCoefficients, double focalLength,
    double principalPointX, double principalPointY, int rotationCode)
    : UndistorterJson(
        width, height, validRect, tiltH, distCoefficients, focalLength, principalPointX, principalPointY)
    , m_rotationCode(rotationCode)
{
    checkCalibration(distCoefficients, focalLength, principalPointX, principalPointY, tiltH);
    // Bilinear sampling needs two pixels each way.
    if (width < 2 || height < 2)
        throw BadUserDataException("Undistorter frame size " + std::to_string(width) + " x "
            + std::to_string(height) + " is too small for the combined CPU undistorter");
    if (rotationCode != ERotationCode_QuarterClockwise && rotationCode != ERotationCode_Transpose
        && rotationCode != ERotationCode_QuarterCounterClockwise && rotationCode != ERotationCode_Transverse)
        throw BadUserDataException("The combined CPU undistorter needs a transposing rotation code, not "
            + std::to_string(rotationCode));
    buildMaps();
}

UndistorterCpuCombined::~UndistorterCpuCombined() = default;

void UndistorterCpuCombined::buildMaps()
{
    const ImageRegion& rect = validRect();
    m_outputColumns = rect.width();
    m_outputRows = rect.height();
    cv::Mat mapX(m_outputRows, m_outputColumns, CV_32FC1);
    cv::Mat mapY(m_outputRows, m_outputColumns, CV_32FC1);
    m_sourceColumn.create(m_outputRows, m_outputColumns, CV_32FC1);
    m_sourceRow.create(m_outputRows, m_outputColumns, CV_32FC1);

    // The undistorter's frame is width() columns by height() rows; the
    // device region it comes from is height() columns by width() rows.
    const int turnedColumns = width();
    const int turnedRows = height();
    const int deviceColumns = height();
    const int deviceRows = width();

    for (int y = 0; y < m_outputRows; ++y) {
        for (int x = 0; x < m_outputColumns; ++x) {
            // The pixel centre, in the calibration frame (x and y exchanged);
            // the sensor point's column is the calibration frame's v.
            double row = 0.0;
            double column = 0.0;
            if (!sourceOf(y + rect.y0 + 0.5, x + rect.x0 + 0.5, row, column)) {
                column = 0.0;
                row = 0.0;
            }
            m_sourceColumn.at<float>(y, x) = float(column);
            m_sourceRow.at<float>(y, x) = float(row);

            // Texel centres sit at half pixels; the edge texels repeat outside.
            const double c = std::clamp(column - 0.5, 0.0, double(turnedColumns - 1));
            const double r = std::clamp(row - 0.5, 0.0, double(turnedRows - 1));
            // The turned frame's point in the device region (the inverse of
            // the pipeline's rotation, a symmetry of the pixel grid, so the
            // bilinear sample is the same in either frame).
            double deviceX = r;
            double deviceY = c;
            switch (m_rotationCode) {
            case ERotationCode_QuarterClockwise:
                deviceY = (deviceRows - 1) - c;
                break;
            case ERotationCode_QuarterCounterClockwise:
                deviceX = (deviceColumns - 1) - r;
                break;
            case ERotationCode_Transverse:
                deviceX = (deviceColumns - 1) - r;
                deviceY = (deviceRows - 1) - c;
                break;
            default:
                break;
            }
            mapX.at<float>(y, x) = float(deviceX);
            mapY.at<float>(y, x) = float(deviceY);
        }
    }
    cv::convertMaps(mapX, mapY, m_map1, m_map2, CV_16SC2);
}

void UndistorterCpuCombined::setColorCorrectionMaps(const cv::Mat& slope, const cv::Mat& intercept)
{
    m_slopes.clear();
    m_intercepts.clear();
    if (slope.empty() || intercept.empty())
        return;
    float slopeScale = 1.0f, slopeOffset = 0.0f, interceptScale = 1.0f, interceptOffset = 0.0f;
    const cv::Mat slopes = texelsLikeTextures(slope, slopeScale, slopeOffset);
    const cv::Mat intercepts = texelsLikeTextures(intercept, interceptScale, interceptOffset);
    const std::size_t count = std::size_t(m_outputColumns) * std::size_t(m_outputRows);
    std::vector<std::uint16_t> slopeTable(count * 4, 0);
    // Alpha: no slope, the intercept of an opaque byte.
    std::vector<std::int16_t> interceptTable(count * 4, 2 * 255 + 1);
    std::size_t index = 0;
    for (int y = 0; y < m_outputRows; ++y)
        for (int x = 0; x < m_outputColumns; ++x, ++index) {
            const double column = m_sourceColumn.at<float>(y, x);
            const double row = m_sourceRow.at<float>(y, x);
            // The nearest texel at the distorted position, clamped to the edge.
            const auto texel = [&](const cv::Mat& image, int channel) {
                const int c = std::clamp(int(std::floor(column * image.cols / width())), 0, image.cols - 1);
                const int r = std::clamp(int(std::floor(row * image.rows / height())), 0, image.rows - 1);
                const int channels = image.channels();
                return double(image.ptr<std::uint8_t>(r)[c * channels + std::min(channel, channels - 1)]);
            };
            for (int channel = 0; channel < 3; ++channel) {
                const double slopeValue = texel(slopes, channel) * slopeScale + slopeOffset;
                const double interceptValue = texel(intercepts, channel) * interceptScale + interceptOffset;
                // Slope in Q9 (up to 60, so that 255 * slope * 2 stays a
                // 16-bit number), intercept in Q1 with the rounding half.
                if (!(slopeValue >= 0.0 && slopeValue <= 60.0 && std::abs(interceptValue) <= 8000.0))
                    throw BadUserDataException(
                        "Colour-correction images out of the range the CPU undistorter holds");
                slopeTable[index * 4 + channel] = std::uint16_t(std::lround(slopeValue * 512.0));
                interceptTable[index * 4 + channel] = std::int16_t(std::lround(interceptValue * 2.0 + 1.0));
            }
        }
    m_slopes = std::move(slopeTable);
    m_intercepts = std::move(interceptTable);
}

// value = in * slope + intercept per byte, with one bit of fraction: the
// product's high half (in * 256 times the slope in Q9, over 65536) is in *
// slope * 2, the intercept in Q1 carries the rounding (correctColourRow).
void UndistorterCpuCombined::correctRows(cv::Mat& rows, int firstRow) const
{
    const int channels = rows.channels();
    for (int y = 0; y < rows.rows; ++y) {
        std::uint8_t* __restrict pixels = rows.ptr<std::uint8_t>(y);
        const std::size_t first = std::size_t(firstRow + y) * std::size_t(m_outputColumns) * 4;
        const std::uint16_t* __restrict slopes = m_slopes.data() + first;
        const std::int16_t* __restrict intercepts = m_intercepts.data() + first;
        if (channels == 4) {
            correctColourRow(pixels, slopes, intercepts, std::size_t(m_outputColumns) * 4);
            continue;
        }
        // One channel: the first channel's tables of each pixel.
        for (int i = 0; i < m_outputColumns; ++i) {
            const std::uint16_t product
                = std::uint16_t((std::uint32_t(std::uint16_t(pixels[i] << 8)) * slopes[i * 4]) >> 16);
            // 16-bit lanes, wrapping as the vector code's do.
            // NOLINTNEXTLINE(bugprone-narrowing-conversions)
            std::int16_t value = std::int16_t((std::int16_t(product) + intercepts[i * 4]) >> 1);
            value = std::clamp<std::int16_t>(value, 0, 255);
            pixels[i] = std::uint8_t(value);
        }
    }
}

void UndistorterCpuCombined::undistortMat(const cv::Mat& in, cv::Mat& out)
{
    undistortBands(in, out, nullptr);
}

bool UndistorterCpuCombined::undistortMatWithGray(const cv::Mat& in, cv::Mat& out, cv::Mat& gray)
{
    if (in.type() != CV_8UC4 || gray.type() != CV_8UC1 || gray.rows != m_outputRows
        || gray.cols != m_outputColumns) {
        undistortMat(in, out);
        return false;
    }
    undistortBands(in, out, &gray);
    return true;
}

void UndistorterCpuCombined::undistortBands(const cv::Mat& in, cv::Mat& out, cv::Mat* gray)
{
    if (in.depth() != CV_8U || (in.channels() != 1 && in.channels() != 4))
        CV_Error(cv::Error::StsUnsupportedFormat,
            "UndistorterCpuCombined: 8-bit images of one or four channels only");
    if (in.cols != height() || in.rows != width())
        CV_Error(cv::Error::StsUnmatchedSizes,
            "UndistorterCpuCombined: the input is not the device's input region");
    out.create(m_outputRows, m_outputColumns, in.type());
    if (in.channels() == 4 && BilinearRows::available() && m_bilinearStep != in.step[0]) {
        m_bilinear.reset();
        m_bilinearStep = in.step[0];
        try {
            m_bilinear = std::make_unique<BilinearRows>(m_map1, m_map2, in.cols, in.rows, in.step[0]);
        } catch (const std::invalid_argument&) {
            // A source too large for the sampler's offsets: cv::remap takes it.
        }
    }
    // The lower bands on the helper threads, the top one here: the frame
    // takes a third of the time, at the price of two hand-overs a helper.
    // The undistortion is most of the preprocessing thread's frame, and
    // the road runs at that thread's pace.
    constexpr int kBands = 3;
    while (m_helpers.size() < std::size_t(kBands - 1))
        m_helpers.push_back(std::make_unique<Helper>(
            [this](const HelperBand& band) {
                undistortRows(*band.in, *band.out, band.gray, band.first, band.last);
            },
            // Preprocessing's own threads, whichever thread made them.
            "qp-preprocess"));
    const auto bandStart = [this](int band) { return m_outputRows * band / kBands; };
    for (int band = 1; band < kBands; ++band)
        m_helpers[std::size_t(band - 1)]->run(
            HelperBand{&in, &out, gray, bandStart(band), bandStart(band + 1)});
    // Every helper is waited for, whatever a band threw, before the frame's
    // images are left to the caller; the first failure is then thrown.
    const auto waitForHelpers = [this] {
        std::exception_ptr failure;
        for (const auto& helper : m_helpers) {
            try {
                helper->wait();
            } catch (...) {
                if (!failure)
                    failure = std::current_exception();
            }
        }
        return failure;
    };
    try {
        undistortRows(in, out, gray, 0, bandStart(1));
    } catch (...) {
        waitForHelpers();
        throw;
    }
    if (const std::exception_ptr failure = waitForHelpers())
        std::rethrow_exception(failure);
}

void UndistorterCpuCombined::undistortRows(
    const cv::Mat& in, cv::Mat& out, cv::Mat* gray, int first, int last) const
{
    if (first >= last)
        return;
    if (in.channels() == 4 && m_bilinear && m_bilinear->step() == in.step[0]) {
        // Row by row: each row is sampled, colour-corrected and made gray
        // while it is in the cache.
        for (int y = first; y < last; ++y) {
            cv::Mat row = out.row(y);
            m_bilinear->sample(in.data, y, row.data);
            if (!m_slopes.empty())
                correctRows(row, y);
            if (gray)
                grayRowFromBgra(row.data, gray->ptr<std::uint8_t>(y), std::size_t(m_outputColumns));
        }
        return;
    }
    const cv::Range rows(first, last);
    cv::Mat band = out.rowRange(rows);
    // The maps never leave the region; the border mode only guards.
    cv::remap(in, band, m_map1.rowRange(rows), m_map2.rowRange(rows), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
    if (!gray) {
        if (!m_slopes.empty())
            correctRows(band, first);
        return;
    }
    // Row by row, each row's gray made right after its colour is corrected,
    // while the row is still in the cache. Pixel by pixel, so a band's gray
    // rows are those of the whole frame.
    for (int y = first; y < last; ++y) {
        cv::Mat row = out.row(y);
        if (!m_slopes.empty())
            correctRows(row, y);
        grayRowFromBgra(row.ptr<std::uint8_t>(), gray->ptr<std::uint8_t>(y), std::size_t(m_outputColumns));
    }
}

std::shared_ptr<RollingShutterExtensionAbstract> UndistorterCpuCombined::rollingShutterExtension()
{
    return {};
}

void UndistorterCpuCombined::releaseGl()
{
}

} // namespace imgproc
