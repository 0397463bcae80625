#include "device/link/LinkProtocol.h"

#include "LinkLog.h"
#include "bluetooth/SerialTransport.h"

#include <algorithm>
#include <cstring>

namespace device::link {

namespace {
int replyCodeFor(int requestType)
{
    return requestType == ERequestType_Query ? EPacketCode_QueryReply : EPacketCode_SetReply;
}
} // namespace

std::int64_t wholeSeconds(const oal::MonotonicClock& clock)
{
    return oal::clockNowNanoseconds(clock) / 1000000000;
}

LinkProtocol::LinkProtocol(
    std::unique_ptr<bluetooth::SerialTransport> transport, int session, const LinkTimings& timings)
    : m_transport(std::move(transport))
    , m_session(session)
    , m_timings(timings)
{
}

LinkProtocol::~LinkProtocol()
{
    shutdown();
    close();
}

int LinkProtocol::open(const char* address, int port)
{
    if (!m_transport || m_transport->open(address, port, m_timings.connectTimeout) < 0) {
        linkLog(kTagProtocol, "socket open error");
        return -1;
    }
    m_reader.reset();
    m_inFlight = {};
    // The information block answers this query; until it is in (or the
    // reply time runs out) nothing else is sent, so the reply cannot be
    // taken for the answer to a request queued before the open.
    m_writer.begin(EPacketCode_Query);
    m_writer.addEntry("AllInfo", "1");
    if (sendPacket(m_writer)) {
        m_inFlight.kind = EInFlight_Info;
        m_inFlight.replyCode = EPacketCode_QueryReply;
        m_inFlight.sentAt = std::chrono::steady_clock::now();
    }
    return 0;
}

int LinkProtocol::close()
{
    if (m_transport && m_transport->isOpen())
        m_transport->close();
    return 0;
}

bool LinkProtocol::sendPacket(PacketWriter& writer)
{
    std::size_t size = 0;
    const std::uint8_t* bytes = writer.finish(size);
    return m_transport->send(bytes, size) == static_cast<int>(size);
}

bool LinkProtocol::waitForData(std::chrono::milliseconds timeout)
{
    return m_transport && m_transport->waitForData(timeout);
}

int LinkProtocol::pushRaw(const std::uint8_t* bytes, std::size_t length)
{
    m_writer.begin(EPacketCode_RawPush);
    if (!m_writer.addRaw(bytes, length))
        return 0;
    sendPacket(m_writer);
    return 1;
}

// ---- other threads --------------------------------------------------------

std::uint32_t LinkProtocol::queueRequest(const t_param_request& request)
{
    std::lock_guard<std::mutex> lock(m_requestLock);
    if (m_closing || m_requestCount >= kRequestQueueSize)
        return 0;
    t_param_request& queued = m_requests[m_requestCount++];
    queued = request;
    queued.name[sizeof queued.name - 1] = 0;
    if (++m_nextTicket == 0)
        ++m_nextTicket;
    queued.ticket = m_nextTicket;
    return queued.ticket;
}

void LinkProtocol::adoptRequests(const t_param_request* requests, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        queueRequest(requests[i]);
}

int LinkProtocol::waitForReply(std::uint32_t ticket, std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_requestLock);
    // Tickets are answered in the order they were queued.
    const bool answered = m_replyCondition.wait_for(lock, timeout,
        [&] { return m_closing || static_cast<std::int32_t>(m_completedTicket - ticket) >= 0; });
    if (static_cast<std::int32_t>(m_completedTicket - ticket) < 0)
        return answered ? -1 : -2;
    return m_ticketAccepted[ticket % m_ticketAccepted.size()] ? 0 : -1;
}

void LinkProtocol::completeRequest(std::uint32_t ticket, bool accepted)
{
    std::lock_guard<std::mutex> lock(m_requestLock);
    m_ticketAccepted[ticket % m_ticketAccepted.size()] = accepted;
    m_completedTicket = ticket;
    m_replyCondition.notify_all();
}

bool LinkProtocol::placeCommand(const std::uint8_t* command, std::size_t length)
{
    std::lock_guard<std::mutex> lock(m_commandLock);
    if (m_closing || m_commandBusy || length > kMaxSendPayload)
        return false;
    std::memcpy(m_command, command, length);
    m_commandLength = length;
    m_commandPending = true;
    m_commandBusy = true;
    m_commandWaiting = false;
    ++m_commandTicket;
    return true;
}

