#pragma once

#include <QByteArray>
#include <QString>

namespace scans {

// An OCR page's HTML (UTF-8, read up to a first zero byte) with every image
// reference `<img src="name` turned into `<img src="<folderUrl>/name`.
QByteArray withImagesIn(const QByteArray& html, const QString& folderUrl);

} // namespace scans
