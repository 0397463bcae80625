#include "HocrPage.h"

#include <QFileInfo>
#include <QUrl>

namespace ocrgate {

namespace {

// A name as the text of an XML attribute: the special characters as
// references, those XML cannot hold at all (controls, U+FFFE, U+FFFF)
// percent-encoded.
QString attributeText(const QString& name)
{
    QString text;
    text.reserve(name.size());
    for (const QChar c : name) {
        const ushort u = c.unicode();
        switch (u) {
        case '&':
            text += QLatin1String("&amp;");
            break;
        case '<':
            text += QLatin1String("&lt;");
            break;
        case '>':
            text += QLatin1String("&gt;");
            break;
        case '"':
            text += QLatin1String("&quot;");
            break;
        case '\'':
            text += QLatin1String("&#39;");
            break;
        default:
            if (u < 0x20 || u == 0xFFFE || u == 0xFFFF)
                text += QString::fromLatin1(QUrl::toPercentEncoding(QString(c)));
            else
                text += c;
        }
    }
    return text;
}

} // namespace

QString pageImageName(const QString& htmlPath)
{
    return QFileInfo(htmlPath).completeBaseName() + QStringLiteral("_page.png");
}

QByteArray hocrToHtml(const QByteArray& hocr, const QString& readImagePath, const QString& imageName)
{
    QString html = QString::fromUtf8(hocr);
    // The hOCR title names the file Tesseract read, a working file. The
    // title is an attribute in single quotes: the name goes in escaped, so
    // that a name with a quote, "&" or "<" leaves the page well-formed.
    html.replace(QStringLiteral("image \"%1\"").arg(readImagePath),
        QStringLiteral("image \"%1\"").arg(attributeText(imageName)));
    // Percent-encoded, the name is safe both as a URL and inside the quotes;
    // the element is closed, as the page is XHTML.
    const QString image = QStringLiteral("\n  <p><img src=\"%1\" alt=\"\" /></p>")
                              .arg(QString::fromLatin1(QUrl::toPercentEncoding(imageName)));
    const int body = html.indexOf(QStringLiteral("<body>"));
    if (body >= 0)
        html.insert(body + 6, image);
    else
        html.prepend(image);
    return html.toUtf8();
}

} // namespace ocrgate
