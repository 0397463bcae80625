#include "LinkLog.h"
#include "SessionState.h"
#include "bluetooth/SerialTransport.h"
#include "bluetooth/TransportSettings.h"

#include <cstdio>

namespace device::link {

namespace {

void waitForStop(DeviceSession& s)
{
    std::unique_lock<std::mutex> lock(s.lock);
    s.stopCondition.wait(lock, [&] { return s.stopRequested(); });
}

std::shared_ptr<LinkProtocol> makeLink(DeviceSession& s)
{
    const std::string address = s.address;
    std::unique_ptr<bluetooth::SerialTransport> transport
        = s.transportFactory ? s.transportFactory(address) : bluetooth::makeTransport(address);
    return std::make_shared<LinkProtocol>(std::move(transport), s.number, s.timings);
}

// Takes over what was queued before the link ran; from now on requests and
// commands go straight to the link.
void adoptPreStart(DeviceSession& s, const std::shared_ptr<LinkProtocol>& link)
{
    std::lock_guard<std::mutex> lock(s.lock);
    link->adoptRequests(s.preStart, static_cast<std::size_t>(std::max(s.preStartCount, 0)));
    s.preStartCount = -1;
    if (s.preCommandPending) {
        link->placeCommand(s.preCommand, s.preCommandLength);
        s.preCommandPending = false;
    }
    s.protocol = link;
}

void handleEvent(DeviceSession& s, LinkProtocol& link, std::uint32_t flags)
{
    ++s.eventsReceived;
    // An idle device tells the host every second that it is there: those
    // status events alone would fill the log.
    if (!(flags & (ELinkFlag_ButtonDown | ELinkFlag_ButtonUp | ELinkFlag_RawMessage)))
        return;
    linkLog(kTagStream, "recv cmd");
    if (flags & ELinkFlag_ButtonDown)
        linkLog(kTagStream, "BUTTON %d is down", link.buttonNumber());
    else if (flags & ELinkFlag_ButtonUp)
        linkLog(kTagStream, "BUTTON %d is up", link.buttonNumber());
    else if (flags & ELinkFlag_RawMessage) {
        linkLog(kTagStream, "RAW MSG from device!");
        if (s.rawCallback)
            s.rawCallback(link.eventData(), static_cast<unsigned>(link.eventLength()));
    }
}

void runLink(DeviceSession& s, LinkProtocol& link)
{
    const oal::MonotonicClock& clock = s.linkClock();
    const std::int64_t startTime = wholeSeconds(clock);
    std::int64_t mark = startTime;
    s.lastData = startTime;
    bool sawFirstFrame = false;
    bool droppingFrame = false;
    std::uint32_t flags = 0;
    while (true) {
        const std::int64_t now = wholeSeconds(clock);
        if (now != mark) {
            mark = now;
            const std::uint64_t bits = link.takeReceivedBits();
            const std::uint32_t frames = s.decode.framesThisSecond.exchange(0);
            const std::uint64_t decodedBits = s.decode.bitsThisSecond.exchange(0);
            if (bits > 0) {
                char line[256];
                std::snprintf(line, sizeof line, "Camera:%d fps, %d kbps, total time: %i\n",
                    static_cast<int>(frames), static_cast<int>(decodedBits / 1024),
                    static_cast<int>(now - startTime));
                s.setStatus(line);
            }
        }
        if (flags != 0) {
            s.lastData = now;
        } else if (now - s.lastData >= s.timings.silenceLimitSeconds) {
            linkLog(kTagStream, "connection no data, lost");
            s.linkState = ELinkState_Lost;
            if (s.lostCallback)
                s.lostCallback(s.streamState.load());
            waitForStop(s);
            return;
        }
        if (s.stopRequested())
            return;

        flags = 0;
        const std::uint8_t* data = nullptr;
        const int result = link.receive(data, flags);
        if (s.stopRequested())
            return;
        if (result < 0)
            continue;
        if (result == 0) {
            if (flags & ELinkFlag_Event)
                handleEvent(s, link, flags);
            if (flags == 0)
                link.waitForData(std::chrono::milliseconds(10));
            continue;
        }
        link.addReceivedBits(static_cast<std::uint64_t>(result) * 8);
        if (!(flags & ELinkFlag_OutOfBand)) {
            if (flags != 0 || sawFirstFrame)
                sawFirstFrame = true;
            else
                linkLog(kTagStream, "get bad first frame");
        }
        if (flags & ELinkFlag_FrameStart)
            droppingFrame = false;
        else if (droppingFrame)
            continue;
        const int put
            = s.producerPool.put(data, static_cast<std::size_t>(result), flags, 0, &link.frameInfo());
        if (put == -7)
            return; // the session is stopping
        if (put < 0) {
            // A refusal does not clear by waiting: drop the rest of this
            // frame and keep reading the link.
            linkLog(kTagStream, "data add fail:%d, %x, %d", put, flags, result);
            droppingFrame = true;
        }
    }
}

} // namespace

void runStreamThread(DeviceSession& s)
{
    char line[256];
    std::snprintf(line, sizeof line, "connecting %s\n", s.name);
    s.setStatus(line);
    s.linkState = ELinkState_Opening;

    std::shared_ptr<LinkProtocol> link = makeLink(s);
    adoptPreStart(s, link);
    linkLog(kTagStream, "access open: start(%d)", s.streamState.load());
    const int opened = link->open(s.address, s.port);
    // The state is set before the result is published: a caller woken by
    // the result sends its first command at once, and only an open link
    // takes commands.
    // The outcome is logged before it is published, so the log reads in
    // the order a caller sees.
    s.linkState = opened >= 0 ? ELinkState_Open : ELinkState_Lost;
    linkLog(kTagStream, opened >= 0 ? "access open: success" : "access open: failed");
    s.openResult->publish(opened >= 0 ? 1 : 0);
    if (opened < 0)
        waitForStop(s);
    else
        runLink(s, *link);

    link->shutdown();
    {
        std::lock_guard<std::mutex> lock(s.lock);
        s.protocol.reset();
    }
    link->close();
    link.reset();
    s.setStatus("thread stream exit\n");
    std::lock_guard<std::mutex> lock(s.lock);
    s.streamState = EStreamState_Ended;
    s.streamEnded = true;
    s.endedCondition.notify_all();
}

} // namespace device::link
