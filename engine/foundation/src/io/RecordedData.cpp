#include "foundation/io/RecordedData.h"
#include "foundation/io/RegularFile.h"

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>
#include <boost/lexical_cast.hpp>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>
#include <vector>

namespace oal {

bool writeAbsHomography(const Matrix44f& m, std::int64_t frameNumber, const std::string& directory)
{
    char name[32];
    std::snprintf(name, sizeof name, "%04lld.absHomography", static_cast<long long>(frameNumber));
    std::ofstream out(directory + "/" + name, std::ios::out | std::ios::trunc);
    if (!out)
        return false;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r)
            out << m(r, c) << ' ';
    }
    out << '\n';
    return true;
}

Matrix44f readAbsHomography(const std::string& directory, const std::string& name)
{
    Matrix44f m = Matrix44f::Zero();
    const std::optional<std::string> contents = readRegularFile(directory + "/" + name);
    if (!contents)
        return m;
    std::istringstream in(*contents);
    std::string line;
    std::getline(in, line);

    // Fields end at a single space; a trailing space ends the scan, two spaces
    // in a row make an empty field, which is no number.
    std::size_t begin = 0;
    for (int k = 0; k < 16 && begin < line.size(); ++k) {
        std::size_t end = line.find(' ', begin);
        if (end == std::string::npos)
            end = line.size();
        m(k % 4, k / 4) = boost::lexical_cast<float>(line.substr(begin, end - begin));
        begin = end + 1;
    }
    return m;
}

namespace {

constexpr std::streamsize kMaxGyroLine = 1023;

// Reads one line of at most kMaxGyroLine characters into buffer. Returns
// false at the end of the file; sets overlong when the line was longer, in
// which case its rest has been consumed.
bool readBoundedLine(std::istream& in, char (&buffer)[kMaxGyroLine + 1], bool& overlong)
{
    overlong = false;
    in.getline(buffer, sizeof buffer);
    if (in.bad() || (in.gcount() == 0 && in.eof()))
        return false;
    if (in.fail() && !in.eof()) {
        // The buffer filled before the line end: drop the rest of the line.
        overlong = true;
        in.clear();
        in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return true;
}

} // namespace

bool readGyroscopeData(const std::string& directory, GyroTable& table)
{
    table.clear();
    const std::string path = directory + "/gyroscope.csv";
    const std::optional<std::string> contents = readRegularFile(path);
    if (!contents) {
        std::cerr << "Unable to open the gyro data at '" << path << "'" << std::endl;
        return false;
    }
    std::istringstream in(*contents);

    char buffer[kMaxGyroLine + 1];
    bool overlong = false;
    std::vector<std::string> fields;
    while (readBoundedLine(in, buffer, overlong)) {
        if (overlong) {
            std::cerr << "Warning: skipping an overlong line in the gyro data" << std::endl;
            continue;
        }
        const std::string line(buffer);
        if (line.empty())
            continue;
        fields.clear();
        boost::split(fields, line, boost::is_any_of(", "));
        if (fields.size() != 4) {
            std::cerr << "Warning: skipping a dubious line in the gyro data" << std::endl;
            continue;
        }
        const auto timestamp = boost::lexical_cast<std::int64_t>(fields[0]);
        const GyroSample sample{boost::lexical_cast<float>(fields[1]), boost::lexical_cast<float>(fields[2]),
            boost::lexical_cast<float>(fields[3])};
        table.emplace(timestamp, sample);
    }
    return true;
}

} // namespace oal