int LinkProtocol::exchangeCommand(const std::uint8_t* command, std::size_t length, std::uint8_t* reply,
    std::size_t capacity, std::size_t* replyLength, bool noWait)
{
    if (length > kMaxSendPayload) {
        linkLog(kTagSession, "command of %d bytes does not fit a packet", static_cast<int>(length));
        return -1;
    }
    std::unique_lock<std::mutex> lock(m_commandLock);
    // One command at a time: a second caller waits for the slot and never
    // sees the first one's acknowledgement.
    if (!m_commandCondition.wait_for(
            lock, m_timings.commandSlotTimeout, [&] { return m_closing || !m_commandBusy; })) {
        linkLog(kTagSession, "command slot busy");
        return -1;
    }
    if (m_closing)
        return -1;
    std::memcpy(m_command, command, length);
    m_commandLength = length;
    m_commandPending = true;
    m_commandBusy = true;
    m_commandWaiting = !noWait;
    const std::uint32_t ticket = ++m_commandTicket;
    if (!noWait) {
        // A packet in flight (the information query of the open, a request)
        // holds the link for up to the reply time, so the acknowledgement's
        // time counts from when the command goes out: otherwise a command
        // placed right behind an unanswered query would race the query's
        // expiry.
        const bool sent = m_commandCondition.wait_for(lock, m_timings.replyTimeout + m_timings.ackTimeout,
            [&] { return m_closing || !m_commandPending || m_ackTicket == ticket; });
        const bool acknowledged = sent && m_commandCondition.wait_for(lock, m_timings.ackTimeout, [&] {
            return m_closing || m_ackTicket == ticket;
        });
        if (!acknowledged || m_ackTicket != ticket) {
            linkLog(kTagSession, "ACK timed out");
            // A command the link has not sent yet is withdrawn; one in flight
            // stays there until the device answers or the reply time ends.
            m_commandPending = false;
            m_commandWaiting = false;
            m_commandBusy = false;
            m_commandCondition.notify_all();
            return -1;
        }
    }
    const std::size_t copied = std::min(m_rawReplyLength, capacity);
    if (reply != nullptr && copied > 0)
        std::memcpy(reply, m_rawReply, copied);
    if (replyLength != nullptr)
        *replyLength = m_rawReplyLength;
    if (!noWait) {
        m_commandWaiting = false;
        m_commandBusy = false;
        m_commandCondition.notify_all();
    }
    return 0;
}

bool LinkProtocol::placePush(const std::uint8_t* bytes, std::size_t length)
{
    std::lock_guard<std::mutex> lock(m_pushLock);
    if (m_closing || m_pushPending || length > kMaxSendPayload)
        return false;
    std::memcpy(m_push, bytes, length);
    m_pushLength = length;
    m_pushPending = true;
    return true;
}

void LinkProtocol::shutdown()
{
    m_closing = true;
    {
        std::lock_guard<std::mutex> lock(m_requestLock);
        m_replyCondition.notify_all();
    }
    std::lock_guard<std::mutex> lock(m_commandLock);
    m_commandCondition.notify_all();
}

t_device_info LinkProtocol::deviceInfo() const
{
    std::lock_guard<std::mutex> lock(m_infoLock);
    return m_deviceInfo;
}

// ---- the receive step (stream thread) --------------------------------------

bool LinkProtocol::sendRequest(const t_param_request& request)
{
    m_writer.begin(request.type == ERequestType_Query ? EPacketCode_Query : EPacketCode_Set);
    switch (request.type) {
    case ERequestType_Query:
    case ERequestType_Set:
    case ERequestType_SetNoReply:
        m_writer.addNumber(request.name, static_cast<std::uint32_t>(request.value));
        break;
    case ERequestType_VideoOn:
        m_writer.addEntry("Video", "1");
        break;
    case ERequestType_VideoOff:
        m_writer.addEntry("Video", "0");
        break;
    default:
        return false;
    }
    sendPacket(m_writer);
    return true;
}

