#include "imgproc/processing/Resizer.h"

#include <foundation/image/ImageRawManaged.h>
#include <foundation/logging/BaseLogger.h>

#include <boost/make_shared.hpp>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstring>

namespace imgproc {

namespace {

constexpr const char* kTag = "./imgproc/processing//resizer_ipp";

int shrunk(int side, double scale)
{
    if (!(scale > 1.0))
        return side;
    return std::min(side, int(double(side) / scale + 0.5));
}

template <typename T>
std::shared_ptr<core::ImageBase> resizedCopy(Resizer& resizer, const core::ImageBase& image, int channels)
{
    const auto& typed = dynamic_cast<const core::Image<T>&>(image);
    auto result = std::make_shared<core::ImageRawManaged<T>>(
        core::Size{std::uint32_t(resizer.outputWidth()), std::uint32_t(resizer.outputHeight()), 1},
        image.colorFormat());
    resizer.resize(reinterpret_cast<const std::uint8_t*>(typed.pixel(0, 0)), int(image.bytesPerLine()),
        reinterpret_cast<std::uint8_t*>(result->pixel(0, 0)), int(result->bytesPerLine()), channels);
    return result;
}

} // namespace

void Resizer::configure(int width, int height, double scale)
{
    if (width == m_width && height == m_height && scale == m_scale)
        return;
    releaseResources();
    m_width = width;
    m_height = height;
    m_scale = scale;
    setup();
}

int Resizer::outputWidth() const
{
    return shrunk(m_width, m_scale);
}

int Resizer::outputHeight() const
{
    return shrunk(m_height, m_scale);
}

std::shared_ptr<core::ImageBase> Resizer::resizeImage(
    const std::shared_ptr<core::ImageBase>& image, bool copyProperties)
{
    if (!image)
        return nullptr;
    const bool colour
        = image->pixelType() == core::EPixelType_uchar3 || image->pixelType() == core::EPixelType_uchar4;
    if (!colour)
        return nullptr;
    // resize reads the configured size, so any other image would be read
    // beyond its pixels.
    if (int(image->width()) != m_width || int(image->height()) != m_height) {
        LoggerSingleton::instance().logError(kTag, "Image of %ux%u does not match the configured %dx%d",
            image->width(), image->height(), m_width, m_height);
        return nullptr;
    }
    std::shared_ptr<core::ImageBase> result = image->pixelType() == core::EPixelType_uchar3
        ? resizedCopy<core::uchar3>(*this, *image, 3)
        : resizedCopy<core::uchar4>(*this, *image, 4);
    if (copyProperties && result != image)
        result->copyProperties(*image);
    return result;
}

ResizerOpenCV::~ResizerOpenCV()
{
    releaseResources();
}

void ResizerOpenCV::resize(
    const std::uint8_t* source, int sourceStep, std::uint8_t* destination, int destinationStep, int channels)
{
    if (channels != 3 && channels != 4) {
        LoggerSingleton::instance().logError(
            kTag, "Can only handle three or four channel images at the moment!");
        return;
    }
    if (m_width <= 0 || m_height <= 0)
        return;
    if (!source || !destination) {
        LoggerSingleton::instance().logError(kTag, "No pixels to resize");
        return;
    }
    const int outWidth = outputWidth();
    const int outHeight = outputHeight();
    const int inStep = sourceStep != 0 ? sourceStep : m_width * channels;
    const int outStep = destinationStep != 0 ? destinationStep : outWidth * channels;

    if (!(m_scale > 1.0)) {
        // Never enlarged: the frame is copied as it is.
        const std::size_t rowBytes = std::size_t(m_width) * std::size_t(channels);
        for (int row = 0; row < m_height; ++row)
            std::memcpy(
                destination + std::ptrdiff_t(row) * outStep, source + std::ptrdiff_t(row) * inStep, rowBytes);
        return;
    }
    if (outWidth < 1 || outHeight < 1) {
        LoggerSingleton::instance().logError(
            kTag, "Scale %g leaves nothing of a %dx%d image", m_scale, m_width, m_height);
        return;
    }
    const int type = CV_8UC(channels);
    const cv::Mat in(m_height, m_width, type, const_cast<std::uint8_t*>(source), std::size_t(inStep));
    cv::Mat out(outHeight, outWidth, type, destination, std::size_t(outStep));
    cv::resize(in, out, out.size(), 0.0, 0.0, m_cubic ? cv::INTER_CUBIC : cv::INTER_LINEAR);
    // The header had its final shape, so OpenCV wrote into the caller's buffer.
    CV_Assert(out.data == destination);
}

boost::shared_ptr<Resizer> createResizerOpenCV()
{
    return boost::make_shared<ResizerOpenCV>();
}

} // namespace imgproc
