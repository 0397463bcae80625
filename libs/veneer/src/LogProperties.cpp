#include "LogProperties.h"

#include <QRegularExpression>

namespace Logging::detail {

namespace {

const QString kLogDirPlaceholder = QStringLiteral("$LOGDIR$");

} // namespace

QString withLogDirectory(const QString& line, const QString& folder, QString* logFile)
{
    static const QRegularExpression fileProperty(
        QStringLiteral(R"(^\s*log4cplus\.appender\.[^.=\s]+\.File\s*=\s*(.+?)\s*$)"));
    QString result = line;
    result.replace(kLogDirPlaceholder, folder, Qt::CaseSensitive);
    if (logFile != nullptr) {
        const QRegularExpressionMatch match = fileProperty.match(result);
        *logFile = match.hasMatch() ? match.captured(1) : QString();
    }
    return result;
}

} // namespace Logging::detail
