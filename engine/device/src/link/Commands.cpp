#include "device/link/Commands.h"

#include "LinkLog.h"
#include "device/link/Session.h"

#include <algorithm>
#include <cstring>

namespace device::link {

namespace {

constexpr int kCommandSession = 0;

void putBigEndian(std::uint8_t* out, std::uint32_t value)
{
    out[0] = static_cast<std::uint8_t>(value >> 24);
    out[1] = static_cast<std::uint8_t>(value >> 16);
    out[2] = static_cast<std::uint8_t>(value >> 8);
    out[3] = static_cast<std::uint8_t>(value);
}

std::uint32_t getBigEndian(const std::uint8_t* in)
{
    return (std::uint32_t{in[0]} << 24) | (std::uint32_t{in[1]} << 16) | (std::uint32_t{in[2]} << 8) | in[3];
}

int simple(SessionLayer& layer, std::uint32_t id, std::uint32_t p0 = 0, std::uint32_t p1 = 0,
    std::uint32_t p2 = 0, std::uint32_t p3 = 0)
{
    CommandRecord command;
    command.id = id;
    command.params[0] = p0;
    command.params[1] = p1;
    command.params[2] = p2;
    command.params[3] = p3;
    return send_command(layer, command);
}

} // namespace

std::size_t encodeCommand(const CommandRecord& command, std::uint8_t* buffer)
{
    const std::size_t total = kCommandHeaderSize + command.payloadLength;
    if (total > kMaxCommandSize)
        return 0;
    putBigEndian(buffer, kCommandMagic);
    putBigEndian(buffer + 4, command.id);
    for (int i = 0; i < 4; ++i)
        putBigEndian(buffer + 8 + 4 * i, command.params[i]);
    putBigEndian(buffer + 24, static_cast<std::uint32_t>(command.payloadLength));
    if (command.payloadLength > 0)
        std::memcpy(buffer + kCommandHeaderSize, command.payload, command.payloadLength);
    return total;
}

int decodeAcknowledgement(const CommandRecord& command, const std::uint8_t* ack, std::size_t ackLength)
{
    if (ackLength > kMaxAckSize) {
        linkLog(kTagCommand, "[ERROR]: ack_buf overflow.");
        return -1;
    }
    if (ackLength < kAckHeaderSize) {
        linkLog(kTagCommand, "[ERROR]: get wrong ack.");
        return -1;
    }
    const std::uint32_t magic = getBigEndian(ack);
    const std::uint32_t id = getBigEndian(ack + 4);
    const std::uint8_t type = ack[8];
    const std::uint32_t value = getBigEndian(ack + 12);
    if (magic != kAckMagic || id != command.id || id < 1 || id > 10) {
        linkLog(kTagCommand, "[ERROR]: get wrong ack.");
        return -1;
    }
    switch (type) {
    case EAckType_Data: {
        const auto length = static_cast<std::int32_t>(value);
        if (length <= 0)
            return length;
        // The device's length is bounded by what it sent and by what the
        // caller has room for.
        if (static_cast<std::size_t>(length) > ackLength - kAckHeaderSize
            || static_cast<std::size_t>(length) > command.capacity || command.destination == nullptr) {
            linkLog(kTagCommand, "[ERROR]: ack data length %d does not fit.", length);
            return -1;
        }
        std::memcpy(command.destination, ack + kAckHeaderSize, static_cast<std::size_t>(length));
        return length;
    }
    case EAckType_Value:
        return static_cast<std::int32_t>(value);
    case EAckType_Status:
        if (value == 0)
            return 0;
        if (value == 1)
            return -1;
        linkLog(kTagCommand, "[DEBUG]: ack ret 0x%x.", value);
        return static_cast<std::int32_t>(value);
    default:
        linkLog(kTagCommand, "[ERROR]: ret_type not supported.");
        return -1;
    }
}

int send_command(SessionLayer& layer, const CommandRecord& command)
{
    // Buffers of the caller's own: commands from two threads cannot spoil
    // each other's bytes (the link itself lets one through at a time).
    std::uint8_t commandBuffer[kMaxCommandSize];
    const std::size_t total = encodeCommand(command, commandBuffer);
    if (total == 0) {
        linkLog(kTagCommand, "[ERROR]: cmd_buf overflow.");
        return -1;
    }
    std::uint8_t ack[kMaxAckSize];
    std::size_t ackLength = 0;
    if (layer.UDC_req_ack(kCommandSession, commandBuffer, total, ack, sizeof ack, &ackLength, false) != 0)
        return -1;
    return decodeAcknowledgement(command, ack, ackLength);
}

int register_write(SessionLayer& layer, std::uint32_t reg, std::uint32_t value)
{
    return simple(layer, ECommandId_RegisterWrite, reg, value);
}

int register_read(SessionLayer& layer, std::uint32_t reg)
{
    return simple(layer, ECommandId_RegisterRead, reg);
}

int sensor_param_write(SessionLayer& layer, std::uint32_t id, std::uint32_t value)
{
    return simple(layer, ECommandId_SensorParamWrite, id, value);
}

int command6_write(SessionLayer& layer, std::uint32_t value)
{
    return simple(layer, ECommandId_Command6, value);
}

int roi_write(
    SessionLayer& layer, std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height)
{
    layer.set_decoder_frame_size(kCommandSession, static_cast<int>(width), static_cast<int>(height));
    return simple(layer, ECommandId_RoiWrite, x, y, width, height);
}

int command8_write(SessionLayer& layer, std::uint32_t selector, std::uint8_t a, std::uint8_t b,
    std::uint8_t c, std::uint8_t d)
{
    if (selector == 3)
        return simple(layer, ECommandId_Command8, std::uint32_t{a} * 65536 + std::uint32_t{b} * 256 + c,
            std::uint32_t{d} * 16777216u);
    return simple(layer, ECommandId_Command8, selector);
}

int device_value_read(SessionLayer& layer)
{
    return simple(layer, ECommandId_ValueRead, 0);
}

int firmware_version_read(SessionLayer& layer)
{
    return simple(layer, ECommandId_ValueRead, 1);
}

int firmware_upgrade_start(SessionLayer& layer)
{
    return simple(layer, ECommandId_Firmware, 0);
}

int firmware_upgrade_put(SessionLayer& layer, const std::uint8_t* bytes, std::size_t length)
{
    CommandRecord command;
    command.id = ECommandId_Firmware;
    command.params[0] = 1;
    command.payload = bytes;
    command.payloadLength = length;
    return send_command(layer, command);
}

int firmware_upgrade_end(SessionLayer& layer)
{
    return simple(layer, ECommandId_Firmware, 2);
}

int memory_write(SessionLayer& layer, std::uint32_t offset, const std::uint8_t* data, std::size_t length)
{
    if (offset % kMemoryAlignment != 0) {
        linkLog(kTagCommand, "[ERROR]: offset param of memory_write() must be 0x1000 aligned!");
        return -1;
    }
    std::size_t done = 0;
    while (length - done >= kMaxCommandPayload) {
        const bool last = length - done == kMaxCommandPayload;
        CommandRecord command;
        command.id = ECommandId_MemoryWrite;
        // The offset stays: the device appends the chunks of one write; bit 0
        // says more follow.
        command.params[0] = last ? offset : (offset | 1u);
        command.params[1] = static_cast<std::uint32_t>(kMaxCommandPayload);
        command.payload = data + done;
        command.payloadLength = kMaxCommandPayload;
        if (send_command(layer, command) != 0) {
            linkLog(kTagCommand, "[ERROR]: memory_write ack error");
            return -1;
        }
        done += kMaxCommandPayload;
    }
    if (done == length)
        return 0;
    CommandRecord command;
    command.id = ECommandId_MemoryWrite;
    command.params[0] = offset;
    command.params[1] = static_cast<std::uint32_t>(length - done);
    command.payload = data + done;
    command.payloadLength = length - done;
    return send_command(layer, command);
}

int memory_read(SessionLayer& layer, std::uint32_t offset, std::uint8_t* destination, std::size_t length)
{
    std::size_t done = 0;
    while (done < length) {
        const std::size_t chunk = std::min(length - done, kMaxReadChunk);
        CommandRecord command;
        command.id = ECommandId_MemoryRead;
        command.params[0] = offset + static_cast<std::uint32_t>(done);
        command.params[1] = static_cast<std::uint32_t>(chunk);
        command.destination = destination + done;
        command.capacity = chunk;
        if (send_command(layer, command) != static_cast<int>(chunk)) {
            linkLog(kTagCommand, "[ERROR]: memory_read ack error.");
            return -1;
        }
        done += chunk;
    }
    return static_cast<int>(length);
}

} // namespace device::link
