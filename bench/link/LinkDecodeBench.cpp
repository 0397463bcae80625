// Frames per second of the link's decode path (link packets parsed by the
// stream thread, frames assembled in the slot pool, decoded and converted to
// BGR by the decode thread) beside plain libavcodec decoding and conversion
// of the same 640 × 320 clip in the same run. The ratio is the figure. Both
// are timed in steady state, after the first 100 frames, where heap
// allocations per frame are counted too (those of libavcodec itself appear
// on both sides), as are the scaler set-ups of the decode thread.
//
//     build/bench/link_decode_bench [frames]

#include "AllocationCounter.h"
#include "bluetooth/BufferTransport.h"
#include "device/link/Session.h"
#include "scannersim/DevicePackets.h"
#include "scannersim/FrameRenderer.h"
#include "scannersim/H264Encoder.h"
#include "scannersim/MotionCounters.h"
#include "scannersim/PagePicture.h"
#include "scannersim/SweepPath.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 640;
constexpr int kHeight = 320;
constexpr int kWarmUp = 100;
// Each decoder is run this many times, and the fastest run of each is reported.
constexpr int kRuns = 3;

// The same encoded frames in two forms, one for each decoder. accessUnits holds exactly the
// counted frames, while linkBytes carries one frame more.
struct Clip {
    std::vector<std::vector<std::uint8_t>> accessUnits;
    std::vector<std::uint8_t> linkBytes; // the information reply, then every frame as link packets
};

// Renders a sweep over a drawn page, encodes it and cuts each encoded frame into link packets. All
// of this happens before any timing, so neither decoder pays for it. Without an encoder the whole
// process exits.
Clip makeClip(int frames)
{
    Clip clip;
    scannersim::H264Encoder encoder;
    if (!encoder.open(kWidth, kHeight, 30, 700)) {
        std::fprintf(stderr, "libx264 is not available\n");
        std::exit(1);
    }
    cv::Mat page = scannersim::drawPagePicture(200, 1);
    scannersim::SerpentineSweep::Parameters sweepParameters;
    sweepParameters.pageWidth = page.cols;
    sweepParameters.pageHeight = page.rows;
    scannersim::SerpentineSweep sweep(sweepParameters);
    scannersim::AffineWarpRenderer renderer(page);
    scannersim::MotionCounters motion;
    cv::Mat picture(kHeight, kWidth, CV_8UC3);

    std::vector<std::uint8_t> info;
    scannersim::appendEntry(info, "AllInfo", std::string(716, '\0'));
    clip.linkBytes = scannersim::makePacket(9, info);
    // One frame more than counted: a frame is handed on when the next begins.
    for (int i = 0; i <= frames; ++i) {
        // The pose is taken at the frame's time in seconds at 30 frames per second, the rate given
        // to the encoder: frame 45 is at 1.5 s.
        const scannersim::PagePose pose = sweep.poseAt(i / 30.0);
        renderer.render(pose, picture);
        std::vector<std::uint8_t> unit;
        encoder.encode(picture, unit);
        std::uint32_t words[7]
            = {0, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(i), 0, 0, 0, 0};
        // The motion advances once per frame, outside the loop over pieces, so every piece of a
        // frame repeats the same last three words; only words[3] differs between them.
        motion.advance(pose, false).toWords(words + 4);
        // Cuts the frame into pieces of at most 2048 bytes, numbered from 0. A frame of 5000 bytes
        // gives pieces 0, 1 and 2 of 2048, 2048 and 904 bytes; an empty one gives no packet.
        for (std::size_t offset = 0, piece = 0; offset < unit.size(); offset += 2048, ++piece) {
            words[3] = static_cast<std::uint32_t>(piece);
            std::vector<std::uint8_t> infoWords;
            for (std::uint32_t w : words)
                scannersim::appendBigEndian(infoWords, w);
            std::vector<std::uint8_t> payload;
            scannersim::appendEntry(payload, "Ret", "1");
            scannersim::appendEntry(payload, "Info", infoWords.data(), infoWords.size());
            scannersim::appendEntry(
                payload, "Data", unit.data() + offset, std::min<std::size_t>(2048, unit.size() - offset));
            const auto packet = scannersim::makePacket(11, payload);
            clip.linkBytes.insert(clip.linkBytes.end(), packet.begin(), packet.end());
        }
        // The unit can be moved away because its bytes are already copied into the packets. The
        // extra last frame stays out, so the size of accessUnits is the number of frames expected
        // from the session.
        if (i < frames)
            clip.accessUnits.push_back(std::move(unit));
    }
    return clip;
}

// The zero defaults let the first measured run replace them in main(). decodePlain() leaves
// scalerSetups at 0, as only the session reports it.
struct Result {
    double fps = 0;
    double allocationsPerFrame = 0;
    std::uint32_t scalerSetups = 0;
};

