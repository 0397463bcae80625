#include "HocrPage.h"

#include <QFileInfo>
#include <QUrl>

namespace ocrgate {

QString pageImageName(const QString& htmlPath)
{
    return QFileInfo(htmlPath).completeBaseName() + QStringLiteral("_page.png");
}

QByteArray hocrToHtml(const QByteArray& hocr, const QString& readImagePath, const QString& imageName)
{
    QString html = QString::fromUtf8(hocr);
    // The hOCR title names the file Tesseract read, a working file.
    html.replace(QStringLiteral("image \"%1\"").arg(readImagePath), QStringLiteral("image \"%1\"").arg(imageName));
    // Percent-encoded, the name is safe both as a URL and inside the quotes.
    const QString image = QStringLiteral("\n  <p><img src=\"%1\" alt=\"\"></p>")
                              .arg(QString::fromLatin1(QUrl::toPercentEncoding(imageName)));
    const int body = html.indexOf(QStringLiteral("<body>"));
    if (body >= 0)
        html.insert(body + 6, image);
    else
        html.prepend(image);
    return html.toUtf8();
}

} // namespace ocrgate
