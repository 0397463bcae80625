#pragma once

#include <QByteArray>
#include <QString>

namespace ocrgate {

// Name of the page image written beside an HTML output: its base name and
// "_page.png" ("scan.html" gives "scan_page.png").
QString pageImageName(const QString& htmlPath);

// The HTML output made from Tesseract's hOCR of a page read from
// `readImagePath`: the page references `imageName` (relative, in the
// HTML's own folder) both in its hOCR title and as a visible image.
QByteArray hocrToHtml(const QByteArray& hocr, const QString& readImagePath, const QString& imageName);

} // namespace ocrgate
