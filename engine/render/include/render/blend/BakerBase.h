#pragma once

#include "foundation/frame/ImageWithTransform.h"
#include "foundation/image/ImageRawManaged.h"
#include "foundation/pose/Pose.h"
#include "render/blend/BlenderAbstract.h"

#include <cstdint>
#include <map>
#include <memory>

namespace rendering {

// Produces the final scan image. While the scan runs the blender hands it
// every inserted frame, which it keeps shrunk to the output resolution; when
// the scan stops it paints the kept frames at their final poses into one
// 8-bit four-channel image. Used from the thread that drives the blender;
// frameBytes and frameCount may be read from any thread.
class BakerBase {
public:
    using Image = core::ImageRawManaged<core::uchar4>;
    using Poses = std::map<std::int32_t, Utilities::Types::Basic::pose2>;

    virtual ~BakerBase() = default;

    // Keeps a copy of the frame under its first tag (the frame id).
    virtual void addFrame(const Utilities::Types::Basic::ImageWithTransform& frame) = 0;
    // Forgets every frame and the resolution set-up.
    virtual void reset() = 0;
    // Forgets the frames with the `count` highest ids.
    virtual void removeLast(int count) = 0;
    // The kept frames painted at `poses` over `box` (metres); a non-zero
    // maxBytes lowers the resolution so that the image stays within it.
    // Empty when no image of positive size results.
    virtual std::shared_ptr<Image> bake(
        const Poses& poses, unsigned maxBytes, const BlenderAbstract::BoundingBox& box)
        = 0;
    // Bytes of one kept frame.
    virtual int frameBytes() const = 0;
    virtual int frameCount() const = 0;
    // Output dots per inch; 0 asks for the camera's native resolution.
    virtual void setResolution(int dpi) = 0;
    virtual int resolution() const = 0;
    // Preparation before baking.
    virtual void initialize(BlenderAbstract& blender) = 0;
    virtual bool isReady() const = 0;
};

} // namespace rendering
