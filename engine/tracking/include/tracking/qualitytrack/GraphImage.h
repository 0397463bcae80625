#pragma once

#include "tracking/match/BriefDescriptor.h"
#include "tracking/qualitytrack/GrayStore.h"

#include <foundation/frame/ImageWithTransform.h>
#include <foundation/pose/Pose.h>
#include <imgproc/frames/PointFeature.h>

#include <opencv2/core/types.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace Core::Registration::QualityTrack::GraphOptimization {

// A registered frame as the quality track keeps it behind a pose-graph node:
// its smoothed gray image, the pixel-to-frame transform of its image, its
// reference point, its features and a cache of their 128-bit BRIEF
// descriptors. Copies share the gray image and the feature list and copy the
// descriptor cache. The cache takes no room until it is filled: a frame's
// image is copied on its way into the graph, and most are never matched.
// Once the graph has moved on, the gray image is packed into a store and
// its pixels let go; it reads the same. Read, and its cache filled, on one
// thread only.
class GraphImage {
public:
    using FeatureList = std::vector<Core::CoreTypes::PointFeature>;

    // Id 0, no image, identity transform, offset (0, 0), width and height -1,
    // an empty feature list of its own and an empty cache.
    GraphImage();
    // Width and height come from gray (0 x 0 without an image). offset is the
    // frame's reference point in frame coordinates.
    GraphImage(std::int32_t id, const Utilities::Types::Basic::ImageWithTransform& gray,
        const Utilities::Types::Basic::affine2& transform, std::int64_t timestamp, std::int32_t tag,
        double offsetX, double offsetY, std::shared_ptr<FeatureList> features);

    std::int32_t getId() const { return m_id; }
    // Unpacked by the store when packed: valid while fewer than
    // GrayStore::kUnpacked other packed images are read.
    const Utilities::Types::Basic::ImageWithTransform& getGrayImage() const
    {
        return m_packedGray ? m_grayStore->unpacked(m_packedGray) : m_grayImage;
    }
    // Packs the gray image into store and lets this image's hold on its
    // pixels go; nothing changes when it cannot be packed.
    void packGray(const std::shared_ptr<GrayStore>& store);
    bool isGrayPacked() const { return m_packedGray != nullptr; }
    const Utilities::Types::Basic::affine2& getTransform() const { return m_transform; }
    // The inverse map: frame to pixel coordinates. Its linear part is the
    // inverse of the transform's; its translation is that inverse applied to
    // the negated translation.
    Utilities::Types::Basic::affine2 getInverseLinearTransform() const;
    const cv::Point2d& getOffset() const { return m_offset; }
    std::int32_t getWidth() const { return m_width; }
    std::int32_t getHeight() const { return m_height; }
    std::int64_t getTimestamp() const { return m_timestamp; }
    std::int32_t getTag() const { return m_tag; }
    const std::shared_ptr<FeatureList>& getFeatures() const { return m_features; }
    std::size_t getFeatureCount() const { return m_features ? m_features->size() : 0; }

    // The descriptors of the features under pattern, computed on first use
    // (or again when recompute is set) and kept. Without a gray image or a
    // feature list the table stays empty, and is still taken as computed.
    const Matching::FeatureBased::DescriptorTable& getDescriptors(
        const Matching::FeatureBased::BriefPattern& pattern, bool recompute = false);
    bool hasValidDescriptors() const { return m_descriptorsValid; }

private:
    std::int32_t m_id = 0;
    Utilities::Types::Basic::ImageWithTransform m_grayImage;
    std::shared_ptr<const PackedGray> m_packedGray;
    std::shared_ptr<GrayStore> m_grayStore;
    Utilities::Types::Basic::affine2 m_transform;
    cv::Point2d m_offset{0.0, 0.0};
    std::int32_t m_width = -1;
    std::int32_t m_height = -1;
    std::int64_t m_timestamp = 0;
    std::int32_t m_tag = 0;
    std::shared_ptr<FeatureList> m_features;
    Matching::FeatureBased::DescriptorTable m_descriptors;
    bool m_descriptorsValid = false;
};

using GraphImagePtr = std::shared_ptr<GraphImage>;

} // namespace Core::Registration::QualityTrack::GraphOptimization
