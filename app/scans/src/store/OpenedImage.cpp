#include "scans/store/OpenedImage.h"

#include "foundation/io/RegularFile.h"
#include "services/settings/ConfigManager.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

namespace scans {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("OpenedImage", text);
}

} // namespace

qint64 largestScanPixels()
{
    const int megabytes = pb_utilities::ConfigManager::instance()->getConfigVis()->maxScanSizeInMB();
    return (qint64(std::max(megabytes, 1)) << 20) / 4;
}

OpenedImage readOpenedImage(const QString& path, qint64 maxPixels)
{
    OpenedImage opened;
    const QString name = QFileInfo(path).fileName();
    QFile file;
    QString reason;
    if (!oal::openRegularFile(file, path, &reason)) {
        opened.refused = true;
        opened.error = tr("%1 cannot be opened: %2.").arg(name, reason);
        return opened;
    }
    QImageReader reader(&file);
    const QSize size = reader.size();
    if (!size.isValid()) {
        opened.error = tr("%1 cannot be opened: %2.").arg(name, reader.errorString());
        return opened;
    }
    if (qint64(size.width()) * size.height() > maxPixels) {
        opened.refused = true;
        opened.error = tr("%1 is too large to open: %2 × %3 pixels, where at most %4 million pixels fit.")
                           .arg(name)
                           .arg(size.width())
                           .arg(size.height())
                           .arg(double(maxPixels) / 1e6, 0, 'f', 1);
        return opened;
    }
    QImage image;
    if (!reader.read(&image)) {
        opened.error = tr("%1 cannot be opened: %2.").arg(name, reader.errorString());
        return opened;
    }
    // A handler may have told one size and decoded another.
    if (qint64(image.width()) * image.height() > maxPixels) {
        opened.refused = true;
        opened.error = tr("%1 is too large to open.").arg(name);
        return opened;
    }
    opened.image = image.format() == QImage::Format_ARGB32_Premultiplied
        ? image
        : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return opened;
}

} // namespace scans
