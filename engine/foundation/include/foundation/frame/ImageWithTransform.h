#pragma once

#include "foundation/frame/SharedIplImage.h"
#include "foundation/pose/Pose.h"

#include <opencv2/core/types.hpp>

#include <cstdint>

namespace Utilities::Types::Basic {

// A shared image placed in the scan plane: pixel (u, v) (column, row; pixel
// centres on integer positions) lies at transform(u, v) in the frame. Two
// integer tags travel with it: tagA, the frame number the preprocessing
// stamps, and tagB, a second tag that stages pass on. Copies share the
// pixels; only clone() copies them.
class ImageWithTransform {
public:
    // Marks the one constructor whose integer goes to tagB rather than tagA:
    //   ImageWithTransform(image, transform, ImageWithTransform::TagB{7})
    struct TagB {
        std::int32_t value;
    };

    ImageWithTransform() = default;
    // Empty image, identity transform.
    explicit ImageWithTransform(std::int32_t tagA);
    // The image pointer is owned (EDeleterKind_IplImageDeleter) unless a kind is given.
    ImageWithTransform(IplImage* image, const affine2& transform, std::int32_t tagA);
    ImageWithTransform(IplImage* image, const affine2& transform, TagB tagB);
    ImageWithTransform(IplImage* image, const affine2& transform, EDeleterKind kind);
    ImageWithTransform(IplImage* image, const affine2& transform, std::int32_t tagA, EDeleterKind kind);
    ImageWithTransform(
        const SharedIplImage& image, const affine2& transform, std::int32_t tagA, std::int32_t tagB);
    // Pixels of size `scale`, the image's top-left corner (-0.5, -0.5) at origin.
    ImageWithTransform(IplImage* image, const cv::Point2d& origin, double scale);
    ImageWithTransform(IplImage* image, EDeleterKind kind, const cv::Point2d& origin, double scale);

    // True without an image or for a 0 x 0 one (a 0 x 5 image is not empty).
    bool isEmpty() const;
    // Holders sharing the image; 0 without one.
    long useCount() const { return m_image.useCount(); }
    // Own copy of the pixels, same transform, tags 0.
    ImageWithTransform clone() const;
    // Length of the transform's image of the unit vector along u.
    double scale() const;

    // Frame positions of the image's outer corners.
    cv::Point2d topLeft() const { return map(topLeftPixel()); }
    cv::Point2d topRight() const { return map(topRightPixel()); }
    cv::Point2d bottomRight() const { return map(bottomRightPixel()); }
    cv::Point2d bottomLeft() const { return map(bottomLeftPixel()); }
    // The same corners in pixel coordinates (0 x 0 without an image).
    cv::Point2d topLeftPixel() const { return {-0.5, -0.5}; }
    cv::Point2d topRightPixel() const { return {m_image.width() - 0.5, -0.5}; }
    cv::Point2d bottomRightPixel() const { return {m_image.width() - 0.5, m_image.height() - 0.5}; }
    cv::Point2d bottomLeftPixel() const { return {-0.5, m_image.height() - 0.5}; }

    // Frame position of pixel position p.
    cv::Point2d map(const cv::Point2d& p) const
    {
        return {m_transform.a00 * p.x + m_transform.a01 * p.y + m_transform.tx,
            m_transform.a10 * p.x + m_transform.a11 * p.y + m_transform.ty};
    }

    const SharedIplImage& image() const { return m_image; }
    SharedIplImage& image() { return m_image; }
    IplImage* get() const { return m_image.get(); }
    const affine2& transform() const { return m_transform; }
    void setTransform(const affine2& transform) { m_transform = transform; }
    std::int32_t tagA() const { return m_tagA; }
    std::int32_t tagB() const { return m_tagB; }
    void setTagA(std::int32_t tag) { m_tagA = tag; }
    void setTagB(std::int32_t tag) { m_tagB = tag; }

private:
    static affine2 originScale(const cv::Point2d& origin, double scale);

    SharedIplImage m_image;
    affine2 m_transform;
    std::int32_t m_tagA = 0;
    std::int32_t m_tagB = 0;
};

} // namespace Utilities::Types::Basic
