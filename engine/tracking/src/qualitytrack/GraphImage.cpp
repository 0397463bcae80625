/*
 * Holds one frame of the graph with its transform, features and gray pixels. Descriptors are
 * computed on first request and cached. The pixels can be moved into a shared store to be held
 * packed; width and height are copied at construction, so they don't depend on the pixels staying
 * here.
 */
#include "tracking/qualitytrack/GraphImage.h"

#include <utility>

namespace Core::Registration::QualityTrack::GraphOptimization {

using Matching::FeatureBased::BriefPattern;
using Matching::FeatureBased::DescriptorTable;
using Utilities::Types::Basic::affine2;
using Utilities::Types::Basic::ImageWithTransform;

GraphImage::GraphImage()
    : m_features(std::make_shared<FeatureList>())
{
}

GraphImage::GraphImage(std::int32_t id, const ImageWithTransform& gray, const affine2& transform,
    std::int64_t timestamp, std::int32_t tag, double offsetX, double offsetY,
    std::shared_ptr<FeatureList> features)
    : m_id(id)
    , m_grayImage(gray)
    , m_transform(transform)
    , m_offset(offsetX, offsetY)
    , m_width(gray.image().width())
    , m_height(gray.image().height())
    , m_timestamp(timestamp)
    , m_tag(tag)
    , m_features(std::move(features))
{
}

affine2 GraphImage::getInverseLinearTransform() const
{
    const affine2& t = m_transform;
    // The linear part must be invertible: a zero determinant is divided by unchecked.
    const double determinant = t.a00 * t.a11 - t.a01 * t.a10;
    affine2 inverse;
    inverse.a00 = t.a11 / determinant;
    inverse.a01 = -t.a01 / determinant;
    inverse.a10 = -t.a10 / determinant;
    inverse.a11 = t.a00 / determinant;
    // Undoes the shift after the linear part: a scale of 2 with tx 10 inverts to scale 0.5 with tx
    // -5.
    inverse.tx = -(inverse.a00 * t.tx + inverse.a01 * t.ty);
    inverse.ty = -(inverse.a10 * t.tx + inverse.a11 * t.ty);
    return inverse;
}

const DescriptorTable& GraphImage::getDescriptors(const BriefPattern& pattern, bool recompute)
{
    // The cache doesn't remember its pattern: a caller switching patterns must pass recompute.
    if (m_descriptorsValid && !recompute)
        return m_descriptors;
    m_descriptors.clear();
    m_descriptorsValid = true;
    const ImageWithTransform& gray = getGrayImage();
    if (!gray.isEmpty() && m_features)
        Matching::FeatureBased::computeBriefDescriptors(gray, *m_features, pattern, m_descriptors);
    return m_descriptors;
}

void GraphImage::packGray(const std::shared_ptr<GrayStore>& store)
{
    if (m_packedGray || !store)
        return;
    auto packed = store->pack(m_grayImage);
    if (!packed)
        return;
    // The plain pixels are let go only once packing has succeeded; a failed pack leaves the image
    // as it was.
    m_packedGray = std::move(packed);
    m_grayStore = store;
    m_grayImage = ImageWithTransform();
}

} // namespace Core::Registration::QualityTrack::GraphOptimization
