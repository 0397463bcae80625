/*
 * Keeps a serial number and a block of user data in the scanner's memory, using the API's
 * readFromMemory and writeToMemory. The user data block begins at a base offset with a head of
 * length and checksum, and the data follows the head. Reading takes the head first, checks the
 * length and only then fetches the data. The serial has a fixed place and size of its own.
 * Failures are returned as codes, most of the work being done by the Block functions for framing
 * and checking.
 */
#include "device/scanner/MosaixUtilities.h"

#include "device/hwdata/HardwareDataBlock.h"
#include "foundation/logging/BaseLogger.h"
#include "veneer/ErrorCodes.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <utility>

namespace velmor {

namespace {

const char* const kTag = "./desktop/utils/Driver.MosaixUtilities";

namespace Codes = pb_utilities::ErrorCodes;
namespace Block = Utilities::HardwareDataBlock;

BaseLogger& logger()
{
    return LoggerSingleton::instance();
}

} // namespace

// Fixes the layout once: length at base, checksum four bytes later, data behind the head. With a
// base of 64 the checksum lies at 68. The api pointer is used without a check, so it must not be
// null.
MosaixUtilities::MosaixUtilities(std::shared_ptr<MosaixAPI_1_0> api, int base)
    : m_api(std::move(api))
    , m_base(base)
    , m_lengthOffset(base)
    , m_checksumOffset(base + 4)
    , m_dataOffset(base + Block::kHeadSize)
{
}

int MosaixUtilities::cleanUserData()
{
    // Only the head is overwritten; the data behind it stays in memory. The list names eight
    // bytes, so if kHeadSize ever grew, the added bytes would be 0x00 rather than 0xFF.
    const std::uint8_t erased[Block::kHeadSize] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    if (m_api->writeToMemory(static_cast<std::uint32_t>(m_lengthOffset), erased, sizeof erased) != 0) {
        logger().logError(kTag, "The hardware data could not be erased.");
        return Codes::DRIVER_GENERIC_ERROR;
    }
    return Codes::LIFE_IS_PEACHY;
}

int MosaixUtilities::eraseSerial()
{
    std::uint8_t erased[kSerialSize];
    std::memset(erased, 0xFF, sizeof erased);
    if (m_api->writeToMemory(kSerialOffset, erased, sizeof erased) != 0) {
        logger().logError(kTag, "The serial number could not be erased.");
        return Codes::DRIVER_GENERIC_ERROR;
    }
    return Codes::LIFE_IS_PEACHY;
}

int MosaixUtilities::readSerial(std::uint8_t*& bytes, int& length)
{
    // On success the buffer passes to the caller, who must release it with std::free. On failure
    // it is released here, which also works for a null pointer, and the caller gets null and
    // length 0.
    std::uint8_t* buffer = static_cast<std::uint8_t*>(std::malloc(kSerialSize));
    if (buffer && m_api->readFromMemory(kSerialOffset, buffer, kSerialSize) == 0) {
        bytes = buffer;
        length = kSerialSize;
        return Codes::LIFE_IS_PEACHY;
    }
    std::free(buffer);
    bytes = nullptr;
    length = 0;
    logger().logError(kTag, "readFromMemory returned a failure");
    return Codes::DRIVER_GENERIC_ERROR;
}

int MosaixUtilities::writeSerial(const QByteArray& serial)
{
    // The whole area is written each time: a longer serial is cut to kSerialSize and a shorter one
    // filled with zero bytes, so nothing of an earlier, longer serial remains.
    QByteArray area = serial.left(kSerialSize);
    area.append(QByteArray(kSerialSize - area.size(), '\0'));
    if (m_api->writeToMemory(kSerialOffset, area.constData(), kSerialSize) != 0) {
        logger().logError(kTag, "writeToMemory returned an error");
        return Codes::DRIVER_GENERIC_ERROR;
    }
    return Codes::LIFE_IS_PEACHY;
}

int MosaixUtilities::vantorReadBinaryDataChecksum(std::uint32_t& checksum)
{
    std::uint8_t bytes[4] = {0, 0, 0, 0};
    if (m_api->readFromMemory(static_cast<std::uint32_t>(m_checksumOffset), bytes, sizeof bytes) != 0) {
        logger().logError(kTag, "readFromMemory returned an error");
        return Codes::DRIVER_GENERIC_ERROR;
    }
    // The lowest byte comes first: 78 56 34 12 gives 0x12345678. The casts keep the shift by 24
    // out of signed arithmetic.
    checksum = static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8)
        | (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
    return Codes::LIFE_IS_PEACHY;
}

int MosaixUtilities::readUserData(Utilities::UserData& out)
{
    int state = 0xFFFF;
    if (m_api->getState(state) != 0) {
        logger().logError(kTag, "Could not get the current driver state.");
        return Codes::DRIVER_STATE_UNAVAILABLE_ERROR;
    }
    // Without a connection the result is a plain -1, and nothing is logged.
    if (state != EApiState_Connected && state != EApiState_Streaming)
        return -1;

    // Length and checksum in one transfer: the checksum is checked below.
    char head[Block::kHeadSize];
    if (m_api->readFromMemory(static_cast<std::uint32_t>(m_lengthOffset), head, sizeof head) != 0) {
        logger().logError(kTag, "readFromMemory returned an error.");
        return Codes::DRIVER_DATA_READ_ERROR;
    }
    const Block::Head parsed = Block::parseHead(head);
    // The length comes from the device, so it is checked before it sizes the buffer and the next
    // transfer.
    if (const int result = Block::checkLength(parsed.length))
        return result;

    QByteArray data(parsed.length, '\0');
    if (m_api->readFromMemory(
            static_cast<std::uint32_t>(m_dataOffset), data.data(), static_cast<std::uint32_t>(parsed.length))
        != 0) {
        logger().logError(kTag, "readFromMemory returned an error.");
        return Codes::DRIVER_DATA_READ_ERROR;
    }
    return Block::readUserData(data, parsed.checksum, out);
}

int MosaixUtilities::writeUserData(const QByteArray& data)
{
    try {
        QByteArray block;
        // A non-zero result means that the data could not be framed. It is passed on before
        // anything is written.
        if (const int result = Block::frame(data, block))
            return result;
        // The block goes to the offset where readUserData looks for the head, in a single write.
        if (m_api->writeToMemory(static_cast<std::uint32_t>(m_lengthOffset), block.constData(),
                static_cast<std::uint32_t>(block.size()))
            != 0) {
            logger().logError(kTag, "writeToMemory returned an error.");
            return Codes::DRIVER_OVT_ERROR;
        }
        return Codes::LIFE_IS_PEACHY;
    } catch (const std::exception&) {
        logger().logError(kTag, "Could not write hardware data to Vantor");
        return Codes::DRIVER_GENERIC_ERROR;
    }
}

} // namespace velmor
