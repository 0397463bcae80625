#pragma once

#include <QByteArray>
#include <QString>

namespace pb_utilities {
namespace IO {

// Names of 256 bytes or more do not fit the name buffer and are refused.
constexpr int kMaxEntryNameBytes = 255;

// Why an entry name must not be extracted, or null when it may.
const char* unsafeEntryNameReason(const QByteArray& name);

// The path below `destination` where the entry lands, or an empty string
// when the cleaned path would leave `destination`.
QString entryTargetPath(const QString& destination, const QString& name);

// Whether `path`, once every link in it is resolved, still lies inside
// `destination` (both must exist).
bool staysInside(const QString& destination, const QString& path);

} // namespace IO
} // namespace pb_utilities
