#pragma once

#include <QString>

#include <sys/types.h>

namespace mac {

// The bundle identifiers of the copies that keep a new start from running.
extern const char* const kProductIdentifier;
extern const char* const kDevelopmentIdentifier;
extern const char* const kLegacyIdentifier;

// The program name that a bundle identifier runs as on this system; empty for
// an unknown identifier.
QString executableName(const QString& bundleIdentifier);

// How many processes of user `uid` run the program of `bundleIdentifier`,
// read from a process folder laid out as /proc is (tests pass a folder of
// their own).
int countRunningApplications(const QString& bundleIdentifier,
    const QString& processRoot = QStringLiteral("/proc"), uid_t uid = ~uid_t(0));

// The calling process is one of the product's copies, so a single one is
// no other copy.
bool isAnotherCopyRunning(int productCount, int developmentCount, int legacyCount);

} // namespace mac
