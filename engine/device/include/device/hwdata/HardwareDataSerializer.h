#pragma once

#include "device/hwdata/UserData.h"

#include <QByteArray>
#include <QString>

#include <boost/property_tree/ptree_fwd.hpp>

namespace Utilities {

// Converts the hardware user data to and from its outside forms; every
// failure is thrown as an engine exception:
//  - string form: the bytes of a portable binary archive (what the scanner
//    stores and what gets signed); Boost's native binary archive is read too;
//  - file form: a Boost text archive (cache files, recordings);
//  - a property tree of text values.
// FileNotFoundException (1002): a file to read is missing or a path to write
// is a directory. WrongArchiveVersionException (3008): data of an archive or
// section version this program does not read. BadUserDataException (3001):
// data that is corrupt, truncated or cannot be written.
// Reading fills the record in place; sections read before a failure keep
// their new values.
class HardwareDataSerializer {
public:
    static void loadFromFile(UserData& data, const QString& path);
    static void saveToFile(const UserData& data, const QString& path);

    static QByteArray toString(const UserData& data);
    // Bytes the archive took (anything behind it, such as the signature, is
    // not looked at), or -1 when the bytes begin like neither archive kind.
    static int fromString(UserData& data, const char* bytes, int length);
    static int fromPortableString(UserData& data, const char* bytes, int length, bool& headerMismatch);
    static int fromNativeString(UserData& data, const char* bytes, int length, bool& headerMismatch);

    static boost::property_tree::ptree toPropertyTree(const UserData& data);

    // The largest string form toString produces.
    static constexpr int kStringCapacity = 32768;
};

} // namespace Utilities
