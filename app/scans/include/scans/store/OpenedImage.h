#pragma once

#include <QIODevice>
#include <QImage>
#include <QString>

// Images the user opens (Ctrl+O, a drop) become scans: they are decoded only
// when they are plain files no larger than the largest scan the engine makes,
// so that a small file claiming a huge size cannot take all memory.
namespace scans {

// Pixels of 32 bits in the largest scan the engine makes: the configured
// "maxScanSizeInMB" over four bytes a pixel.
qint64 largestScanPixels();

struct OpenedImage {
    // Premultiplied ARGB; null unless read.
    QImage image;
    // Too large or not a plain file: nothing was decoded, and `error` says
    // why for the user. Otherwise a null image is one that does not decode.
    bool refused = false;
    QString error;
};

// Reads the image at `path`, its size checked first: larger than
// `maxPixels` or not a plain file, it is refused with a message; of unknown
// size or undecodable, it is a null image with the reader's message.
OpenedImage readOpenedImage(const QString& path, qint64 maxPixels);
// The same for an open device; `name` names the image in the messages.
OpenedImage readOpenedImage(QIODevice& device, const QString& name, qint64 maxPixels);

} // namespace scans
