/*
 * Encodes BGR pictures to H.264 through libavcodec's libx264 encoder, one access unit per picture.
 * open sets up the codec context, a reusable YUV frame, a packet and a colour converter; encode
 * passes each picture through them in that order of use: convert, send, collect. A failed open
 * releases everything, so a non-null m_context means that encode has all it needs.
 */
#include "scannersim/H264Encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace scannersim {

H264Encoder::H264Encoder() = default;

H264Encoder::~H264Encoder()
{
    close();
}

void H264Encoder::close()
{
    avcodec_free_context(&m_context);
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
    // The libavcodec and libavutil calls above null the pointers they are given, but this one
    // takes the pointer by value, so it is cleared by hand. That lets close run twice.
    sws_freeContext(m_scaler);
    m_scaler = nullptr;
}

bool H264Encoder::open(int width, int height, int framesPerSecond, int kilobitsPerSecond, int keyInterval)
{
    close();
    m_width = width;
    m_height = height;
    m_pts = 0;
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    // 4:2:0 video holds one colour sample for each 2 x 2 pixels, hence the even sides.
    if (codec == nullptr || width <= 0 || height <= 0 || width % 2 != 0 || height % 2 != 0)
        return false;
    m_context = avcodec_alloc_context3(codec);
    m_frame = av_frame_alloc();
    m_packet = av_packet_alloc();
    if (m_context == nullptr || m_frame == nullptr || m_packet == nullptr) {
        close();
        return false;
    }
    m_context->width = width;
    m_context->height = height;
    m_context->pix_fmt = AV_PIX_FMT_YUV420P;
    m_context->time_base = AVRational{1, framesPerSecond > 0 ? framesPerSecond : 30};
    m_context->framerate = AVRational{framesPerSecond > 0 ? framesPerSecond : 30, 1};
    m_context->bit_rate = static_cast<std::int64_t>(kilobitsPerSecond) * 1000;
    m_context->gop_size = keyInterval;
    // No B-frames, a single thread and the zerolatency tune keep the encoder from holding pictures
    // back, so encode can expect the data of a picture in the same call.
    m_context->max_b_frames = 0;
    m_context->thread_count = 1;
    av_opt_set(m_context->priv_data, "preset", "ultrafast", 0);
    av_opt_set(m_context->priv_data, "tune", "zerolatency", 0);
    if (avcodec_open2(m_context, codec, nullptr) < 0) {
        close();
        return false;
    }
    m_frame->format = AV_PIX_FMT_YUV420P;
    m_frame->width = width;
    m_frame->height = height;
    if (av_frame_get_buffer(m_frame, 0) < 0) {
        close();
        return false;
    }
    m_scaler = sws_getContext(width, height, AV_PIX_FMT_BGR24, width, height, AV_PIX_FMT_YUV420P,
        SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (m_scaler == nullptr) {
        close();
        return false;
    }
    return true;
}

bool H264Encoder::encode(const cv::Mat& bgr, std::vector<std::uint8_t>& accessUnit)
{
    accessUnit.clear();
    if (m_context == nullptr || bgr.cols != m_width || bgr.rows != m_height || bgr.type() != CV_8UC3)
        return false;
    // The encoder may still hold a reference to the frame's buffer from the last call; this gives
    // the frame a buffer of its own before it is overwritten.
    if (av_frame_make_writable(m_frame) < 0)
        return false;
    const std::uint8_t* source[4] = {bgr.data, nullptr, nullptr, nullptr};
    // Taking the stride from the matrix allows pictures whose rows are padded, such as a region of
    // a larger one.
    const int strides[4] = {static_cast<int>(bgr.step[0]), 0, 0, 0};
    sws_scale(m_scaler, source, strides, 0, m_height, m_frame->data, m_frame->linesize);
    // The time base is one frame period, so timestamps advance by one per picture.
    m_frame->pts = m_pts++;
    if (avcodec_send_frame(m_context, m_frame) < 0)
        return false;
    while (avcodec_receive_packet(m_context, m_packet) == 0) {
        accessUnit.insert(accessUnit.end(), m_packet->data, m_packet->data + m_packet->size);
        av_packet_unref(m_packet);
    }
    // accessUnit was cleared at the start, so it never holds data of an earlier picture, even on
    // failure.
    return !accessUnit.empty();
}

} // namespace scannersim
