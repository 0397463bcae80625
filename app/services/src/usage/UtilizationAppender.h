#pragma once

#include <log4cplus/fileappender.h>

namespace Logging {
namespace Secret {

// The usage log's rolling file: up to 1 GiB per file, 100 numbered backups,
// every line flushed at once. The file is continued when it exists. The
// log and its folder are for the user alone (0600, 0700), the fresh file
// of each roll-over too.
class UtilizationAppender : public log4cplus::RollingFileAppender {
public:
    explicit UtilizationAppender(const log4cplus::tstring& filename);

    // Rolls over now, taking the appender's lock.
    void rollOverNow() { rollover(false); }

protected:
    // Makes the file (log4cplus keeps the mode of a file it finds) before
    // log4cplus opens it.
    void open(std::ios_base::openmode mode) override;
};

} // namespace Secret
} // namespace Logging
