#pragma once

#include "sysinfo/SystemFiles.h"

#include <QString>

// The fixture trees: "machine" describes a laptop with two graphics adapters
// and two displays; "odd" holds truncated, binary and malformed files.
inline platform::sysinfo::SystemFiles fixtureRoot(const char* name)
{
    return platform::sysinfo::SystemFiles(QStringLiteral(QP_TEST_DATA_DIR "/") + QLatin1String(name));
}
