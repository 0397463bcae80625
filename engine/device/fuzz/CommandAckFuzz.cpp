#include "DeviceFuzzEntries.h"

#include "device/link/Commands.h"

#include <cstring>
#include <vector>

namespace qpfuzz {

bool commandAcknowledgement(const std::uint8_t* data, std::size_t size)
{
    using namespace device::link;
    if (size < 1)
        return true;
    device::link::CommandRecord command;
    command.id = 1 + data[0] % 10;
    // Room of 0 to 496 bytes, exactly as large as offered, so that a copy
    // past it is caught; every eighth command offers no buffer at all.
    const std::size_t capacity = (data[0] >> 4) * 33;
    std::vector<std::uint8_t> room(capacity + 1, 0xA5);
    command.destination = (data[0] & 0x08) ? nullptr : room.data();
    command.capacity = capacity;

    std::vector<std::uint8_t> ack(data + 1, data + size);
    const int result = decodeAcknowledgement(command, ack.data(), ack.size());
    if (result > 0 && size > kAckHeaderSize && data[1 + 8] == EAckType_Data) {
        // A data reply: what was copied is what was received, and no more.
        const auto length = static_cast<std::size_t>(result);
        if (command.destination == nullptr || length > capacity || length > ack.size() - kAckHeaderSize)
            return false;
        if (std::memcmp(room.data(), ack.data() + kAckHeaderSize, length) != 0)
            return false;
        if (room[capacity] != 0xA5)
            return false;
    }
    return true;
}

} // namespace qpfuzz
