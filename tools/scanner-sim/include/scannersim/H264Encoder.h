#pragma once

#include <opencv2/core.hpp>

#include <cstdint>
#include <vector>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace scannersim {

// libx264 through libavcodec, tuned as the scanner's encoder is: fastest
// preset, no latency (no B-frames, no look-ahead, one picture in, one
// access unit out), headers repeated with every key frame.
class H264Encoder {
public:
    H264Encoder();
    ~H264Encoder();
    H264Encoder(const H264Encoder&) = delete;
    H264Encoder& operator=(const H264Encoder&) = delete;

    // A fresh stream (starting with a key frame) for pictures of this size;
    // false when libx264 is missing or refuses the settings.
    bool open(int width, int height, int framesPerSecond, int kilobitsPerSecond, int keyInterval = 60);
    bool isOpen() const { return m_context != nullptr; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // Encodes one BGR picture of the opened size; false on failure. The
    // access unit (Annex B byte stream) replaces `accessUnit`.
    bool encode(const cv::Mat& bgr, std::vector<std::uint8_t>& accessUnit);

private:
    void close();

    AVCodecContext* m_context = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
    SwsContext* m_scaler = nullptr;
    int m_width = 0;
    int m_height = 0;
    std::int64_t m_pts = 0;
};

} // namespace scannersim