void LinkProtocol::sendPending()
{
    if (idle()) {
        bool taken = false;
        t_param_request request{};
        {
            std::lock_guard<std::mutex> lock(m_requestLock);
            if (m_requestCount > 0) {
                request = m_requests[0];
                std::move(m_requests.begin() + 1,
                    m_requests.begin() + static_cast<std::ptrdiff_t>(m_requestCount), m_requests.begin());
                --m_requestCount;
                taken = true;
            }
        }
        if (taken) {
            const bool sent = sendRequest(request);
            if (sent && request.type != ERequestType_SetNoReply) {
                m_inFlight.kind = EInFlight_Request;
                m_inFlight.replyCode = replyCodeFor(request.type);
                m_inFlight.ticket = request.ticket;
                m_inFlight.callback = request.callback;
                m_inFlight.callbackSession = request.session;
                m_inFlight.sentAt = std::chrono::steady_clock::now();
            } else {
                // Nothing to wait for: sent without reply, or of no known type.
                completeRequest(request.ticket, sent);
            }
        } else {
            std::lock_guard<std::mutex> lock(m_commandLock);
            if (m_commandPending) {
                m_writer.begin(EPacketCode_Command);
                m_writer.addRaw(m_command, m_commandLength);
                sendPacket(m_writer);
                m_commandPending = false;
                m_inFlight.kind = EInFlight_Command;
                m_inFlight.replyCode = EPacketCode_CommandReply;
                m_inFlight.ticket = m_commandTicket;
                m_inFlight.sentAt = std::chrono::steady_clock::now();
                // Its sender's acknowledgement time starts now.
                m_commandCondition.notify_all();
                return;
            }
        }
        if (taken)
            return;
    }
    std::lock_guard<std::mutex> lock(m_pushLock);
    if (m_pushPending) {
        m_writer.begin(EPacketCode_RawPush);
        m_writer.addRaw(m_push, m_pushLength);
        sendPacket(m_writer);
        m_pushPending = false;
    }
}

void LinkProtocol::expireReply()
{
    if (idle() || std::chrono::steady_clock::now() - m_inFlight.sentAt < m_timings.replyTimeout)
        return;
    linkLog(kTagProtocol, "no reply to packet %04d, link freed", m_inFlight.replyCode - 1);
    if (m_inFlight.kind == EInFlight_Request)
        completeRequest(m_inFlight.ticket, false);
    if (m_inFlight.kind == EInFlight_Command) {
        // The owner has given up by now; a late acknowledgement is dropped.
        std::lock_guard<std::mutex> lock(m_commandLock);
        if (!m_commandWaiting && m_commandTicket == m_inFlight.ticket) {
            m_commandBusy = false;
            m_commandCondition.notify_all();
        }
    }
    m_inFlight = {};
}

bool LinkProtocol::parseNumber(const Entry& entry, std::uint32_t& value)
{
    if (entry.valueLength > 8) {
        linkLog(kTagProtocol, "the length of char is too large (%i)", static_cast<int>(entry.valueLength));
        return false;
    }
    return parseHex(entry.value, entry.valueLength, 8, value);
}

void LinkProtocol::storeDeviceInfo(const Entry& entry)
{
    if (entry.valueLength < kDeviceInfoSize)
        linkLog(kTagProtocol, "information block of %d bytes, %d expected",
            static_cast<int>(entry.valueLength), static_cast<int>(kDeviceInfoSize));
    std::uint8_t raw[kDeviceInfoSize] = {};
    std::memcpy(raw, entry.value, std::min(entry.valueLength, kDeviceInfoSize));
    t_device_info info;
    std::memcpy(&info, raw, sizeof info);
    // Words the rest of the system reads are converted; the others stay as
    // the device sent them.
    std::uint32_t word = 0;
    readBigEndianWords(raw, 4, &word, 1);
    info.pairCount = word;
    const std::size_t pairs = std::min<std::uint32_t>(word, 43);
    for (std::size_t p = 0; p < pairs; ++p)
        readBigEndianWords(raw + 4 + p * 8, 4, &info.pairs[p][0], 1);
    for (std::size_t l = 0; l < 4; ++l) {
        const std::uint8_t* list = raw + 348 + l * 92;
        readBigEndianWords(list, 4, &info.lists[l].count, 1);
        const std::size_t values = std::min<std::uint32_t>(info.lists[l].count, 20);
        readBigEndianWords(list + 12, values * 4, info.lists[l].values, values);
    }
    {
        std::lock_guard<std::mutex> lock(m_infoLock);
        m_deviceInfo = info;
    }
    m_deviceInfoReceived = true;
}

int LinkProtocol::handleVideo(const ParsedPacket& packet, const std::uint8_t*& data, std::uint32_t& flags)
{
    std::memset(&m_frameInfo, 0, sizeof m_frameInfo);
    m_videoData = nullptr;
    m_videoLength = 0;
    bool valid = false;
    for (std::size_t i = 0; i < packet.entryCount; ++i) {
        const Entry& entry = packet.entries[i];
        if (entry.nameIs("Ret"))
            valid = entry.valueIs("1");
        else if (entry.nameIs("Info"))
            readBigEndianWords(
                entry.value, std::min(entry.valueLength, kFrameInfoSize), m_frameInfo.words, 7);
        else if (entry.nameIs("Data")) {
            m_videoData = entry.value;
            m_videoLength = entry.valueLength;
        }
    }
    if (!valid)
        return 0;
    const std::uint32_t* w = m_frameInfo.words;
    if (w[0] == 3) {
        flags = ELinkFlag_OutOfBand;
        if (w[3] == 0)
            flags |= ELinkFlag_FrameStart | (w[2] == 0 ? std::uint32_t{ELinkFlag_StreamStart} : 0u);
    } else if (w[3] == 0) {
        flags = ELinkFlag_FrameStart;
        if (w[2] == 0)
            flags |= ELinkFlag_StreamStart;
        if (w[0] == 0 || w[0] == 1)
            flags |= ELinkFlag_KeyWord;
    } else {
        flags = 0;
    }
    data = m_videoData;
    return static_cast<int>(m_videoLength);
}

