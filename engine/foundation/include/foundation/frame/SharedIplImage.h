#pragma once

#include "foundation/image/PixelTypes.h"

#include <opencv2/core/mat.hpp>
#include <opencv2/core/types_c.h>

#include <cstdint>
#include <memory>

namespace Utilities::Types::Basic {

// What the last holder of a SharedIplImage does with the image.
enum EDeleterKind : std::int32_t {
    EDeleterKind_NoDeleter = 0, // nothing: the image belongs to somebody else
    EDeleterKind_IplImageDeleter = 1, // header and pixels are freed
    EDeleterKind_IplImageHeaderDeleter = 2, // the header is freed, the pixels belong to somebody else
    EDeleterKind_ReturnToImagePool = 3, // the image goes back to the image pool for reuse
};

namespace Detail {

struct NoDeleter {
    void operator()(IplImage*) const noexcept { }
};
struct IplImageDeleter {
    void operator()(IplImage* image) const noexcept;
};
struct IplImageHeaderDeleter {
    void operator()(IplImage* image) const noexcept;
};
struct ReturnToImagePool {
    void operator()(IplImage* image) const noexcept;
};

} // namespace Detail

// A reference-counted handle to one OpenCV IplImage. Copies share the image;
// the last holder disposes of it as its deleter kind says, on whichever
// thread lets go. The engine reaches the image through this handle's
// accessors and OpenCV matrix views rather than the C API.
class SharedIplImage {
public:
    SharedIplImage() noexcept = default;
    // Takes ownership: header and pixels are freed with the last holder.
    explicit SharedIplImage(IplImage* image);
    // If making the shared owner fails, the image is disposed of at once as
    // kind says and the failure propagates.
    SharedIplImage(IplImage* image, EDeleterKind kind);

    // A new image of its own (pixels not initialised), freed with the last holder.
    static SharedIplImage create(int width, int height, int depth, int channels);
    // A header over pixels that somebody else owns; only the header is freed.
    static SharedIplImage createHeader(void* data, int width, int height, int depth, int channels, int step);

    // This holder lets go; the kind stays.
    void reset() noexcept;
    void reset(IplImage* image);
    void reset(IplImage* image, EDeleterKind kind);

    IplImage* get() const { return m_image; }
    IplImage* operator->() const { return m_image; }
    explicit operator bool() const { return m_image != nullptr; }
    EDeleterKind deleterKind() const { return m_deleterKind; }
    long useCount() const { return m_owner.use_count(); }

    // Facts of the image; 0 (or null) for an empty handle.
    int width() const { return m_image ? m_image->width : 0; }
    int height() const { return m_image ? m_image->height : 0; }
    int channels() const { return m_image ? m_image->nChannels : 0; }
    int depth() const { return m_image ? m_image->depth : 0; }
    int bytesPerLine() const { return m_image ? m_image->widthStep : 0; }
    std::uint8_t* data() const
    {
        return m_image ? reinterpret_cast<std::uint8_t*>(m_image->imageData) : nullptr;
    }
    core::EPixelType pixelType() const;

    // Matrix headers over the pixels (no copy; the handle must outlive them):
    // the whole image, and its region of interest.
    cv::Mat mat() const;
    cv::Mat roiMat() const;
    cv::Rect roi() const;
    void setRoi(const cv::Rect& roi);
    void resetRoi();

    // A deep copy (header, ROI and pixels) owned by the new handle; empty
    // when this one is empty.
    SharedIplImage clone() const;

private:
    IplImage* m_image = nullptr;
    std::shared_ptr<IplImage> m_owner;
    EDeleterKind m_deleterKind = EDeleterKind_NoDeleter;
};

} // namespace Utilities::Types::Basic
