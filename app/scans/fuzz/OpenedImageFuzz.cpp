/*
 * Feeds arbitrary bytes to scans::readOpenedImage through an in-memory device and checks the
 * outcome: either no image and an error text, or an image within the pixel limit, in premultiplied
 * ARGB and without error.
 */
#include "FuzzApplication.h"
#include "ScansFuzzEntries.h"

#include "scans/store/OpenedImage.h"

#include <QBuffer>
#include <QByteArray>

namespace qpfuzz {

namespace {

// Small enough that a claimed size above it is refused before decoding.
constexpr qint64 kMaxPixels = 1 << 20;

} // namespace

bool openedImage(const std::uint8_t* data, std::size_t size)
{
    ensureApplication();
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QBuffer device(&bytes);
    if (!device.open(QIODevice::ReadOnly))
        return false;
    const scans::OpenedImage opened = scans::readOpenedImage(device, QStringLiteral("fuzz.img"), kMaxPixels);
    if (opened.image.isNull())
        return !opened.error.isEmpty();
    // Widening before the multiplication avoids int overflow: 65536 x 65536 is 4294967296.
    return opened.error.isEmpty() && !opened.refused
        && qint64(opened.image.width()) * opened.image.height() <= kMaxPixels
        && opened.image.format() == QImage::Format_ARGB32_Premultiplied;
}

} // namespace qpfuzz
