#pragma once

#include <cstddef>
#include <cstdint>

// Records and constants of the scanner's link: packet frame, the video
// frame information, the device information block and parameter requests.
namespace device::link {

constexpr std::size_t kHeaderSize = 14;
constexpr std::size_t kReceiveBufferSize = 4096;
constexpr std::size_t kMaxReceivePayload = kReceiveBufferSize - kHeaderSize; // 4,082
constexpr std::size_t kSendBufferSize = 1032;
constexpr std::size_t kMaxSendPayload = kSendBufferSize - kHeaderSize; // 1,018
constexpr std::size_t kMaxEntries = 16;
constexpr std::size_t kRawReplySize = 1024;
constexpr std::size_t kCommandSlotSize = 1024;
constexpr std::size_t kRawPushSize = 1500;
constexpr std::size_t kRequestQueueSize = 16;
constexpr std::size_t kDeviceInfoSize = 716;
constexpr std::size_t kFrameInfoSize = 28;
// A zero byte where a header should begin announces this many filler bytes.
constexpr std::size_t kZeroPrefixSize = 5;

// Packet codes: four ASCII decimal digits on the link.
enum EPacketCode {
    EPacketCode_Set = 6, // host: "0006" set request
    EPacketCode_SetReply = 7, // device: "0007"
    EPacketCode_Query = 8, // host: "0008" query request
    EPacketCode_QueryReply = 9, // device: "0009"
    EPacketCode_Video = 11, // device: "0011" one piece of the H.264 stream
    EPacketCode_Ignored = 14, // device: "0014"
    EPacketCode_Command = 15, // host: "0015" tunnelled command
    EPacketCode_CommandReply = 16, // device: "0016" its acknowledgement
    EPacketCode_RawPush = 17, // host: "0017" raw data, no reply
    EPacketCode_Event = 18, // device: "0018" button or raw message
};

// Flags of one receive step.
enum ELinkFlag : std::uint32_t {
    ELinkFlag_FrameStart = 0x01, // first piece of a new frame
    ELinkFlag_StreamStart = 0x04, // first frame of a (re)started stream
    ELinkFlag_KeyWord = 0x08, // frame information word 0 is 0 or 1
    ELinkFlag_OutOfBand = 0x10, // piece of an out-of-band frame
    ELinkFlag_CommandReply = 0x20,
    ELinkFlag_Event = 0x40,
    ELinkFlag_ButtonDown = 0x80,
    ELinkFlag_ButtonUp = 0x100,
    ELinkFlag_RawMessage = 0x200,
};

// The frame information of a "0011" packet: seven words, host order.
// Words 4 to 6 are the frame's side data (buttons, wheel, motion counters).
struct t_frame_info {
    std::uint32_t words[7];
};

// The device information block of the "AllInfo" reply, host order.
struct t_device_info {
    struct List {
        std::uint32_t count;
        std::uint32_t head[2];
        std::uint32_t values[20];
    };
    std::uint32_t pairCount;
    std::uint32_t pairs[43][2];
    List lists[4];
};
static_assert(sizeof(t_device_info) == kDeviceInfoSize, "information block layout");

// The 12 bytes of side data handed out with each decoded frame: words 6, 5
// and 4 of its frame information, each least significant byte first.
struct _mouse_data {
    std::uint8_t bytes[12];
};
_mouse_data makeMouseData(const t_frame_info& info);

using ReplyCallback = void (*)(int session, int value);

// Request types.
enum ERequestType {
    ERequestType_Query = 0, // "0008", reply awaited
    ERequestType_Set = 1, // "0006", reply awaited
    ERequestType_SetNoReply = 2, // "0006", no reply awaited
    ERequestType_VideoOn = 3, // "0006" "Video" = "1"
    ERequestType_VideoOff = 4, // "0006" "Video" = "0"
};

struct t_param_request {
    char name[36];
    std::int32_t value;
    std::int32_t type;
    ReplyCallback callback;
    std::int32_t session;
    // Given by the link when queued; tells a waiter which reply is its own.
    std::uint32_t ticket;
};

} // namespace device::link
