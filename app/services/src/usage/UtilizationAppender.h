#pragma once

#include <log4cplus/fileappender.h>

namespace Logging {
namespace Secret {

// The usage log's rolling file: up to 1 GiB per file, 100 numbered backups,
// every line flushed at once. The file is continued when it exists.
class UtilizationAppender : public log4cplus::RollingFileAppender {
public:
    explicit UtilizationAppender(const log4cplus::tstring& filename);

    // Rolls over now, taking the appender's lock.
    void rollOverNow() { rollover(false); }
};

} // namespace Secret
} // namespace Logging
