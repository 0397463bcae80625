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

// The package key setting's PEM text: the first byte cuts the rest into a
// signature and the key's text. A key it holds writes back to PEM that reads
// as the same key, and checks the signature against a package.
bool packageKey(const std::uint8_t* data, std::size_t size);

// A log-property file: the program's copy of it (the log folder filled in)
// read and applied by log4cplus to a hierarchy of its own, every appender a
// null appender, and a line formatted by every layout the program keeps.
bool logProperties(const std::uint8_t* data, std::size_t size);

// An extension's or a skin's description.xml, read by every reader the
// package tools and the skin manager have, from a file as a package gives
// it. A description they read nests no deeper than the bound.
bool packageDescription(const std::uint8_t* data, std::size_t size);

// A skin's resource pack (skin.pack), mounted as the skin manager mounts
// it: every file it lists is read whole, and once it is taken off again
// none of its entries remain.
bool skinPack(const std::uint8_t* data, std::size_t size);

} // namespace qpfuzz
