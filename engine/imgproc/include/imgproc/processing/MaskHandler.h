#pragma once

#include <opencv2/core/mat.hpp>

#include <cstdint>

namespace imgproc {

// An alpha mask for frames of one size: 255 inside, falling linearly to 0
// towards the four borders, written into one channel of four-channel frames
// so that overlapping frames fade into each other. Drawn once, applied to
// every frame. Used by one thread at a time.
class MaskHandler {
public:
    struct Margins {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };

    MaskHandler(int width, int height);

    // Makes the mask channel `channel` (0..3) of a four-channel 8-bit frame of
    // the handler's size; the other channels stay. Another channel logs
    // "Channel out of bounds" and leaves the frame alone.
    void applyToChannel(std::uint8_t* frame, int step, int channel) const;
    // 255 everywhere, then the border ramps.
    void resetMask(const Margins& margins);
    void fillMask(int value);

    // Draws the four border ramps into an 8-bit buffer; the interior keeps its values.
    static void drawRampBorder(std::uint8_t* buffer, int step, int width, int height, const Margins& margins);

    const cv::Mat& mask() const { return m_mask; }
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    int m_width;
    int m_height;
    cv::Mat m_mask;
};

} // namespace imgproc
