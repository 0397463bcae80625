#include "sharebase/ImageReducer.h"

#include <QBuffer>
#include <QtDebug>

#include <cmath>

namespace ImageReducer {

QByteArray encodePng(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool prepareImageForUpload(QImage& image, int maxBytes, QByteArray& bytes)
{
    bytes = encodePng(image);
    const float original = float(bytes.size());
    const float width = float(image.width());
    const float height = float(image.height());
    qDebug() << "MaxMBytes:\t" << maxBytes / 1048576;
    qDebug() << "OriMBytes:\t" << original / 1024 / 1024;

    float target = float(maxBytes - kFirstMargin);
    qint64 current = bytes.size();
    while (current > maxBytes) {
        if (target <= 0) {
            // No smaller picture is left to try.
            qWarning() << "image too large";
            bytes.clear();
            return false;
        }
        const float scale = std::sqrt(target / original);
        const int newHeight = int(std::floor(height * scale));
        const int newWidth = int(std::floor(scale * width));
        const QImage reduced = image.scaled(newWidth, newHeight, Qt::KeepAspectRatio, Qt::FastTransformation);
        if (reduced.isNull()) {
            qWarning() << "image too large";
            bytes.clear();
            return false;
        }
        image = reduced;
        bytes = encodePng(image);
        current = bytes.size();
        if (current > maxBytes) {
            qWarning().noquote() << QStringLiteral(
                "Image is not correctly downscaled to a maximum size of %0 MBytes.")
                                        .arg(maxBytes / 1048576.0);
            qWarning().noquote()
                << QStringLiteral("Image size is still %0 MBytes.").arg(double(current) / 1048576.0);
            target -= kStep;
        }
    }
    return true;
}

} // namespace ImageReducer
