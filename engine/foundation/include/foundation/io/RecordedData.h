#pragma once

#include <Eigen/Core>

#include <cstdint>
#include <map>
#include <string>

namespace oal {

// 4 x 4 matrix, element (r, c) at 4 r + c.
using Matrix44f = Eigen::Matrix<float, 4, 4, Eigen::RowMajor>;

struct GyroSample {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// Gyroscope samples by time stamp.
using GyroTable = std::map<std::int64_t, GyroSample>;

// Writes directory/NNNN.absHomography (frame number zero-padded to at least
// four digits): one line of the 16 elements column by column, each followed by
// a space. False when the file cannot be opened.
bool writeAbsHomography(const Matrix44f& m, std::int64_t frameNumber, const std::string& directory);

// Reads the first line of directory/name as written above. A missing file
// gives all zeros; a field that is no number raises boost::bad_lexical_cast.
Matrix44f readAbsHomography(const std::string& directory, const std::string& name);

// Reads directory/gyroscope.csv: lines of time stamp, x, y, z separated by
// single commas or spaces; the first line of a time stamp wins. Lines with
// another number of fields, and lines longer than 1023 characters, are
// skipped with a warning on standard error. False when the file cannot be
// opened; a field that is no number raises boost::bad_lexical_cast with the
// lines read so far in the table.
bool readGyroscopeData(const std::string& directory, GyroTable& table);

} // namespace oal
