#include "LinkLog.h"
#include "SessionState.h"
#include "bluetooth/SerialTransport.h"

#include <algorithm>
#include <cstring>

namespace device::link {

namespace {

struct Callbacks {
    std::mutex lock;
    FrameCallback frame;
    ConnectionLostCallback lost;
    RawMessageCallback raw;
};

std::shared_ptr<LinkProtocol> runningLink(DeviceSession& s)
{
    std::lock_guard<std::mutex> lock(s.lock);
    return s.protocol;
}

} // namespace

struct SessionLayer::State {
    DeviceSession sessions[kSessionCount];
    Callbacks callbacks;
    LinkOpenResult linkOpen;
};

SessionLayer::SessionLayer()
    : m_state(std::make_unique<State>())
{
    for (DeviceSession& s : m_state->sessions)
        s.openResult = &m_state->linkOpen;
}

SessionLayer::~SessionLayer()
{
    bool abandoned = false;
    for (int session = 0; session < kSessionCount; ++session) {
        DeviceSession& s = m_state->sessions[session];
        if (!s.abandoned && (s.streamThread || s.decodeThread))
            NativeExit(session);
        abandoned = abandoned || s.abandoned;
    }
    // Threads that outlived their session still use its state: it stays.
    if (abandoned) {
        linkLog(kTagSession, "session layer ends with threads still running: its state is kept");
        (void)m_state.release();
    }
}

DeviceSession* SessionLayer::sessionAt(int session)
{
    return session >= 0 && session < kSessionCount ? &m_state->sessions[session] : nullptr;
}

void DeviceSession::setStatus(const std::string& text)
{
    linkLog(kTagStream, "%s", text.c_str());
    std::lock_guard<std::mutex> guard(lock);
    statusLine = text.substr(0, 255);
    statusChanged = true;
}

void LinkOpenResult::publish(int value)
{
    std::lock_guard<std::mutex> guard(lock);
    set = true;
    result = value;
    published.notify_all();
}

void SessionLayer::link_open_result_clear()
{
    LinkOpenResult& linkOpen = m_state->linkOpen;
    std::lock_guard<std::mutex> lock(linkOpen.lock);
    linkOpen.set = false;
    linkOpen.result = 0;
}

int SessionLayer::link_open_result_wait(std::chrono::milliseconds timeout)
{
    LinkOpenResult& linkOpen = m_state->linkOpen;
    std::unique_lock<std::mutex> lock(linkOpen.lock);
    if (!linkOpen.published.wait_for(lock, timeout, [&] { return linkOpen.set; }))
        return -1;
    return linkOpen.result;
}

void SessionLayer::set_frame_callback(FrameCallback callback)
{
    std::lock_guard<std::mutex> lock(m_state->callbacks.lock);
    m_state->callbacks.frame = std::move(callback);
}

void SessionLayer::set_connection_lost_callback(ConnectionLostCallback callback)
{
    std::lock_guard<std::mutex> lock(m_state->callbacks.lock);
    m_state->callbacks.lost = std::move(callback);
}

void SessionLayer::set_raw_message_callback(RawMessageCallback callback)
{
    std::lock_guard<std::mutex> lock(m_state->callbacks.lock);
    m_state->callbacks.raw = std::move(callback);
}

void SessionLayer::session_set_transport_factory(int session, TransportFactory factory)
{
    if (DeviceSession* s = sessionAt(session))
        s->transportFactory = std::move(factory);
}

void SessionLayer::session_set_clock(int session, const oal::MonotonicClock* clock)
{
    if (DeviceSession* s = sessionAt(session))
        s->clock = clock;
}

void SessionLayer::session_set_timings(int session, const LinkTimings& timings)
{
    if (DeviceSession* s = sessionAt(session))
        s->timings = timings;
}

int SessionLayer::session_reset(int session)
{
    DeviceSession* s = sessionAt(session);
    if (s == nullptr || s->abandoned)
        return -1;
    std::lock_guard<std::mutex> lock(s->lock);
    if (!s->streamEnded || !s->decodeEnded)
        return -1;
    s->number = session;
    std::memset(s->name, 0, sizeof s->name);
    std::memset(s->address, 0, sizeof s->address);
    s->port = 1;
    std::memset(s->preStart, 0, sizeof s->preStart);
    s->preStartCount = 0;
    s->preCommandLength = 0;
    s->preCommandPending = false;
    s->started = false;
    s->streamState = EStreamState_Ended;
    s->protocol.reset();
    s->linkState = ELinkState_Idle;
    s->lastData = 0;
    s->decode.stopState = EStreamState_Ended;
    s->decode.frameWidth = 0;
    s->decode.frameHeight = 0;
    s->decode.framesThisSecond = 0;
    s->decode.bitsThisSecond = 0;
    s->decode.framesTotal = 0;
    s->decode.scalerSetups = 0;
    s->decode.session = session;
    s->statusLine.clear();
    s->statusChanged = false;
    return 0;
}

int SessionLayer::startSession(const char* address, int port, const char* name, int session)
{
    DeviceSession* s = sessionAt(session);
    if (s == nullptr || s->abandoned || address == nullptr)
        return -1;
    installTransportLog();
    {
        std::lock_guard<std::mutex> lock(s->lock);
        if (!s->streamEnded || !s->decodeEnded) {
            linkLog(kTagSession, "session %d is running already", session);
            return -1;
        }
        s->statusLine.clear();
        std::snprintf(s->name, sizeof s->name, "%s", name);
        std::snprintf(s->address, sizeof s->address, "%s", address);
        s->port = port;
        s->started = true;
        s->lastData = 0;
        s->linkState = ELinkState_Idle;
        s->number = session;
        s->decode.session = session;
        s->streamState = EStreamState_Running;
        s->decode.stopState = EStreamState_Running;
        s->streamEnded = false;
        s->decodeEnded = false;
        std::lock_guard<std::mutex> callbacks(m_state->callbacks.lock);
        s->frameCallback = m_state->callbacks.frame;
        s->lostCallback = m_state->callbacks.lost;
        s->rawCallback = m_state->callbacks.raw;
    }
    s->producerPool.init(kProducerSlotSize, kPoolSlots);
    s->decode.consumerPool.init(0, kPoolSlots);
    s->producerPool.addConsumer(&s->decode.consumerPool);
    try {
        s->decodeThread = std::make_unique<DecodeThread>(*s);
        s->decodeThread->start();
    } catch (const std::exception&) {
        linkLog(kTagSession, "create decode thread failed");
        s->decodeThread.reset();
        {
            std::lock_guard<std::mutex> lock(s->lock);
            s->decodeEnded = true;
            s->streamEnded = true;
            s->started = false;
        }
        // No link will open: say so instead of leaving the caller waiting.
        s->openResult->publish(0);
        return -1;
    }
    try {
        s->streamThread = std::make_unique<StreamThread>(*s);
        s->streamThread->start();
    } catch (const std::exception&) {
        linkLog(kTagSession, "create stream thread failed");
        s->streamThread.reset();
        {
            std::lock_guard<std::mutex> lock(s->lock);
            s->streamEnded = true;
        }
        s->openResult->publish(0);
        NativeExit(session);
        return -1;
    }
    return 0;
}

int SessionLayer::nativeStart(const char* address, int port, int, int session)
{
    return startSession(address, port, "", session);
}

int SessionLayer::nativeStartByMac(const char* address, int session)
{
    linkLog(kTagSession, "nativeStartByMac");
    return startSession(address, 1, "Quillpad", session);
}

int SessionLayer::NativeExit(int session)
{
    DeviceSession* s = sessionAt(session);
    if (s == nullptr)
        return -1;
    linkLog(kTagSession, "NativeExit: wait for threads exit");
    // Every wait of the two threads ends now, so the stop is cooperative
    // and quick; the joins below follow loops that have returned.
    requestSessionStop(*s);
    bool ended;
    {
        std::unique_lock<std::mutex> lock(s->lock);
        ended = s->endedCondition.wait_for(
            lock, s->timings.stopTimeout, [&] { return s->streamEnded && s->decodeEnded; });
    }
    if (!ended) {
        // Joining now could wait for ever. The threads keep the session's
        // state, which therefore stays as it is and is never used again.
        linkLog(kTagSession, "NativeExit: threads did not end in time, session %d abandoned", session);
        s->abandoned = true;
        (void)s->streamThread.release();
        (void)s->decodeThread.release();
        return -1;
    }
    if (s->streamThread) {
        s->streamThread->stop();
        s->streamThread.reset();
    }
    if (s->decodeThread) {
        s->decodeThread->stop();
        s->decodeThread.reset();
    }
    s->producerPool.removeConsumer(&s->decode.consumerPool);
    s->producerPool.destroy();
    s->decode.consumerPool.destroy();
    {
        std::lock_guard<std::mutex> lock(s->lock);
        s->started = false;
    }
    linkLog(kTagSession, "NativeExit: all threads exited");
    return 0;
}

int SessionLayer::UDC_req_ack(int session, const std::uint8_t* command, std::size_t length,
    std::uint8_t* reply, std::size_t capacity, std::size_t* replyLength, bool noWait)
{
    DeviceSession* s = sessionAt(session);
    std::shared_ptr<LinkProtocol> link = s ? runningLink(*s) : nullptr;
    // Only an open link takes commands: one that failed to open or was
    // lost is no longer read, so no acknowledgement could ever arrive.
    if (!link || !s->started || s->linkState.load() != ELinkState_Open) {
        linkLog(kTagSession, "[ERROR]:The session has not been started.UDC_req_ack not allowed yet.");
        return -1;
    }
    return link->exchangeCommand(command, length, reply, capacity, replyLength, noWait);
}

int SessionLayer::session_queue_command(const std::uint8_t* command, std::size_t length, int session)
{
    DeviceSession* s = sessionAt(session);
    if (s == nullptr || length > kMaxSendPayload)
        return -1;
    std::lock_guard<std::mutex> lock(s->lock);
    if (s->protocol)
        return s->protocol->placeCommand(command, length) ? 0 : -1;
    if (s->preCommandPending)
        return -1;
    std::memcpy(s->preCommand, command, length);
    s->preCommandLength = length;
    s->preCommandPending = true;
    return 0;
}

int SessionLayer::session_queue_push(int session, const std::uint8_t* bytes, std::size_t length)
{
    DeviceSession* s = sessionAt(session);
    std::shared_ptr<LinkProtocol> link = s ? runningLink(*s) : nullptr;
    return link && link->placePush(bytes, length) ? 1 : 0;
}

int SessionLayer::param_request(int session, const char* name, int value, int type, ReplyCallback callback)
{
    DeviceSession* s = sessionAt(session);
    if (s == nullptr || name == nullptr)
        return -1;
    if (std::strcmp(name, "FrameSize") == 0) {
        s->decode.frameWidth = static_cast<int>(static_cast<std::uint32_t>(value) / 65536);
        s->decode.frameHeight = static_cast<int>(static_cast<std::uint32_t>(value) % 65536);
    }
    t_param_request request{};
    std::snprintf(request.name, sizeof request.name, "%s", name);
    request.value = value;
    request.type = type;
    request.callback = callback;
    request.session = session;

    std::shared_ptr<LinkProtocol> link;
    std::uint32_t ticket = 0;
    {
        std::lock_guard<std::mutex> lock(s->lock);
        if (!s->protocol) {
            if (s->preStartCount < 0 || s->preStartCount >= static_cast<int>(kRequestQueueSize))
                return -1;
            s->preStart[s->preStartCount++] = request;
            return 0;
        }
        link = s->protocol;
        ticket = link->queueRequest(request);
    }
    if (ticket == 0)
        return -1;
    if (type != ERequestType_VideoOn && type != ERequestType_VideoOff)
        return 0;
    const int answer = link->waitForReply(ticket, s->timings.videoSwitchTimeout);
    if (answer == -2)
        linkLog(kTagSession, "no answer to the video switch");
    return answer == 0 ? 0 : -1;
}

int SessionLayer::param_set(int session, const char* name, int value)
{
    return param_request(session, name, value, ERequestType_Set, nullptr);
}

int SessionLayer::param_query(int session, const char* name, ReplyCallback callback)
{
    return param_request(session, name, 0, ERequestType_Query, callback);
}

int SessionLayer::set_frame_size(int width, int height, int session)
{
    return param_request(session, "FrameSize", width * 65536 + height, ERequestType_Set, nullptr);
}

int SessionLayer::set_frame_rate(int rate, int session)
{
    return param_request(session, "FrameRate", rate, ERequestType_Set, nullptr);
}

int SessionLayer::set_bit_rate(int rate, int session)
{
    linkLog(kTagSession, "setbitrate: %d", rate);
    return param_request(session, "BitRate", rate, ERequestType_Set, nullptr);
}

int SessionLayer::set_infrared(int value, int session)
{
    return param_request(session, "Infrared", value, ERequestType_Set, nullptr);
}

int SessionLayer::set_record(int value, int session)
{
    return param_request(session, "Record", value, ERequestType_Set, nullptr);
}

int SessionLayer::set_duplex(int session, int value)
{
    return param_request(session, "DuplexA", value, ERequestType_Set, nullptr);
}

int SessionLayer::start_video(int session)
{
    return param_request(session, "StartAV", 0, ERequestType_VideoOn, nullptr);
}

int SessionLayer::stop_video(int session)
{
    return param_request(session, "StopAV", 0, ERequestType_VideoOff, nullptr);
}

void SessionLayer::set_decoder_frame_size(int session, int width, int height)
{
    if (DeviceSession* s = sessionAt(session)) {
        s->decode.frameWidth = width / 16 * 16;
        s->decode.frameHeight = height / 16 * 16;
    }
}

void SessionLayer::decoder_frame_size(int session, int& width, int& height)
{
    DeviceSession* s = sessionAt(session);
    width = s ? s->decode.frameWidth.load() : 0;
    height = s ? s->decode.frameHeight.load() : 0;
}

int SessionLayer::session_link_lost(int session)
{
    DeviceSession* s = sessionAt(session);
    if (s == nullptr)
        return 1;
    {
        std::lock_guard<std::mutex> lock(s->lock);
        if (s->started && s->streamEnded)
            return 1;
    }
    const int state = s->linkState.load();
    if (state == ELinkState_Lost)
        return 1;
    if (state != ELinkState_Open)
        return 0;
    return wholeSeconds(s->linkClock()) - s->lastData.load() > s->timings.silenceLimitSeconds ? 1 : 0;
}

bool SessionLayer::status_line_changed(int session)
{
    DeviceSession* s = sessionAt(session);
    if (s == nullptr)
        return false;
    std::lock_guard<std::mutex> lock(s->lock);
    return s->statusChanged;
}

std::string SessionLayer::status_line_take(int session)
{
    DeviceSession* s = sessionAt(session);
    if (s == nullptr)
        return {};
    std::lock_guard<std::mutex> lock(s->lock);
    s->statusChanged = false;
    return s->statusLine;
}

int SessionLayer::device_info_received(int session)
{
    DeviceSession* s = sessionAt(session);
    std::shared_ptr<LinkProtocol> link = s ? runningLink(*s) : nullptr;
    return link && link->deviceInfoReceived() ? 1 : 0;
}

int SessionLayer::device_info_list_count(int session, int list)
{
    DeviceSession* s = sessionAt(session);
    std::shared_ptr<LinkProtocol> link = s ? runningLink(*s) : nullptr;
    if (!link || list < 0 || list > 3 || !link->deviceInfoReceived())
        return 0;
    // The device's count, bounded by the values the block can hold.
    return static_cast<int>(std::min<std::uint32_t>(link->deviceInfo().lists[list].count, 20));
}

std::int64_t SessionLayer::device_info_list_value(int session, int list, int index)
{
    DeviceSession* s = sessionAt(session);
    std::shared_ptr<LinkProtocol> link = s ? runningLink(*s) : nullptr;
    if (!link || list < 0 || list > 3 || index < 0 || !link->deviceInfoReceived())
        return -1;
    const t_device_info info = link->deviceInfo();
    const std::uint32_t count = std::min<std::uint32_t>(info.lists[list].count, 20);
    if (static_cast<std::uint32_t>(index) >= count)
        return -1;
    return info.lists[list].values[index];
}

SessionStatistics SessionLayer::session_statistics(int session)
{
    SessionStatistics statistics;
    if (DeviceSession* s = sessionAt(session)) {
        statistics.framesDecoded = s->decode.framesTotal.load();
        statistics.scalerSetups = s->decode.scalerSetups.load();
        statistics.eventsReceived = s->eventsReceived.load();
    }
    return statistics;
}

std::uint64_t SessionLayer::session_frames_decoded(int session)
{
    DeviceSession* s = sessionAt(session);
    return s ? s->decode.framesTotal.load() : 0;
}

} // namespace device::link
