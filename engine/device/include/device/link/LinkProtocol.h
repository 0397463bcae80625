#pragma once

#include "device/link/LinkTimings.h"
#include "device/link/LinkTypes.h"
#include "device/link/PacketCodec.h"
#include "device/link/PacketReader.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace bluetooth {
class SerialTransport;
}

namespace device::link {

// The link engine of one session (its `t_protocol`): the information
// handshake, the receive step the stream thread runs in a loop, and the
// request queue, command slot and raw push slot other threads fill.
//
// At most one request or command is in flight. A reply is taken only as the
// answer of what is in flight ("0007" for a set, "0009" for a query,
// "0016" for a command); anything the device says out of turn is logged and
// dropped. What the device never answers frees the link after the reply
// timeout, so a silent or refusing device can stall no one for ever.
class LinkProtocol {
public:
    LinkProtocol(
        std::unique_ptr<bluetooth::SerialTransport> transport, int session, const LinkTimings& timings);
    ~LinkProtocol();
    LinkProtocol(const LinkProtocol&) = delete;
    LinkProtocol& operator=(const LinkProtocol&) = delete;

    // Stream thread only.
    // 0 on success, -1 when the transport does not open.
    int open(const char* address, int port);
    int close();
    // One receive step: a video piece's byte count (data set), 0 when
    // nothing is handed over, or a negative read error. `flags` as ELinkFlag.
    int receive(const std::uint8_t*& data, std::uint32_t& flags);
    // Waits up to `timeout` for the bytes the last receive step missed.
    bool waitForData(std::chrono::milliseconds timeout);
    // Sends a "0017" packet at once; 1, or 0 when it does not fit.
    int pushRaw(const std::uint8_t* bytes, std::size_t length);

    const t_frame_info& frameInfo() const { return m_frameInfo; }
    int buttonNumber() const { return m_button; }
    const std::uint8_t* eventData() const { return m_eventData; }
    std::size_t eventLength() const { return m_eventLength; }

    // Any thread.
    // Queues a request; its ticket, or 0 when 16 are queued already.
    std::uint32_t queueRequest(const t_param_request& request);
    // Adds requests listed before the link ran (at most the queue's room).
    void adoptRequests(const t_param_request* requests, std::size_t count);
    // Waits for the answer to a queued request: 0 accepted, -1 refused or
    // unanswered, -2 when `timeout` passed first.
    int waitForReply(std::uint32_t ticket, std::chrono::milliseconds timeout);

    // Hands a command to the link and waits for its own acknowledgement
    // (the session layer's command hand-over). 0 with the reply copied, -1
    // on time-out, a busy slot, a closing link or a command too long.
    int exchangeCommand(const std::uint8_t* command, std::size_t length, std::uint8_t* reply,
        std::size_t capacity, std::size_t* replyLength, bool noWait);
    // Places a command without waiting; false when the slot is taken.
    bool placeCommand(const std::uint8_t* command, std::size_t length);
    // Places a raw push; false when one is pending already or it is too long.
    bool placePush(const std::uint8_t* bytes, std::size_t length);
    // Wakes and fails every waiter; nothing is accepted afterwards.
    void shutdown();

    void addReceivedBits(std::uint64_t bits) { m_receivedBits += bits; }
    std::uint64_t takeReceivedBits() { return m_receivedBits.exchange(0); }

    bool deviceInfoReceived() const { return m_deviceInfoReceived.load(); }
    t_device_info deviceInfo() const;
    bool idle() const { return m_inFlight.kind == EInFlight_None; }

private:
    enum EInFlightKind { EInFlight_None, EInFlight_Info, EInFlight_Request, EInFlight_Command };
    struct InFlight {
        EInFlightKind kind = EInFlight_None;
        int replyCode = 0;
        std::uint32_t ticket = 0;
        ReplyCallback callback = nullptr;
        int callbackSession = 0;
        std::chrono::steady_clock::time_point sentAt{};
    };

    bool sendPacket(PacketWriter& writer);
    void sendPending();
    bool sendRequest(const t_param_request& request);
    void expireReply();
    void completeRequest(std::uint32_t ticket, bool accepted);
    void storeDeviceInfo(const Entry& entry);
    bool parseNumber(const Entry& entry, std::uint32_t& value);
    int handleVideo(const ParsedPacket& packet, const std::uint8_t*& data, std::uint32_t& flags);
    void handleEvent(const ParsedPacket& packet, std::uint32_t& flags);
    void handleCommandReply(const ParsedPacket& packet, std::uint32_t& flags);
    void handleReply(const ParsedPacket& packet);

    std::unique_ptr<bluetooth::SerialTransport> m_transport;
    const int m_session;
    const LinkTimings m_timings;
    PacketReader m_reader;
    ParsedPacket m_parsed;
    PacketWriter m_writer;
    InFlight m_inFlight;
    bool m_skipSendOnce = false;

    // Results of the last receive step.
    t_frame_info m_frameInfo{};
    const std::uint8_t* m_videoData = nullptr;
    std::size_t m_videoLength = 0;
    int m_button = 0;
    const std::uint8_t* m_eventData = nullptr;
    std::size_t m_eventLength = 0;

    // Requests.
    std::mutex m_requestLock;
    std::condition_variable m_replyCondition;
    std::array<t_param_request, kRequestQueueSize> m_requests{};
    std::size_t m_requestCount = 0;
    std::uint32_t m_nextTicket = 0;
    std::uint32_t m_completedTicket = 0;
    std::array<bool, 2 * kRequestQueueSize> m_ticketAccepted{};

    // Command slot.
    std::mutex m_commandLock;
    std::condition_variable m_commandCondition; // slot freed or acknowledgement in
    std::uint8_t m_command[kCommandSlotSize];
    std::size_t m_commandLength = 0;
    bool m_commandPending = false; // placed, not sent yet
    bool m_commandBusy = false; // an exchange owns the slot
    bool m_commandWaiting = false; // its owner waits for the acknowledgement
    std::uint32_t m_commandTicket = 0;
    std::uint32_t m_ackTicket = 0;
    std::uint8_t m_rawReply[kRawReplySize];
    std::size_t m_rawReplyLength = 0;

    // Raw push slot.
    std::mutex m_pushLock;
    std::uint8_t m_push[kRawPushSize];
    std::size_t m_pushLength = 0;
    bool m_pushPending = false;

    std::atomic<bool> m_closing{false};
    std::atomic<std::uint64_t> m_receivedBits{0};
    mutable std::mutex m_infoLock;
    t_device_info m_deviceInfo{};
    std::atomic<bool> m_deviceInfoReceived{false};
};

} // namespace device::link
