#pragma once

#include <foundation/frame/ImageWithTransform.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct ZSTD_CCtx_s;
struct ZSTD_DCtx_s;

namespace Core::Registration::QualityTrack::GraphOptimization {

// A gray image packed without loss: its pixel bytes as zstd packed them, and
// what it takes to make the same image again.
struct PackedGray {
    int width = 0;
    int height = 0;
    int depth = 0;
    int channels = 0;
    Utilities::Types::Basic::affine2 transform;
    std::int32_t tagA = 0;
    std::int32_t tagB = 0;
    // The packed bytes: a stretch of one of the store's slabs, which the
    // image holds while it lives.
    std::shared_ptr<const std::uint8_t> slab;
    const std::uint8_t* bytes = nullptr;
    std::size_t size = 0;
};

// The gray images of the pose graph's older frames, packed: a frame's image
// is read again only when a later frame is matched against it, and a page's
// frames would otherwise hold most of the scan's memory. A read unpacks the
// image into one of a few images from the image pool, the latest reads'
// (the matching of one pair reads two), which go back to the pool as others
// take their place. The packed bytes go one after another into slabs of
// the store's, so that packing a frame allocates nothing of its own; a
// slab that no packed image holds any more is filled again from its start.
// Used on the quality track's thread only.
class GrayStore {
public:
    // Images unpacked at the same time; a reference to one stays valid
    // while fewer than this many other packed images are read.
    static constexpr std::size_t kUnpacked = 8;
    // Room of a slab: a few dozen of a page's packed frames.
    static constexpr std::size_t kSlabBytes = std::size_t(1) << 20;

    GrayStore();
    ~GrayStore();
    GrayStore(const GrayStore&) = delete;
    GrayStore& operator=(const GrayStore&) = delete;

    // The image packed, or null when it cannot be (no pixels, a region of
    // interest, no memory): it is then kept as it is.
    std::shared_ptr<const PackedGray> pack(const Utilities::Types::Basic::ImageWithTransform& gray);
    // The image again, pixel for pixel; an empty image when it does not
    // unpack (logged).
    const Utilities::Types::Basic::ImageWithTransform& unpacked(
        const std::shared_ptr<const PackedGray>& packed);
    // Lets every unpacked image go.
    void clear();

private:
    struct CompressorDeleter {
        void operator()(ZSTD_CCtx_s* context) const;
    };
    struct DecompressorDeleter {
        void operator()(ZSTD_DCtx_s* context) const;
    };
    struct Slot {
        std::shared_ptr<const PackedGray> packed; // held, so that no other image takes its address
        Utilities::Types::Basic::ImageWithTransform image;
    };

    std::unique_ptr<ZSTD_CCtx_s, CompressorDeleter> m_compressor;
    std::unique_ptr<ZSTD_DCtx_s, DecompressorDeleter> m_decompressor;
    // Room for a packed image of at least `bytes`: in the current slab, or
    // a slab made for it.
    std::uint8_t* room(std::size_t bytes);

    std::shared_ptr<std::uint8_t> m_slab;
    std::size_t m_slabBytes = 0;
    std::size_t m_slabUsed = 0;
    std::array<Slot, kUnpacked> m_slots;
    std::size_t m_next = 0;
    const Utilities::Types::Basic::ImageWithTransform m_none;
};

} // namespace Core::Registration::QualityTrack::GraphOptimization
