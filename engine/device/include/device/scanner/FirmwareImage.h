#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velmor {

// A firmware image read from a file and checked before any of it goes to the
// scanner: the file exists and is a regular file, its size is plausible for
// the scanner's firmware, it is read whole, and it matches its SHA-256 digest
// when one is given. Results are codes of pb_utilities::ErrorCodes (2000 for
// every refusal); every refusal but a missing file is logged.
class FirmwareImage {
public:
    static constexpr std::size_t kMinimumSize = 1024;
    static constexpr std::size_t kMaximumSize = 4 * 1024 * 1024;

    // sha256Hex: 64 hexadecimal digits, or empty for no check.
    int load(const std::string& path, const std::string& sha256Hex = std::string());

    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

// The SHA-256 digest of the bytes as 64 lower-case hexadecimal digits.
std::string sha256Hex(const std::uint8_t* bytes, std::size_t size);

} // namespace velmor
