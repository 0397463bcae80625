#pragma once

#include <cstddef>
#include <cstdint>

// The scanner's binary commands: a 28-byte big-endian header and payload,
// tunnelled through the link, answered by an acknowledgement of at most 512
// bytes. Every function returns -1 on failure. Commands go to session 0 of
// the layer given.
namespace device::link {

class SessionLayer;

constexpr std::uint32_t kCommandMagic = 0xFFFFFF00;
constexpr std::uint32_t kAckMagic = 0xFFFFFF01;
constexpr std::size_t kCommandHeaderSize = 28;
constexpr std::size_t kMaxCommandSize = 512;
constexpr std::size_t kMaxCommandPayload = kMaxCommandSize - kCommandHeaderSize; // 484
constexpr std::size_t kAckHeaderSize = 16;
constexpr std::size_t kMaxAckSize = 512;
constexpr std::size_t kMaxReadChunk = kMaxAckSize - kAckHeaderSize; // 496
constexpr std::size_t kMemorySize = 0x100000;
constexpr std::uint32_t kMemoryAlignment = 0x1000;

enum ECommandId {
    ECommandId_RegisterWrite = 1,
    ECommandId_RegisterRead = 2,
    ECommandId_MemoryWrite = 3,
    ECommandId_MemoryRead = 4,
    ECommandId_SensorParamWrite = 5,
    ECommandId_Command6 = 6,
    ECommandId_RoiWrite = 7,
    ECommandId_Command8 = 8,
    ECommandId_ValueRead = 9,
    ECommandId_Firmware = 10,
};

enum EAckType { EAckType_Status = 0, EAckType_Value = 1, EAckType_Data = 2 };

struct CommandRecord {
    std::uint32_t id = 0;
    std::uint32_t params[4] = {0, 0, 0, 0};
    const std::uint8_t* payload = nullptr;
    std::size_t payloadLength = 0;
    // Data replies land here, at most `capacity` bytes.
    std::uint8_t* destination = nullptr;
    std::size_t capacity = 0;
};

// Serialises the command into `buffer` (at least kMaxCommandSize bytes);
// its size, or 0 when it does not fit.
std::size_t encodeCommand(const CommandRecord& command, std::uint8_t* buffer);

// What an acknowledgement of `ackLength` bytes answers to `command`, as
// send_command returns it; data replies are copied to the command's
// destination, never beyond its capacity or the bytes received.
int decodeAcknowledgement(const CommandRecord& command, const std::uint8_t* ack, std::size_t ackLength);

// One exchange: the result the acknowledgement gives (status 0 is 0, status
// 1 is -1, another status is returned as it is; a value; a data length).
int send_command(SessionLayer& layer, const CommandRecord& command);

int register_write(SessionLayer& layer, std::uint32_t reg, std::uint32_t value);
int register_read(SessionLayer& layer, std::uint32_t reg);
int sensor_param_write(SessionLayer& layer, std::uint32_t id, std::uint32_t value);
int command6_write(SessionLayer& layer, std::uint32_t value);
// Also sets session 0's decoder frame size for the next restart.
int roi_write(
    SessionLayer& layer, std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height);
int command8_write(SessionLayer& layer, std::uint32_t selector, std::uint8_t a = 0, std::uint8_t b = 0,
    std::uint8_t c = 0, std::uint8_t d = 0);
int device_value_read(SessionLayer& layer);
int firmware_version_read(SessionLayer& layer);
int firmware_upgrade_start(SessionLayer& layer);
int firmware_upgrade_put(SessionLayer& layer, const std::uint8_t* bytes, std::size_t length);
int firmware_upgrade_end(SessionLayer& layer);
// Writes at a 0x1000-aligned offset in chunks the device appends; 0 or -1.
int memory_write(SessionLayer& layer, std::uint32_t offset, const std::uint8_t* data, std::size_t length);
// Reads in chunks of at most 496 bytes; `length` or -1.
int memory_read(SessionLayer& layer, std::uint32_t offset, std::uint8_t* destination, std::size_t length);

} // namespace device::link
