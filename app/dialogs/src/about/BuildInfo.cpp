/*
 * Turns three build-time macros into strings; a revision shorter than eight characters comes back
 * whole.
 */
#include "dialogs/BuildInfo.h"

namespace dialogs {

QString buildVersion()
{
    return QStringLiteral(QP_VERSION_TEXT);
}

QString buildTimestamp()
{
    return QStringLiteral(QP_BUILD_TIMESTAMP);
}

QString sourceRevision()
{
    return QStringLiteral(QP_SOURCE_REVISION).left(8);
}

} // namespace dialogs
