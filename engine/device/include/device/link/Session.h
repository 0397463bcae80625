#pragma once

#include "device/link/LinkTimings.h"
#include "device/link/LinkTypes.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace bluetooth {
class SerialTransport;
}

namespace device::link {

constexpr int kSessionCount = 4;
constexpr std::size_t kProducerSlotSize = 307200;
constexpr int kPoolSlots = 3;

// Called on the decode thread with each converted picture (packed BGR,
// width × height × 3 bytes, rows top to bottom) and its own frame's side
// data. The pixels are valid during the call only.
using FrameCallback
    = std::function<void(const std::uint8_t* bgr, int width, int height, const _mouse_data& side)>;
// Called on the stream thread when the link went silent, with the stream
// state (0 running, 1 stop requested).
using ConnectionLostCallback = std::function<void(int streamState)>;
// Called on the stream thread with a raw device message.
using RawMessageCallback = std::function<void(const std::uint8_t* bytes, unsigned length)>;
// Makes the transport for an address; the default picks RFCOMM or the
// simulator's local socket from the address.
using TransportFactory
    = std::function<std::unique_ptr<bluetooth::SerialTransport>(const std::string& address)>;

// Figures of a session since it started.
struct SessionStatistics {
    std::uint64_t framesDecoded = 0;
    // How often the BGR converter was set up; stays 1 while the picture
    // format does not change.
    std::uint32_t scalerSetups = 0;
    // The device's events (buttons, raw messages, idle status) the link read.
    std::uint64_t eventsReceived = 0;
};

struct DeviceSession;

// The session layer: up to four device sessions, each with a stream
// receive thread running the link and an H.264 decode thread, addressed by
// session number, with the callbacks and the link open result they share.
// The scanner API's link owns one and uses session 0. The destructor ends
// the sessions still running.
class SessionLayer {
public:
    SessionLayer();
    ~SessionLayer();
    SessionLayer(const SessionLayer&) = delete;
    SessionLayer& operator=(const SessionLayer&) = delete;

    // The layer's callbacks; set them before a session starts (a running
    // session keeps the ones it started with).
    void set_frame_callback(FrameCallback callback);
    void set_connection_lost_callback(ConnectionLostCallback callback);
    void set_raw_message_callback(RawMessageCallback callback);

    // Test and tool hooks: the transport, clock and time limits of a session,
    // taken at its next start. A null factory or clock restores the default.
    void session_set_transport_factory(int session, TransportFactory factory);
    void session_set_clock(int session, const oal::MonotonicClock* clock);
    void session_set_timings(int session, const LinkTimings& timings);

    // Zeroes the session (not the thread handles); refused (-1) while it runs.
    int session_reset(int session);
    // Starts a session for a device address ("00-1b-dc-0f-22-ab"): creates the
    // pools and the two threads. 0; -1 for a bad session number, a session
    // already running, or one whose threads could not be created (the link
    // open result is then published as failed).
    int nativeStartByMac(const char* address, int session);
    int nativeStart(const char* address, int port, int options, int session);
    // Ends the session: asks both threads to stop and waits for them, at most
    // the stop timeout. 0; -1 when a thread did not end in time (the session is
    // then left alone and cannot be started again).
    int NativeExit(int session);

    // The link open result a session's stream thread publishes after its open
    // attempt.
    void link_open_result_clear();
    // 1 open, 0 failed, -1 nothing published within `timeout`.
    int link_open_result_wait(std::chrono::milliseconds timeout);

    // Hands one command to the link and waits for its acknowledgement. 0 with
    // the reply copied (at most `capacity` bytes; `replyLength` gets the reply's
    // own length), -1 without a running session, on time-out, or when another
    // command keeps the slot past the slot timeout.
    int UDC_req_ack(int session, const std::uint8_t* command, std::size_t length, std::uint8_t* reply,
        std::size_t capacity, std::size_t* replyLength, bool noWait);
    // 0 when placed (in the running link or the pre-start slot), -1 when the
    // slot is taken or the command too long.
    int session_queue_command(const std::uint8_t* command, std::size_t length, int session);
    // 1 when placed in the running link's push slot, else 0.
    int session_queue_push(int session, const std::uint8_t* bytes, std::size_t length);

    // Parameter requests. Requests of types 3 and 4 (video on and off) wait for
    // the device's answer, at most the video switch timeout, once the link runs:
    // 0 accepted, -1 refused, unanswered or dropped. Others return 0 when
    // queued, -1 when dropped.
    int param_request(int session, const char* name, int value, int type, ReplyCallback callback);
    int param_set(int session, const char* name, int value);
    int param_query(int session, const char* name, ReplyCallback callback);
    int set_frame_size(int width, int height, int session);
    int set_frame_rate(int rate, int session);
    int set_bit_rate(int rate, int session);
    int set_infrared(int value, int session);
    int set_record(int value, int session);
    int set_duplex(int session, int value);
    int start_video(int session);
    int stop_video(int session);

    // Decoder frame size for the next restart, each rounded down to 16.
    void set_decoder_frame_size(int session, int width, int height);
    void decoder_frame_size(int session, int& width, int& height);

    // 1 when the stream thread ended, the link was lost or failed to open, or
    // the last data is older than the silence limit; 0 before any data or
    // while data is recent.
    int session_link_lost(int session);
    bool status_line_changed(int session);
    std::string status_line_take(int session);

    int device_info_received(int session);
    int device_info_list_count(int session, int list);
    // -1 for an index outside the list.
    std::int64_t device_info_list_value(int session, int list, int index);

    SessionStatistics session_statistics(int session);
    std::uint64_t session_frames_decoded(int session);

private:
    struct State;

    DeviceSession* sessionAt(int session);
    int startSession(const char* address, int port, const char* name, int session);

    std::unique_ptr<State> m_state;
};

} // namespace device::link
