#pragma once

#include <QString>

namespace System {

// The answer of every text query the system cannot answer.
const QString& notAvailableText();

// Every component of the system information says whether this platform can
// answer its queries at all; a component that cannot still answers each
// query, with "N/A", 0 or false.
class SystemInfoCommons {
public:
    virtual ~SystemInfoCommons();
    virtual bool isAvailable() const = 0;
};

// Second base of the components that answer from this platform's own
// sources (the Linux /proc, /sys and /etc files).
class SystemInfoCommonsLinux { };

} // namespace System
