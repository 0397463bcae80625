#include "ScansFuzzEntries.h"

#include "output/HtmlImageReferences.h"

#include <QByteArray>
#include <QString>

namespace qpfuzz {

bool ocrHtmlRewrite(const std::uint8_t* data, std::size_t size)
{
    const QByteArray html(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const QString folder = QStringLiteral("file:///home/user/My%20Scans");
    const QString rewritten = QString::fromUtf8(scans::withImagesIn(html, folder));

    // The text up to a zero byte, each reference with the folder in front
    // and nothing else changed.
    const int end = html.indexOf('\0');
    const QString text = QString::fromUtf8(end >= 0 ? html.left(end) : html);
    const QString reference = QStringLiteral("<img src=\"");
    const QString absolute = reference + folder + QLatin1Char('/');
    if (rewritten.count(absolute) < text.count(reference))
        return false;
    QString undone = rewritten;
    undone.replace(absolute, reference);
    return undone == text;
}

} // namespace qpfuzz
