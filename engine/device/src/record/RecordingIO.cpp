/*
 * Provides the text reading and writing that recording files share, with number formats
 * independent of the user's locale. A reader loads the whole file into a string stream, checks its
 * header word and then takes the record count, which is compared with the bytes left so that a
 * file cut short is refused before its records are read.
 */
#include "record/RecordingIO.h"

#include <foundation/io/RegularFile.h>
#include <foundation/logging/BaseLogger.h>

#include <iterator>
#include <locale>
#include <stdexcept>
#include <string>

namespace Hal::RecordingIO {

namespace {

} // namespace

std::string join(const std::string& folder, const std::string& name)
{
    return folder + "/" + name;
}

bool openForReading(const std::string& path, std::istringstream& in)
{
    std::optional<std::string> content = oal::readRegularFile(path);
    if (!content)
        return false;
    in.imbue(std::locale::classic());
    in.str(*content);
    // Replacing the string does not reset the end or error flags of an earlier use.
    in.clear();
    return true;
}

bool openForWriting(const std::string& path, std::ofstream& out)
{
    out.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!out)
        return false;
    out.imbue(std::locale::classic());
    return true;
}

bool readHeader(std::istream& in, const char* word)
{
    std::string token;
    return static_cast<bool>(in >> token) && token == word;
}

std::uint64_t boundCount(
    std::uint64_t declared, std::istringstream& in, std::size_t minRecordBytes, const std::string& path)
{
    // Asks the buffer rather than the stream, because tellg reports no position once a read has
    // failed.
    const std::streamoff position = in.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in);
    const std::size_t total = in.str().size();
    const std::size_t remaining
        = position < 0 || std::size_t(position) >= total ? 0 : total - std::size_t(position);
    // Rounds up for a partly written last record: 37 bytes at 18 per record allow 3, so a declared
    // 3 passes and 4 throws.
    const std::uint64_t capacity = (remaining + minRecordBytes - 1) / minRecordBytes;
    if (declared <= capacity)
        return declared;
    // Cut off: replaying what is left would make a shorter page as if it were whole.
    throw std::runtime_error(path + " declares " + std::to_string(declared) + " records but can hold at most "
        + std::to_string(capacity) + ": the recording is cut off.");
}

std::uint64_t readBoundedCount(std::istringstream& in, std::size_t minRecordBytes, const std::string& path)
{
    std::uint64_t declared = 0;
    // An unreadable count is taken as zero records and does not throw.
    if (!(in >> declared))
        declared = 0;
    return boundCount(declared, in, minRecordBytes, path);
}

void writeCovPose(std::ostream& out, const Utilities::Types::Basic::CovPose& pose)
{
    out << pose.pose.x << ' ' << pose.pose.y << ' ' << pose.pose.phi;
    for (std::size_t k = 0; k < Utilities::Types::Basic::CovMatrix3::kStorageSize; ++k)
        out << ' ' << pose.covariance.element(k);
}

} // namespace Hal::RecordingIO
