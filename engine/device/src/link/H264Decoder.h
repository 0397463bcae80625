#pragma once

#include "device/link/LinkTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace device::link {

// FFmpeg's H.264 decoder for one session. Each packet carries its own
// sequence number as its presentation time, so every picture that comes out
// is paired with the side data of the packet it was decoded from, even when
// the decoder holds pictures back.
class H264Decoder {
public:
    H264Decoder();
    ~H264Decoder();
    H264Decoder(const H264Decoder&) = delete;
    H264Decoder& operator=(const H264Decoder&) = delete;

    // A fresh decoder for pictures of this size; false when none opens.
    bool restart(int width, int height);
    bool started() const { return m_context != nullptr; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    // Sends one access unit (padded with zeroed bytes as FFmpeg needs).
    // Negative FFmpeg error, or 0.
    int send(const std::uint8_t* data, std::size_t length, const _mouse_data& side);
    // The next decoded picture with its packet's side data, or null.
    const AVFrame* receive(_mouse_data& side);

private:
    void release();

    AVCodecContext* m_context = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    int m_width = 0;
    int m_height = 0;
    std::int64_t m_sequence = 0;
    // Side data of the packets still inside the decoder, by sequence number.
    std::array<_mouse_data, 64> m_side{};
};

// Converts decoded pictures to packed BGR24 in one buffer made once; the
// scaler is set up again only when the picture format changes.
class BgrConverter {
public:
    explicit BgrConverter(std::size_t capacity);
    ~BgrConverter();
    BgrConverter(const BgrConverter&) = delete;
    BgrConverter& operator=(const BgrConverter&) = delete;

    // The packed picture, or null when it does not fit the buffer or the
    // scaler cannot be made.
    const std::uint8_t* convert(const AVFrame* frame);
    std::size_t capacity() const { return m_capacity; }
    // How often a scaler was set up (for the benchmark's steady-state check).
    int scalerSetups() const { return m_setups; }

private:
    std::size_t m_capacity;
    std::unique_ptr<std::uint8_t[]> m_buffer;
    SwsContext* m_scaler = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_format = -1;
    int m_setups = 0;
};

} // namespace device::link
