/*
 * Loads a firmware file into memory and accepts it only if it is a regular file of plausible size,
 * was read in full and matches the expected SHA-256 digest when one is given. The checks run from
 * the cheapest to the dearest. Each refusal returns DRIVER_GENERIC_ERROR and leaves m_bytes empty.
 */
#include "device/scanner/FirmwareImage.h"

#include "foundation/io/RegularFile.h"
#include "foundation/logging/BaseLogger.h"
#include "veneer/ErrorCodes.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace velmor {

namespace {

const char* const kTag = "./desktop/hal/Driver.Vantor.HalVantor";

BaseLogger& logger()
{
    return LoggerSingleton::instance();
}

std::string lowerCase(std::string text)
{
    // The character passes through unsigned char because tolower is undefined for negative values
    // other than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

std::string sha256Hex(const std::uint8_t* bytes, std::size_t size)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // An empty result means that hashing failed. In load it can never equal a non-empty expected
    // digest, so the image is then refused.
    if (EVP_Digest(bytes, size, digest, &length, EVP_sha256(), nullptr) != 1)
        return std::string();
    static const char* const kDigits = "0123456789abcdef";
    std::string text;
    // Each byte gives two digits, the high half first: 0x3A becomes "3a", and the 32 bytes become
    // 64 characters.
    for (unsigned int i = 0; i < length; ++i) {
        text += kDigits[digest[i] >> 4];
        text += kDigits[digest[i] & 0x0F];
    }
    return text;
}

int FirmwareImage::load(const std::string& path, const std::string& expectedSha256)
{
    namespace fs = std::filesystem;
    const int failure = pb_utilities::ErrorCodes::DRIVER_GENERIC_ERROR;
    // Cleared first, so that an image loaded earlier cannot be sent after a failed load.
    m_bytes.clear();

    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error || !fs::exists(status))
        return failure;
    if (!fs::is_regular_file(status)) {
        logger().logError(kTag, "Error: firmware update file seems to be wrong!");
        return failure;
    }
    const std::uintmax_t size = fs::file_size(path, error);
    // When the size cannot be read, file_size yields no usable number, so the message shows 0
    // instead.
    if (error || size < kMinimumSize || size > kMaximumSize) {
        logger().logError(kTag, "The firmware image %s has an implausible size (%llu bytes); it is not sent.",
            path.c_str(), static_cast<unsigned long long>(error ? 0 : size));
        return failure;
    }
    // Read through a descriptor that is a plain file: whatever replaced the
    // file since it was measured cannot make the read wait.
    const std::optional<std::string> contents = oal::readRegularFile(path, kMaximumSize);
    // A file that grew or shrank since it was measured is refused.
    if (!contents || contents->size() != size) {
        logger().logError(kTag, "Error: firmware update file was not read correctly!");
        return failure;
    }
    m_bytes.assign(contents->begin(), contents->end());
    // An empty expected digest skips the comparison. Otherwise upper and lower case are treated
    // alike.
    if (!expectedSha256.empty() && lowerCase(expectedSha256) != sha256Hex(m_bytes.data(), m_bytes.size())) {
        logger().logError(
            kTag, "The firmware image %s does not match its digest; it is not sent.", path.c_str());
        m_bytes.clear();
        return failure;
    }
    return pb_utilities::ErrorCodes::LIFE_IS_PEACHY;
}

} // namespace velmor
