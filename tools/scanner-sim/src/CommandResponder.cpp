/*
 * Answers the device's binary commands one at a time, turning each request into a single
 * acknowledgement. A request is checked for its framing first, then dispatched on its id, and
 * every branch replies through the same 16-byte header. State set by one command, such as
 * registers, sensor parameters, memory or the firmware version, stays in the object for later
 * commands to read back. The firmware upgrade alone depends on order: start, then pieces, then
 * finish.
 */
#include "scannersim/CommandResponder.h"

#include "scannersim/DevicePackets.h"

namespace scannersim {

namespace {

constexpr std::uint32_t kCommandMagic = 0xFFFFFF00;
constexpr std::uint32_t kAckMagic = 0xFFFFFF01;
constexpr std::size_t kMaxReadChunk = 496;

// Reads four bytes, most significant first; each is widened before shifting so that a high byte of
// 0xFF cannot overflow a signed int.
std::uint32_t word(const std::uint8_t* bytes)
{
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8)
        | bytes[3];
}

std::vector<std::uint8_t> ack(std::uint32_t id, std::uint8_t type, std::uint32_t value,
    const std::uint8_t* data = nullptr, std::size_t length = 0)
{
    std::vector<std::uint8_t> out;
    out.reserve(16 + length);
    appendBigEndian(out, kAckMagic);
    appendBigEndian(out, id);
    out.push_back(type);
    // Three zero bytes pad the type to a full word, so the value starts at offset 12 and the data
    // at 16.
    out.insert(out.end(), 3, 0);
    appendBigEndian(out, value);
    if (length > 0)
        out.insert(out.end(), data, data + length);
    return out;
}

std::vector<std::uint8_t> status(std::uint32_t id, bool ok)
{
    return ack(id, 0, ok ? 0 : 1);
}

} // namespace

CommandResponder::CommandResponder()
    : CommandResponder(Settings{})
{
}

CommandResponder::CommandResponder(const Settings& settings)
    : m_settings(settings)
    , m_firmwareVersion(settings.firmwareVersion)
{
}

std::uint32_t CommandResponder::registerValue(std::uint32_t reg) const
{
    // Looks up without inserting, so a register never written reads as 0 and reading leaves the
    // map unchanged.
    const auto found = m_registers.find(reg);
    return found == m_registers.end() ? 0 : found->second;
}

std::uint32_t CommandResponder::sensorParameter(std::uint32_t id) const
{
    const auto found = m_sensorParameters.find(id);
    return found == m_sensorParameters.end() ? 0 : found->second;
}

std::vector<std::uint8_t> CommandResponder::respond(const std::uint8_t* command, std::size_t length)
{
    ++m_handled;
    // Too short for the header, so the id cannot be read and the reply carries 0; this also keeps
    // length - 28 below from wrapping.
    if (length < 28)
        return ack(0, 0, 1);
    const std::uint32_t magic = word(command);
    const std::uint32_t id = word(command + 4);
    const std::uint32_t p[4]
        = {word(command + 8), word(command + 12), word(command + 16), word(command + 20)};
    const std::uint32_t payloadLength = word(command + 24);
    if (magic != kCommandMagic || payloadLength != length - 28)
        return status(id, false);
    const std::uint8_t* payload = command + 28;

    switch (id) {
    case 1:
        m_registers[p[0]] = p[1];
        return status(id, true);
    case 2:
        return ack(id, 1, registerValue(p[0]));
    case 3:
        if (p[1] != payloadLength)
            return status(id, false);
        return status(id, m_memory.writeChunk(p[0], payload, payloadLength));
    case 4: {
        // Checked before the buffer is allocated, so the request cannot dictate its size. The cap
        // also keeps a real length distinct from the 0xFFFFFFFF that signals failure.
        if (p[1] > kMaxReadChunk)
            return ack(id, 2, 0xFFFFFFFFu);
        std::vector<std::uint8_t> data(p[1]);
        if (!m_memory.read(p[0], data.data(), data.size()))
            return ack(id, 2, 0xFFFFFFFFu);
        return ack(id, 2, p[1], data.data(), data.size());
    }
    case 5:
        m_sensorParameters[p[0]] = p[1];
        return status(id, true);
    case 6:
        m_command6 = p[0];
        return status(id, true);
    case 7: {
        // The window must lie in the sensor frame; its size is kept whole
        // 16-pixel blocks, as the video is coded.
        const std::uint64_t right = std::uint64_t{p[0]} + p[2];
        // Summed in 64 bits: 0xFFFFFFF0 + 0x20 would wrap to 0x10 in 32 bits and pass the check.
        const std::uint64_t bottom = std::uint64_t{p[1]} + p[3];
        if (p[2] < 16 || p[3] < 16 || right > m_settings.sensorWidth || bottom > m_settings.sensorHeight)
            return status(id, false);
        // Rounds down, so a height of 330 is kept as 320; sizes under 16 were refused because they
        // would become 0.
        m_region = {p[0], p[1], p[2] / 16 * 16, p[3] / 16 * 16};
        regionChanged = true;
        return status(id, true);
    }
    case 8:
        m_command8 = {p[0], p[1]};
        return status(id, true);
    case 9:
        if (p[0] == 1)
            return ack(id, 1, static_cast<std::uint32_t>(m_firmwareVersion));
        return ack(id, 1, m_settings.deviceValue);
    case 10:
        switch (p[0]) {
        case 0:
            m_upgrading = true;
            m_upgradeBuffer.clear();
            return status(id, true);
        case 1:
            if (!m_upgrading || payloadLength == 0)
                return status(id, false);
            m_upgradeBuffer.insert(m_upgradeBuffer.end(), payload, payload + payloadLength);
            return status(id, true);
        case 2:
            if (!m_upgrading || m_upgradeBuffer.empty()) {
                // Finishing without data also ends the upgrade, so further pieces are refused
                // until a new start.
                m_upgrading = false;
                return status(id, false);
            }
            m_upgrading = false;
            m_firmwareImage = m_upgradeBuffer;
            m_firmwareVersion = m_settings.upgradedFirmwareVersion;
            return status(id, true);
        default:
            return status(id, false);
        }
    default:
        return status(id, false);
    }
}

} // namespace scannersim
