#pragma once

#include "device/hwdata/HardwareDataKeys.h"
#include "device/hwdata/UserData.h"

#include <QByteArray>

#include <cstdint>

namespace Utilities {

// The hardware-data block as the scanner's memory holds it: the data length L
// (signed 32-bit, little-endian), the CRC-32 of the L data bytes (unsigned
// 32-bit, little-endian), then the data: the record's string form followed
// directly by its signature. Results are codes of pb_utilities::ErrorCodes.
namespace HardwareDataBlock {

constexpr int kMaxBlockSize = 0xFF000;
constexpr int kHeadSize = 8;
constexpr int kMaxDataLength = kMaxBlockSize - kHeadSize;

struct Head {
    std::int32_t length = -1;
    std::uint32_t checksum = 0xFFFFFFFF;
};

// The block for data (archive followed by signature): 0, or
// DRIVER_DATA_LENGTH_ERROR (2006) when it does not fit.
int frame(const QByteArray& data, QByteArray& block);

// The head from its eight stored bytes (an erased head reads length -1).
Head parseHead(const char* bytes);

// 0 for a stored length of 1 to kMaxDataLength, else 2006 (logged).
int checkLength(std::int32_t length);

// The record from the L stored data bytes. A checksum that does not match
// the head is logged as a warning only: it fingerprints the block for the
// HAL's cache. Refuses, and leaves out as it was: an archive that cannot be
// converted (HAL_CORRUPTED_DATA_ERROR, 3001) or is of a version not
// read (HAL_WRONG_ARCHIVE_VERSION_ERROR, 3008), an archive with no signature
// behind it, and, when a public key is configured, a signature that does not
// verify (HAL_INVALID_SIGNATURE_ERROR, 3009).
int readUserData(
    const QByteArray& data, std::uint32_t storedChecksum, UserData& out, const HardwareDataKeySettings& keys);
int readUserData(const QByteArray& data, std::uint32_t storedChecksum, UserData& out);

} // namespace HardwareDataBlock
} // namespace Utilities
