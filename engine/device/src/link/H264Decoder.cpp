#include "H264Decoder.h"

#include "LinkLog.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace device::link {

H264Decoder::H264Decoder()
    : m_packet(av_packet_alloc())
    , m_frame(av_frame_alloc())
{
}

H264Decoder::~H264Decoder()
{
    release();
    av_packet_free(&m_packet);
    av_frame_free(&m_frame);
}

void H264Decoder::release()
{
    avcodec_free_context(&m_context);
}

bool H264Decoder::restart(int width, int height)
{
    release();
    m_width = width;
    m_height = height;
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    if (codec == nullptr) {
        linkLog(kTagDecode, "codec not found");
        return false;
    }
    m_context = avcodec_alloc_context3(codec);
    if (m_context == nullptr || m_packet == nullptr || m_frame == nullptr) {
        linkLog(kTagDecode, "could not open codec");
        release();
        return false;
    }
    m_context->width = width;
    m_context->height = height;
    // One thread: frame threading would hold pictures back for latency the
    // live view cannot afford.
    m_context->thread_count = 1;
    m_context->flags |= AV_CODEC_FLAG_LOW_DELAY;
    if (avcodec_open2(m_context, codec, nullptr) < 0) {
        linkLog(kTagDecode, "could not open codec");
        release();
        return false;
    }
    return true;
}

int H264Decoder::send(const std::uint8_t* data, std::size_t length, const _mouse_data& side)
{
    if (m_context == nullptr)
        return AVERROR(EINVAL);
    const std::int64_t sequence = m_sequence++;
    m_side[static_cast<std::size_t>(sequence) % m_side.size()] = side;
    m_packet->data = const_cast<std::uint8_t*>(data);
    m_packet->size = static_cast<int>(length);
    m_packet->pts = sequence;
    m_packet->dts = sequence;
    const int result = avcodec_send_packet(m_context, m_packet);
    m_packet->data = nullptr;
    m_packet->size = 0;
    return result;
}

const AVFrame* H264Decoder::receive(_mouse_data& side)
{
    if (m_context == nullptr)
        return nullptr;
    av_frame_unref(m_frame);
    if (avcodec_receive_frame(m_context, m_frame) < 0)
        return nullptr;
    const std::int64_t sequence = m_frame->pts != AV_NOPTS_VALUE ? m_frame->pts : m_sequence - 1;
    side = m_side[static_cast<std::size_t>(sequence) % m_side.size()];
    return m_frame;
}

BgrConverter::BgrConverter(std::size_t capacity)
    : m_capacity(capacity)
    , m_buffer(new std::uint8_t[capacity])
{
}

BgrConverter::~BgrConverter()
{
    sws_freeContext(m_scaler);
}

const std::uint8_t* BgrConverter::convert(const AVFrame* frame)
{
    const std::size_t bytes
        = static_cast<std::size_t>(frame->width) * static_cast<std::size_t>(frame->height) * 3;
    if (frame->width <= 0 || frame->height <= 0 || bytes > m_capacity)
        return nullptr;
    if (m_scaler == nullptr || frame->width != m_width || frame->height != m_height
        || frame->format != m_format) {
        sws_freeContext(m_scaler);
        m_scaler = sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
            frame->width, frame->height, AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr);
        m_width = frame->width;
        m_height = frame->height;
        m_format = frame->format;
        ++m_setups;
        if (m_scaler == nullptr)
            return nullptr;
    }
    std::uint8_t* planes[4] = {m_buffer.get(), nullptr, nullptr, nullptr};
    int strides[4] = {frame->width * 3, 0, 0, 0};
    sws_scale(m_scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
    return m_buffer.get();
}

} // namespace device::link
