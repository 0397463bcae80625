/*
 * Opens a picture file by path for the device-based readOpenedImage(), and works out from the
 * settings how many pixels a scan may have.
 */
#include "scans/store/OpenedImage.h"

#include "foundation/io/RegularFile.h"
#include "services/settings/ConfigManager.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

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
    // Four bytes a pixel: 100 MB gives 26,214,400 pixels. Widening before the shift keeps 2048 MB
    // and more from overflowing an int.
    return (qint64(std::max(megabytes, 1)) << 20) / 4;
}

OpenedImage readOpenedImage(const QString& path, qint64 maxPixels)
{
    const QString name = QFileInfo(path).fileName();
    QFile file;
    QString reason;
    if (!oal::openRegularFile(file, path, &reason)) {
        OpenedImage opened;
        opened.refused = true;
        opened.error = tr(QT_TRANSLATE_NOOP("OpenedImage", "%1 cannot be opened: %2.")).arg(name, reason);
        return opened;
    }
    return readOpenedImage(file, name, maxPixels);
}

} // namespace scans
