#include "FoundationFuzzEntries.h"
#include "ScratchFolder.h"

#include "foundation/io/RecordedData.h"

#include <boost/lexical_cast.hpp>

#include <algorithm>

namespace qpfuzz {

bool sensorSampleText(const std::uint8_t* data, std::size_t size)
{
    writeScratchFile("gyroscope.csv", data, size);
    oal::GyroTable table;
    try {
        if (!oal::readGyroscopeData(scratchFolder(), table))
            return false; // the file is there
    } catch (const boost::bad_lexical_cast&) {
        // A field that is no number; the lines before it are kept.
    }
    // At most one sample per line.
    const auto lines = static_cast<std::size_t>(std::count(data, data + size, '\n')) + 1;
    if (table.size() > lines)
        return false;

    writeScratchFile("0001.absHomography", data, size);
    try {
        oal::readAbsHomography(scratchFolder(), "0001.absHomography");
    } catch (const boost::bad_lexical_cast&) {
    }
    return true;
}

} // namespace qpfuzz
