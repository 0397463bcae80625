#pragma once

#include <foundation/pose/CovPose.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

// Helpers shared by the recording-folder readers and writers.
namespace Hal::RecordingIO {

// folder + "/" + name.
std::string join(const std::string& folder, const std::string& name);

// The whole file as a C-locale stream; false when it cannot be opened.
bool openForReading(const std::string& path, std::istringstream& in);

// Truncates or creates the file, C locale; false when it cannot be opened.
bool openForWriting(const std::string& path, std::ofstream& out);

// Reads the header word; false unless it is exactly `word`.
bool readHeader(std::istream& in, const char* word);

// Reads the declared record count and bounds it by what the rest of the
// stream can hold at `minRecordBytes` bytes per record (a partly written
// last record still counts), so that a damaged or hostile count never
// reserves or loops beyond the file. A count larger than the file can hold
// (a file cut off) throws std::runtime_error.
std::uint64_t readBoundedCount(std::istringstream& in, std::size_t minRecordBytes, const std::string& path);
// The same for a count already read.
std::uint64_t boundCount(
    std::uint64_t declared, std::istringstream& in, std::size_t minRecordBytes, const std::string& path);

// Nine numbers of a pose line with single spaces, in the stream's form.
void writeCovPose(std::ostream& out, const Utilities::Types::Basic::CovPose& pose);

// The shortest pose line: nine one-digit numbers, eight spaces, a line end.
constexpr std::size_t kMinPoseLineBytes = 18;
// The shortest label line: three one-digit numbers, two spaces, a line end.
constexpr std::size_t kMinLabelLineBytes = 6;

} // namespace Hal::RecordingIO
