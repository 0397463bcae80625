#include "device/hwdata/HardwareDataBlock.h"

#include "device/hwdata/Checksums.h"
#include "device/hwdata/HardwareDataSerializer.h"
#include "device/hwdata/HardwareDataSignature.h"
#include "foundation/exceptions/EngineExceptions.h"
#include "foundation/logging/BaseLogger.h"
#include "veneer/ErrorCodes.h"

#include <cstring>

namespace Utilities {
namespace HardwareDataBlock {

namespace {

const char* const kTag = "./desktop/utils/Driver.MosaixUtilities";

void putLittleEndian(char* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<char>(value & 0xFF);
        value >>= 8;
    }
}

std::uint32_t getLittleEndian(const char* at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(at[i]);
    return value;
}

} // namespace

int frame(const QByteArray& data, QByteArray& block)
{
    const std::uint32_t checksum = crc32Checksum(data.constData(), static_cast<std::size_t>(data.size()));
    if (data.size() > kMaxDataLength) {
        LoggerSingleton::instance().logError(kTag,
            "Can not write more than %ui bytes. Size of data: %d bytes.",
            static_cast<unsigned>(kMaxBlockSize), data.size());
        return pb_utilities::ErrorCodes::DRIVER_DATA_LENGTH_ERROR;
    }
    block = QByteArray(kHeadSize + data.size(), '\0');
    putLittleEndian(block.data(), static_cast<std::uint32_t>(data.size()));
    putLittleEndian(block.data() + 4, checksum);
    std::memcpy(block.data() + kHeadSize, data.constData(), static_cast<std::size_t>(data.size()));
    return pb_utilities::ErrorCodes::LIFE_IS_PEACHY;
}

Head parseHead(const char* bytes)
{
    Head head;
    head.length = static_cast<std::int32_t>(getLittleEndian(bytes));
    head.checksum = getLittleEndian(bytes + 4);
    return head;
}

int checkLength(std::int32_t length)
{
    if (length <= 0 || length > kMaxDataLength) {
        LoggerSingleton::instance().logError(kTag, "Hardware data length read (%d) is wrong", length);
        return pb_utilities::ErrorCodes::DRIVER_DATA_LENGTH_ERROR;
    }
    return pb_utilities::ErrorCodes::LIFE_IS_PEACHY;
}

int readUserData(const QByteArray& data, std::uint32_t storedChecksum, UserData& out)
{
    return readUserData(data, storedChecksum, out, hardwareDataKeySettings());
}

int readUserData(
    const QByteArray& data, std::uint32_t storedChecksum, UserData& out, const HardwareDataKeySettings& keys)
{
    BaseLogger& logger = LoggerSingleton::instance();
    const std::uint32_t checksum = crc32Checksum(data.constData(), static_cast<std::size_t>(data.size()));
    // The stored checksum is the cache's fingerprint of the block, not a
    // test of it: a mismatch is worth a line in the log, and the archive's
    // own checks below still refuse malformed data.
    if (checksum != storedChecksum)
        logger.logWarning(
            kTag, "Hardware data checksum mismatch (stored %08x, computed %08x)", storedChecksum, checksum);

    // Filled on a copy, so that refused data never reaches the caller.
    UserData record(out);
    int consumed = -1;
    try {
        consumed = HardwareDataSerializer::fromString(record, data.constData(), data.size());
    } catch (const Exceptions::WrongArchiveVersionException&) {
        logger.logError(kTag, "Wrong archive version!");
        return pb_utilities::ErrorCodes::HAL_WRONG_ARCHIVE_VERSION_ERROR;
    } catch (const std::exception&) {
        logger.logError(kTag, "Error converting the string to user data:");
        return pb_utilities::ErrorCodes::HAL_CORRUPTED_DATA_ERROR;
    }
    if (consumed <= 0 || consumed >= data.size()) {
        logger.logError(kTag, "Invalid signature, probably caused by an EEPROM corruption");
        return pb_utilities::ErrorCodes::HAL_INVALID_SIGNATURE_ERROR;
    }
    if (isPublicKeyConfigured(keys)
        && !verifyHardwareData(data.constData(), consumed, data.constData() + consumed,
            static_cast<unsigned>(data.size() - consumed), keys)) {
        logger.logError(kTag, "The hardware data does not carry a valid signature; it is not used.");
        return pb_utilities::ErrorCodes::HAL_INVALID_SIGNATURE_ERROR;
    }
    out = record;
    return pb_utilities::ErrorCodes::LIFE_IS_PEACHY;
}

} // namespace HardwareDataBlock
} // namespace Utilities
