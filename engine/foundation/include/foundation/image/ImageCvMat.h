#pragma once

#include "foundation/image/CvBridge.h"
#include "foundation/image/Exception.h"
#include "foundation/image/ImageBase.h"

#include <opencv2/core/mat.hpp>

namespace core {

namespace Detail {
EColorFormat defaultColorFormat(EPixelType pixelType);
}

// An engine image over an OpenCV matrix: it shares the matrix's pixels, and
// OpenCV's reference count keeps them alive while either holder exists.
template <typename T, EPixelType P = PixelTraits<T>::pixelType> class ImageCvMat : public Image<T, P> {
public:
    explicit ImageCvMat(const cv::Mat& matrix, EColorFormat colorFormat = EColorFormat_Unset)
        : Image<T, P>(colorFormat == EColorFormat_Unset ? Detail::defaultColorFormat(P) : colorFormat,
            Size{std::uint32_t(matrix.cols), std::uint32_t(matrix.rows), 1})
    {
        // Checked before the header is taken, so a mismatch leaves the
        // matrix's reference count as it was.
        if (pixelTypeFromCvType(matrix.type()) != P)
            QP_CORE_THROW("pixel type of given OpenCV matrix does not match the desired internal pixel type",
                "ImageCvMat");
        m_matrix = matrix;
    }
    ImageCvMat(const ImageCvMat&) = delete;
    ImageCvMat& operator=(const ImageCvMat&) = delete;

    std::uint64_t bytesPerLine() const override { return m_matrix.dims > 0 ? m_matrix.step[0] : 0; }
    std::uint64_t pixelsPerLine() const override
    {
        return m_matrix.dims > 0 ? bytesPerLine() / m_matrix.elemSize() : 0;
    }
    std::uint32_t bitsPerPixel() const override { return 8 * std::uint32_t(m_matrix.elemSize()); }
    bool isContinuous() const override { return m_matrix.isContinuous(); }

    T* pixel(int x, int y) override { return Image<T, P>::address(m_matrix.data, bytesPerLine(), x, y); }
    const T* pixel(int x, int y) const override
    {
        return Image<T, P>::address(m_matrix.data, bytesPerLine(), x, y);
    }

    const cv::Mat& matrix() const { return m_matrix; }

private:
    cv::Mat m_matrix;
};

} // namespace core
