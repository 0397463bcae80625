/*
 * Prefixes references by plain text replacement, so already absolute ones get the folder too and a
 * second run adds it again.
 */
#include "HtmlImageReferences.h"

namespace scans {

QByteArray withImagesIn(const QByteArray& html, const QString& folderUrl)
{
    const int end = html.indexOf('\0');
    QString text = QString::fromUtf8(end >= 0 ? html.left(end) : html);
    text.replace(QStringLiteral("<img src=\""), QStringLiteral("<img src=\"") + folderUrl + QLatin1Char('/'));
    return text.toUtf8();
}

} // namespace scans