// Plain libavcodec: the same decoder settings, one scaler and one output
// buffer made once.
Result decodePlain(const Clip& clip)
{
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    AVCodecContext* context = avcodec_alloc_context3(codec);
    // Set before avcodec_open2(), which fixes the threading. With one thread and low delay the
    // decoder is not holding frames back for parallel work, so the frame count keeps step with the
    // units sent.
    context->thread_count = 1;
    context->flags |= AV_CODEC_FLAG_LOW_DELAY;
    avcodec_open2(context, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* scaler = nullptr;
    std::vector<std::uint8_t> bgr(kWidth * kHeight * 3);
    std::vector<std::uint8_t> padded;
    int delivered = 0;
    std::uint64_t allocated = 0;
    Clock::time_point start;
    for (std::size_t i = 0; i < clip.accessUnits.size(); ++i) {
        // Starts just before unit 100 is sent, so the first 100 units, the making of the scaler
        // and the early growth of buffers are left out.
        if (i == kWarmUp) {
            allocations::start();
            start = Clock::now();
        }
        const auto& unit = clip.accessUnits[i];
        // libavcodec may read past the end of the data, so zeroed padding follows it while
        // packet->size gives the real length. The vector keeps its capacity between frames and
        // reallocates only for a larger unit.
        padded.assign(unit.begin(), unit.end());
        padded.resize(unit.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
        packet->data = padded.data();
        packet->size = static_cast<int>(unit.size());
        avcodec_send_packet(context, packet);
        while (avcodec_receive_frame(context, frame) == 0) {
            // Returns the same scaler as long as size and format stay unchanged, so a steady clip
            // sets it up once, during the warm-up.
            scaler = sws_getCachedContext(scaler, frame->width, frame->height,
                static_cast<AVPixelFormat>(frame->format), frame->width, frame->height, AV_PIX_FMT_BGR24,
                SWS_BILINEAR, nullptr, nullptr, nullptr);
            std::uint8_t* planes[1] = {bgr.data()};
            int strides[1] = {frame->width * 3};
            sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
            ++delivered;
        }
    }
    // Taken before the clean-up below, so freeing the decoder and scaler counts towards neither
    // figure.
    allocated = allocations::stop();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    Result result;
    result.fps = (delivered - kWarmUp) / seconds;
    result.allocationsPerFrame = static_cast<double>(allocated) / (delivered - kWarmUp);
    return result;
}

// The session's two threads over an in-memory channel holding the clip.
Result decodeThroughSession(const Clip& clip)
{
    using namespace device::link;
    SessionLayer layer;
    const int frames = static_cast<int>(clip.accessUnits.size());
    std::mutex lock;
    std::condition_variable done;
    std::atomic<int> delivered{0};
    std::uint64_t allocated = 0;
    Clock::time_point started;
    Clock::time_point finished;
    layer.set_frame_callback([&](const std::uint8_t*, int, int, const _mouse_data&) {
        // The number comes from the atomic increment itself, so exactly one call sees 100. The
        // clock starts once that frame is delivered, leaving frames - kWarmUp deliveries to time.
        const int n = ++delivered;
        if (n == kWarmUp) {
            allocations::start();
            started = Clock::now();
        }
        if (n == frames) {
            allocated = allocations::stop();
            std::lock_guard<std::mutex> guard(lock);
            finished = Clock::now();
            done.notify_all();
        }
    });
    // The whole clip is fed in before the session receives the transport, so no capture or radio
    // rate paces the input. The clip is captured by reference and must outlive the session.
    layer.session_set_transport_factory(0, [&](const std::string&) {
        auto transport = std::make_unique<bluetooth::BufferTransport>();
        transport->feed(clip.linkBytes);
        return transport;
    });
    layer.session_reset(0);
    layer.set_decoder_frame_size(0, kWidth, kHeight);
    layer.link_open_result_clear();
    // The factory above ignores the string it is given, so the choice of transport does not depend
    // on this address.
    layer.nativeStartByMac("00-00-00-00-00-01", 0);
    layer.link_open_result_wait(std::chrono::seconds(5));
    {
        std::unique_lock<std::mutex> guard(lock);
        done.wait_for(guard, std::chrono::seconds(120), [&] { return delivered.load() >= frames; });
    }
    const SessionStatistics statistics = layer.session_statistics(0);
    layer.NativeExit(0);
    // The callback refers to local variables that are destroyed before layer, which was declared
    // first and so goes last. Removing it here keeps the layer from holding references to dead
    // objects.
    layer.set_frame_callback(nullptr);
    Result result;
    result.fps = (frames - kWarmUp) / std::chrono::duration<double>(finished - started).count();
    result.allocationsPerFrame = static_cast<double>(allocated) / (frames - kWarmUp);
    result.scalerSetups = statistics.scalerSetups;
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    av_log_set_level(AV_LOG_ERROR);
    // At least 150 frames are used, so at least 50 remain after the warm-up and the divisions by
    // frames - kWarmUp stay above zero. An argument that is not a number reads as 0 and also gives
    // 150.
    const int frames = argc > 1 ? std::max(kWarmUp + 50, std::atoi(argv[1])) : 900;
    std::printf("encoding a %d x %d clip of %d frames...\n", kWidth, kHeight, frames);
    const Clip clip = makeClip(frames);
    std::size_t bytes = 0;
    for (const auto& unit : clip.accessUnits)
        bytes += unit.size();
    // The link figure is larger because it includes the packet framing, the information words and
    // the one extra frame.
    std::printf("clip: %zu bytes of H.264, %zu bytes on the link\n", bytes, clip.linkBytes.size());

    Result plain;
    Result session;
    // The two decoders alternate within each run, so a slow spell of the machine tends to affect
    // both. The whole Result of the fastest run is kept, so its allocation figure belongs to the
    // same run as its speed.
    for (int run = 0; run < kRuns; ++run) {
        const Result p = decodePlain(clip);
        const Result s = decodeThroughSession(clip);
        if (p.fps > plain.fps)
            plain = p;
        if (s.fps > session.fps)
            session = s;
    }
    std::printf("plain libavcodec decode + BGR:    %8.1f frames/s, %.2f allocations per frame\n", plain.fps,
        plain.allocationsPerFrame);
    std::printf("link decode thread (parse+decode+BGR): %8.1f frames/s, %.2f allocations per frame, %u "
                "scaler set-up(s)\n",
        session.fps, session.allocationsPerFrame, session.scalerSetups);
    // Compares the best run of each side, which need not be the same run. A value of 0.9 means the
    // session reaches 90 percent of the plain decoder's frame rate.
    std::printf("ratio (decode thread / plain):    %8.3f\n", session.fps / plain.fps);
    return 0;
}
