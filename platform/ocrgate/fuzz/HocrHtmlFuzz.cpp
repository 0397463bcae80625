#include "OcrGateFuzzEntries.h"

#include "HocrPage.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QXmlStreamReader>

namespace qpfuzz {

namespace {

const QString kReadImagePath = QStringLiteral("/work/page.png");

bool wellFormed(const QString& xml)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

} // namespace

bool hocrHtml(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const int newline = bytes.indexOf('\n');
    const QString htmlPath = QString::fromUtf8(newline >= 0 ? bytes.left(newline) : bytes);
    const QByteArray hocr = newline >= 0 ? bytes.mid(newline + 1) : QByteArray();

    const QString imageName = ocrgate::pageImageName(htmlPath);
    if (!imageName.endsWith(QLatin1String("_page.png")) || imageName.contains(QLatin1Char('/')))
        return false;
    const QString html = QString::fromUtf8(ocrgate::hocrToHtml(hocr, kReadImagePath, imageName));

    // The working file is named nowhere, and the image is shown right
    // after the body's start (or first of all without one).
    if (html.contains(QStringLiteral("image \"%1\"").arg(kReadImagePath)))
        return false;
    const QString shown = QStringLiteral("\n  <p><img src=\"%1\" alt=\"\" /></p>")
                              .arg(QString::fromLatin1(QUrl::toPercentEncoding(imageName)));
    const int body = html.indexOf(QStringLiteral("<body>"));
    if (html.indexOf(shown) != (body >= 0 ? body + 6 : 0))
        return false;
    // Inside a body, the image keeps a well-formed page well-formed.
    return body < 0 || !wellFormed(QString::fromUtf8(hocr)) || wellFormed(html);
}

} // namespace qpfuzz
