#pragma once

#include <cstddef>
#include <cstdint>

// The entries of the Flickr extension's fuzz targets, shared by each
// fuzzer's main and the test that replays the seed corpora; false when the
// input broke an invariant.
namespace qpfuzz {

// A reply of the service's REST calls or of the upload, read into a document
// as the share window reads it (its nesting bounded first) and searched for
// the elements the window looks for. A document that reads nests no deeper
// than the bound.
bool flickrReply(const std::uint8_t* data, std::size_t size);

} // namespace qpfuzz
