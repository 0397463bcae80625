#include "DeviceFuzzEntries.h"
#include "ScratchFolder.h"

#include "device/scanner/FirmwareImage.h"

#include <algorithm>
#include <cstring>

namespace qpfuzz {

bool firmwareImage(const std::uint8_t* data, std::size_t size)
{
    const std::string path = writeScratchFile("firmware.bin", data, size);
    const bool plausible
        = size >= velmor::FirmwareImage::kMinimumSize && size <= velmor::FirmwareImage::kMaximumSize;

    // Without a digest: accepted exactly when the size is plausible, and
    // then read whole.
    velmor::FirmwareImage image;
    const bool loaded = image.load(path) == 0;
    if (loaded != plausible)
        return false;
    if (loaded
        && (image.bytes().size() != size || !std::equal(image.bytes().begin(), image.bytes().end(), data)))
        return false;

    // With its own digest it loads the same; with another one, never.
    const std::string digest = velmor::sha256Hex(data, size);
    if (digest.size() != 64)
        return false;
    velmor::FirmwareImage checked;
    if ((checked.load(path, digest) == 0) != plausible)
        return false;
    std::string wrong = digest;
    wrong[0] = wrong[0] == '0' ? '1' : '0';
    velmor::FirmwareImage refused;
    if (refused.load(path, wrong) == 0 || !refused.bytes().empty())
        return false;
    return true;
}

} // namespace qpfuzz
