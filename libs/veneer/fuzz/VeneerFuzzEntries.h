#pragma once

#include <cstddef>
#include <cstdint>

// The entries of libveneer's fuzz targets, shared by each fuzzer's main and
// the test that replays the seed corpora; false when the input broke an
// invariant.
namespace qpfuzz {

// A zip package: listed twice, sized entry by entry and extracted whole
// into an empty folder.
bool zipArchive(const std::uint8_t* data, std::size_t size);

// An XML settings import of the program's settings family.
bool settingsXml(const std::uint8_t* data, std::size_t size);

// An XML settings import of the extensions' settings family (a named
// profile over the base store).
bool extensionSettingsXml(const std::uint8_t* data, std::size_t size);

} // namespace qpfuzz
