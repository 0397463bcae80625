#pragma once

#include <foundation/frame/SharedIplImage.h>
#include <foundation/hal/SensorDataBase.h>
#include <imgproc/frames/CompressedImage.h>

#include <opencv2/core/types.hpp>

#include <memory>

namespace Hal {

// One video frame waiting in the image queue: its image, or the still
// encoded frame with the region to keep and whether to turn it upside down,
// together with its sensor sample. Copies share the image, the encoded frame
// and the sample, so moving an item between lists never copies pixels.
class QueuedFrame {
public:
    QueuedFrame(const Utilities::Types::Basic::SharedIplImage& image,
        const std::shared_ptr<Utilities::CompressedImage>& encoded, const cv::Rect& region,
        const std::shared_ptr<SensorDataBase>& sample, bool flip);

    // Makes sure the image is set: an item without one decodes its encoded
    // frame into a pooled 8-bit four-channel (blue, green, red, alpha) image
    // of the region, flipped first when flip is set, and drops the encoded
    // frame. An item with an image, or with nothing to decode, is left as it
    // is. Throws std::runtime_error "Image format not supported" for a frame
    // that does not decode to 32-bit RGB or ARGB, and "Crop rectangle outside
    // the decoded image" for a region outside the picture; the item is then
    // unchanged.
    QueuedFrame& decodeImage();

    const Utilities::Types::Basic::SharedIplImage& image() const { return m_image; }
    const std::shared_ptr<SensorDataBase>& sample() const { return m_sample; }
    const std::shared_ptr<Utilities::CompressedImage>& encoded() const { return m_encoded; }
    const cv::Rect& region() const { return m_region; }
    bool flip() const { return m_flip; }

private:
    Utilities::Types::Basic::SharedIplImage m_image;
    std::shared_ptr<SensorDataBase> m_sample;
    std::shared_ptr<Utilities::CompressedImage> m_encoded;
    cv::Rect m_region;
    bool m_flip = false;
};

} // namespace Hal
