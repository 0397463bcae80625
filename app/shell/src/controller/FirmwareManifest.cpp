/*
 * Finds a file's SHA-256 in a checksum list, reading from the device's current position; the first
 * match wins, and no match gives an empty string.
 */
#include "shell/controller/FirmwareManifest.h"

#include <QIODevice>
#include <QRegularExpression>

namespace shell {

QString digestInManifest(QIODevice& manifest, const QString& name)
{
    static const QRegularExpression line(QStringLiteral("^([0-9a-fA-F]{64}) [ *](.+)$"));
    while (!manifest.atEnd()) {
        // Trimming also drops a carriage return, which would otherwise end up in the name.
        const QString text = QString::fromUtf8(manifest.readLine(4096)).trimmed();
        const QRegularExpressionMatch match = line.match(text);
        if (match.hasMatch() && match.captured(2) == name)
            return match.captured(1).toLower();
    }
    return QString();
}

} // namespace shell
