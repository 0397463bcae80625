#pragma once

#include "device/hwdata/UserData.h"
#include "device/scanner/MosaixAPI.h"

#include <QByteArray>

#include <cstdint>
#include <memory>

namespace velmor {

// The scanner's non-volatile memory as the program lays it out:
//
//     0x00000  64 bytes  full serial (erased: 64 × 0xFF)
//     base     4 bytes   hardware-data length L, little-endian (erased: -1)
//     base+4   4 bytes   CRC-32 of the L data bytes, little-endian
//     base+8   L bytes   archived hardware data followed by its signature
//
// Every transfer goes through the API's memory operations, which hold it in
// Busy and refuse unless it is Connected or Streaming. Results are codes of
// pb_utilities::ErrorCodes; failures are logged.
class MosaixUtilities {
public:
    static constexpr int kSerialSize = 64;
    static constexpr int kSerialOffset = 0;
    // Where the hardware data starts in the wireless scanner.
    static constexpr int kWirelessBase = 4096;

    MosaixUtilities(std::shared_ptr<MosaixAPI_1_0> api, int base);

    // Erases the block's head (length and checksum), so it reads as absent.
    int cleanUserData();
    int eraseSerial();
    // A new 64-byte buffer (release with std::free) and 64.
    int readSerial(std::uint8_t*& bytes, int& length);
    // Exactly 64 bytes: padded with zero bytes or cut.
    int writeSerial(const QByteArray& serial);
    // The stored CRC-32: the fingerprint of the stored data.
    int vantorReadBinaryDataChecksum(std::uint32_t& checksum);
    // Reads, checks (length, checksum, archive, signature) and converts the
    // stored block; -1 without logging when the API is not connected.
    int readUserData(Utilities::UserData& out);
    // data: the archive followed by its signature.
    int writeUserData(const QByteArray& data);

    int lengthOffset() const { return m_lengthOffset; }
    int checksumOffset() const { return m_checksumOffset; }
    int dataOffset() const { return m_dataOffset; }

private:
    std::shared_ptr<MosaixAPI_1_0> m_api;
    int m_base;
    int m_lengthOffset;
    int m_checksumOffset;
    int m_dataOffset;
};

// Loads the product's built-in driver profile and makes it current in the
// process's configuration manager: 0, or CONFIG_PROFILE_NOT_FOUND (6004).
int selectProductProfile(int product);

} // namespace velmor
