#include "imgproc/processing/MaskHandler.h"

#include <foundation/logging/BaseLogger.h>

#include <opencv2/core.hpp>

#include <algorithm>

namespace imgproc {

namespace {
constexpr const char* kTag = "./imgproc/processing//maskhandler_opencv";
}

MaskHandler::MaskHandler(int width, int height)
    : m_width(width)
    , m_height(height)
    , m_mask(std::max(height, 0), std::max(width, 0), CV_8UC1, cv::Scalar(0))
{
}

void MaskHandler::applyToChannel(std::uint8_t* frame, int step, int channel) const
{
    if (channel < 0 || channel > 3) {
        LoggerSingleton::instance().logWarning(kTag, "Channel out of bounds");
        return;
    }
    if (m_mask.empty())
        return;
    cv::Mat target(m_height, m_width, CV_8UC4, frame, std::size_t(step));
    const int fromTo[] = {0, channel};
    cv::mixChannels(&m_mask, 1, &target, 1, fromTo, 1);
}

void MaskHandler::resetMask(const Margins& margins)
{
    m_mask.setTo(cv::Scalar(255));
    if (!m_mask.empty())
        drawRampBorder(m_mask.data, int(m_mask.step[0]), m_width, m_height, margins);
}

void MaskHandler::fillMask(int value)
{
    m_mask.setTo(cv::Scalar(value));
}

void MaskHandler::drawRampBorder(
    std::uint8_t* buffer, int step, int width, int height, const Margins& margins)
{
    if (width <= 0 || height <= 0)
        return;
    const int L = margins.left;
    const int T = margins.top;
    const int R = margins.right;
    const int B = margins.bottom;
    const int skip = std::max(0, width - R - L);
    // The corners are split between the two adjacent ramps along the lines
    // from the image corners with slopes T/L, T/R, B/L and B/R.
    const float leftPerTop = float(L) / float(T);
    const float rightPerTop = float(R) / float(T);
    const float leftPerBottom = float(L) / float(B);
    const float rightPerBottom = float(R) / float(B);
    const float leftFactor = 255.0f / float(L);
    const float topFactor = 255.0f / float(T);
    const float rightFactor = 255.0f / float(R);
    const float bottomFactor = 255.0f / float(B);

    for (int i = 0; i < height; ++i) {
        std::uint8_t* row = buffer + std::ptrdiff_t(i) * step;
        const int bi = height - i;
        for (int j = 0; j < width; ++j) {
            const int x = j;
            const int rj = width - j;
            if (i * leftPerTop >= x && bi * leftPerBottom > x && j < L)
                row[j] = std::uint8_t(int(leftFactor * x));
            else if (x > i * leftPerTop && rj >= i * rightPerTop && i < T)
                row[j] = std::uint8_t(int(topFactor * i));
            else if (i * rightPerTop > rj && bi * rightPerBottom >= rj && rj < R)
                row[j] = std::uint8_t(int(rightFactor * rj));
            else if (x >= bi * leftPerBottom && rj > bi * rightPerBottom && bi < B)
                row[j] = std::uint8_t(int(bottomFactor * bi));
            else
                j += skip; // over the interior
        }
    }
}

} // namespace imgproc
