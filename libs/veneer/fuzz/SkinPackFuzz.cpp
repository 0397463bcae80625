/*
 * Fuzz entry that mounts the input as a Qt resource pack if the soundness check accepts it, reads
 * the files in it and unmounts it. On every path the result tells whether the mount point is empty
 * again, so one input cannot affect the next.
 */
#include "QuietMessages.h"
#include "VeneerFuzzEntries.h"

#include "skins/ResourcePack.h"

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QResource>
#include <QString>

namespace qpfuzz {

namespace {

// Where the entry mounts the pack, apart from the library's own resources.
const QString kMountPoint = QStringLiteral("/fuzzedskin");

bool mountPointHolds()
{
    return QDirIterator(QLatin1Char(':') + kMountPoint, QDir::AllEntries | QDir::NoDotAndDotDot).hasNext();
}

} // namespace

bool skinPack(const std::uint8_t* data, std::size_t size)
{
    const QuietMessages quiet;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    if (!Skin::isSoundResourcePack(bytes))
        return !mountPointHolds();
    // Qt keeps this pointer without copying the data, so bytes must outlive the registration, and
    // unregistering needs the same pointer and mount point.
    const auto* pack = reinterpret_cast<const uchar*>(bytes.constData());
    if (!QResource::registerResource(pack, kMountPoint))
        return !mountPointHolds();
    QDirIterator it(QLatin1Char(':') + kMountPoint, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            file.readAll();
    }
    QResource::unregisterResource(pack, kMountPoint);
    return !mountPointHolds();
}

} // namespace qpfuzz
