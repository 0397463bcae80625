/*
 * Decodes a picture from a device in two guarded steps: the size the reader tells is held against
 * maxPixels before the pixels are decoded, and the decoded size once more afterwards. The caller
 * gets either an image in premultiplied ARGB or an error text; refused is set in addition when the
 * limit was the reason.
 */
#include "scans/store/OpenedImage.h"

#include <QCoreApplication>
#include <QImageReader>

// Only Qt here: the fuzz target builds this file on its own.
namespace scans {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("OpenedImage", text);
}

} // namespace

OpenedImage readOpenedImage(QIODevice& device, const QString& name, qint64 maxPixels)
{
    OpenedImage opened;
    QImageReader reader(&device);
    const QSize size = reader.size();
    // Without a size the limit could not be checked before decoding, so such a picture is turned
    // away.
    if (!size.isValid()) {
        opened.error = tr(QT_TRANSLATE_NOOP("OpenedImage", "%1 cannot be opened: %2."))
                           .arg(name, reader.errorString());
        return opened;
    }
    // Widened first, since 100000 × 100000 would overflow an int; exactly maxPixels still passes.
    if (qint64(size.width()) * size.height() > maxPixels) {
        opened.refused = true;
        opened.error
            = tr(QT_TRANSLATE_NOOP("OpenedImage",
                     "%1 is too large to open: %2 × %3 pixels, where at most %4 million pixels fit."))
                  .arg(name)
                  .arg(size.width())
                  .arg(size.height())
                  .arg(double(maxPixels) / 1e6, 0, 'f', 1);
        return opened;
    }
    QImage image;
    if (!reader.read(&image)) {
        opened.error = tr(QT_TRANSLATE_NOOP("OpenedImage", "%1 cannot be opened: %2."))
                           .arg(name, reader.errorString());
        return opened;
    }
    // A handler may have told one size and decoded another.
    if (qint64(image.width()) * image.height() > maxPixels) {
        opened.refused = true;
        opened.error = tr(QT_TRANSLATE_NOOP("OpenedImage", "%1 is too large to open.")).arg(name);
        return opened;
    }
    opened.image = image.format() == QImage::Format_ARGB32_Premultiplied
        ? image
        : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return opened;
}

} // namespace scans
