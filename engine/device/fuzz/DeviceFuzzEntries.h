#pragma once

#include <cstddef>
#include <cstdint>

// The entries of the device layer's fuzz targets, shared by each fuzzer's
// main and by the test that replays the seed corpora. Each reads arbitrary
// bytes as the device or a file would hand them over and returns false when
// what it read broke an invariant (a crash or a sanitizer report is a
// failure of its own).
namespace qpfuzz {

// A command acknowledgement from the scanner: the first byte picks the
// command and the room the caller offers, the rest is the acknowledgement.
bool commandAcknowledgement(const std::uint8_t* data, std::size_t size);

// Video as the link hands it to the H.264 decoder: the first byte picks the
// announced picture size and how the stream is cut into packets.
bool linkVideo(const std::uint8_t* data, std::size_t size);

// A firmware image file, loaded with and without its digest.
bool firmwareImage(const std::uint8_t* data, std::size_t size);

// A recording folder's files: the first byte picks whether the rest is a
// pose file, a pose-label file beside a valid pose file and picture, or the
// folder's first numbered picture.
bool recordingFolder(const std::uint8_t* data, std::size_t size);

// A synthesised recording's descriptions: the first byte picks whether the
// rest is the motion folder's "motion_info.json" or the content folder's
// "content_info.json" (the other one valid). What reads is synthesised for
// two steps over a small content picture.
bool motionInfo(const std::uint8_t* data, std::size_t size);

} // namespace qpfuzz
