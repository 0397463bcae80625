#include "H264Decoder.h"
#include "LinkLog.h"
#include "SessionState.h"

#include <chrono>

extern "C" {
#include <libavutil/frame.h>
}

namespace device::link {

namespace {

struct DecodeStatistics {
    std::int64_t sumMicroseconds = 0;
    int count = 0;
};

class DecodeLoop {
public:
    explicit DecodeLoop(DeviceSession& session)
        : m_session(session)
        , m_context(session.decode)
        , m_converter(kDeliveryBufferSize)
    {
    }

    void run()
    {
        const auto poll = std::chrono::milliseconds(200);
        while (m_context.stopState.load() == EStreamState_Running) {
            const frame_slot* slot = m_context.consumerPool.waitFront(poll);
            if (slot == nullptr)
                continue;
            if (m_context.stopState.load() != EStreamState_Running)
                break;
            handle(*slot);
            const bool referenced = slot->producer_df != nullptr;
            m_context.consumerPool.release();
            if (!referenced)
                linkLog(kTagDecode, "ERROR: producer_df NULL");
        }
        linkLog(kTagDecode, "thread vdecode exit");
    }

private:
    void handle(const frame_slot& slot)
    {
        if (slot.length == 0)
            return; // a frame dropped by a restart
        if (slot.flags & EPutFlag_Restart) {
            const int width = m_context.frameWidth.load();
            const int height = m_context.frameHeight.load();
            linkLog(kTagDecode, "restart 264 frm:%d * %d", width, height);
            m_started = m_decoder.restart(width, height);
        } else if (!m_started) {
            linkLog(kTagDecode, "didn't get firstframeflag");
            return;
        }
        if (!m_decoder.started())
            return;
        const auto begin = std::chrono::steady_clock::now();
        const int sent = m_decoder.send(slot.data, slot.length, makeMouseData(slot.info));
        int pictures = 0;
        _mouse_data side;
        if (sent >= 0) {
            while (const AVFrame* picture = m_decoder.receive(side)) {
                ++pictures;
                deliver(picture, side, slot.length);
            }
        }
        if (sent < 0)
            linkLog(kTagDecode, "decode frame error:%d", sent);
        else if (pictures == 0)
            linkLog(kTagDecode, "no picture decoded");
        m_statistics.sumMicroseconds
            += std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin)
                   .count();
        if (++m_statistics.count == 100) {
            linkLog(kTagDecode, "The average decode time is %d us",
                static_cast<int>(m_statistics.sumMicroseconds / m_statistics.count));
            m_statistics = {};
        }
    }

    void deliver(const AVFrame* picture, const _mouse_data& side, std::size_t bytes)
    {
        ++m_context.framesThisSecond;
        ++m_context.framesTotal;
        m_context.bitsThisSecond += bytes * 8;
        if (!m_session.frameCallback)
            return;
        // Every picture goes on with its own size, which the consumer checks
        // against the region it asked for; only one larger than the delivery
        // buffer cannot be handed on.
        const std::uint8_t* bgr = m_converter.convert(picture);
        if (bgr == nullptr) {
            linkLog(kTagDecode, "picture of %d x %d does not fit the delivery buffer, skipped",
                picture->width, picture->height);
            return;
        }
        m_context.scalerSetups = static_cast<std::uint32_t>(m_converter.scalerSetups());
        m_session.frameCallback(bgr, picture->width, picture->height, side);
    }

    DeviceSession& m_session;
    DecodeContext& m_context;
    H264Decoder m_decoder;
    BgrConverter m_converter;
    bool m_started = false;
    DecodeStatistics m_statistics;
};

} // namespace

void runDecodeThread(DeviceSession& s)
{
    {
        DecodeLoop loop(s);
        loop.run();
    }
    std::lock_guard<std::mutex> lock(s.lock);
    s.decode.stopState = EStreamState_Ended;
    s.decodeEnded = true;
    s.endedCondition.notify_all();
}

} // namespace device::link