void LinkProtocol::handleEvent(const ParsedPacket& packet, std::uint32_t& flags)
{
    flags = ELinkFlag_Event;
    m_eventData = nullptr;
    m_eventLength = 0;
    m_skipSendOnce = true;
    if (packet.entryCount == 0)
        return;
    const Entry& first = packet.entries[0];
    std::uint32_t number = 0;
    if (first.nameIs("MessageRaw")) {
        flags |= ELinkFlag_RawMessage;
        m_eventData = first.value;
        m_eventLength = first.valueLength;
        return;
    }
    if (first.nameIs("ButtonDown"))
        flags |= ELinkFlag_ButtonDown;
    else if (first.nameIs("ButtonUp"))
        flags |= ELinkFlag_ButtonUp;
    if (parseNumber(first, number))
        m_button = static_cast<int>(number);
}

void LinkProtocol::handleCommandReply(const ParsedPacket& packet, std::uint32_t& flags)
{
    std::lock_guard<std::mutex> lock(m_commandLock);
    if (m_inFlight.kind != EInFlight_Command) {
        linkLog(kTagProtocol, "command reply with no command in flight, dropped");
        return;
    }
    m_rawReplyLength = std::min(packet.payloadLength, kRawReplySize);
    std::memcpy(m_rawReply, packet.payload, m_rawReplyLength);
    m_ackTicket = m_inFlight.ticket;
    if (!m_commandWaiting && m_commandTicket == m_inFlight.ticket)
        m_commandBusy = false;
    m_commandCondition.notify_all();
    m_inFlight = {};
    flags = ELinkFlag_CommandReply;
}

void LinkProtocol::handleReply(const ParsedPacket& packet)
{
    if (packet.code == EPacketCode_QueryReply && packet.entryCount > 0 && packet.entries[0].nameIs("AllInfo"))
        storeDeviceInfo(packet.entries[0]);
    const bool accepted = packet.code != EPacketCode_SetReply
        || (packet.entryCount > 0 && packet.entries[0].nameIs("Ret") && packet.entries[0].valueIs("1"));
    if (idle() || m_inFlight.kind == EInFlight_Command || packet.code != m_inFlight.replyCode) {
        linkLog(kTagProtocol, "reply %04d out of turn, dropped", packet.code);
        return;
    }
    if (m_inFlight.kind == EInFlight_Request) {
        if (accepted) {
            std::uint32_t value = 0;
            if (m_inFlight.callback != nullptr && packet.entryCount > 0) {
                parseNumber(packet.entries[0], value);
                m_inFlight.callback(m_inFlight.callbackSession, static_cast<int>(value));
            }
        } else {
            // The device answered: waiting on would only stall the link.
            linkLog(kTagProtocol, "request refused by the device");
        }
        completeRequest(m_inFlight.ticket, accepted);
    }
    m_inFlight = {};
}

int LinkProtocol::receive(const std::uint8_t*& data, std::uint32_t& flags)
{
    data = nullptr;
    flags = 0;
    expireReply();
    if (m_skipSendOnce)
        m_skipSendOnce = false;
    else
        sendPending();

    const int size = m_reader.read(*m_transport);
    if (size == -1) {
        linkLog(kTagProtocol, "packet recv error");
        return -1;
    }
    if (size < 0)
        return -2;
    if (size == 0)
        return 0;
    const int code = m_reader.code();
    parsePayload(code, m_reader.payload(), m_reader.payloadLength(), m_parsed);
    for (std::size_t i = 0; i < m_parsed.entriesAtLimit; ++i)
        linkLog(kTagProtocol, "too many arg in this command");

    switch (code) {
    case EPacketCode_Video:
        return handleVideo(m_parsed, data, flags);
    case EPacketCode_Event:
        handleEvent(m_parsed, flags);
        return 0;
    case EPacketCode_CommandReply:
        handleCommandReply(m_parsed, flags);
        return 0;
    case EPacketCode_SetReply:
    case EPacketCode_QueryReply:
        handleReply(m_parsed);
        return 0;
    case EPacketCode_Ignored:
        return 0;
    default:
        return -3;
    }
}

} // namespace device::link
