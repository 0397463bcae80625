#include "UtilizationAppender.h"

namespace Logging {
namespace Secret {

namespace {
constexpr long kMaxFileSize = 1073741824L;
constexpr int kMaxBackupIndex = 100;
} // namespace

// The log folder is created if it is missing: the path registry leaves
// folders to whoever writes into them.
UtilizationAppender::UtilizationAppender(const log4cplus::tstring& filename)
    : log4cplus::RollingFileAppender(filename, kMaxFileSize, kMaxBackupIndex, true, true)
{
}

} // namespace Secret
} // namespace Logging
