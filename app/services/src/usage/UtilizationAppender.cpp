#include "UtilizationAppender.h"

#include "logbook/PrivateFolder.h"

#include <QString>

namespace Logging {
namespace Secret {

namespace {
constexpr long kMaxFileSize = 1073741824L;
constexpr int kMaxBackupIndex = 100;

// The file name, once the file exists for the user alone.
const log4cplus::tstring& madePrivate(const log4cplus::tstring& filename)
{
    pb_utilities::preparePrivateFile(QString::fromStdString(filename));
    return filename;
}
} // namespace

// The log folder is created if it is missing: the path registry leaves
// folders to whoever writes into them.
UtilizationAppender::UtilizationAppender(const log4cplus::tstring& filename)
    : log4cplus::RollingFileAppender(madePrivate(filename), kMaxFileSize, kMaxBackupIndex, true, true)
{
}

void UtilizationAppender::open(std::ios_base::openmode mode)
{
    madePrivate(filename);
    log4cplus::RollingFileAppender::open(mode);
}

} // namespace Secret
} // namespace Logging
