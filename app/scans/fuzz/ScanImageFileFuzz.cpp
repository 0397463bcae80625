#include "FuzzApplication.h"
#include "ScansFuzzEntries.h"
#include "ScratchFolder.h"

#include "scans/store/Scan.h"
#include "settings/TemporarySettingsFolders.h"

#include <QByteArray>
#include <QFile>
#include <QtEndian>

#include <cstring>

namespace qpfuzz {

namespace {

// The settings the reader consults need an application object and a store
// of their own; the corpus test has both already.
void ensureApplicationAndStore()
{
    if (QCoreApplication::instance() != nullptr)
        return;
    qpfuzz::ensureApplication();
    static platform::settings::TemporarySettingsFolders folders;
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

bool scanImageFile(const std::uint8_t* data, std::size_t size)
{
    ensureApplicationAndStore();
    const QString path = QString::fromStdString(writeScratchFile("scan.bin", data, size));
    ImageType image;
    if (!Scan::readImageBinary(path, image))
        return image.isNull();
    // What was read is what was written: the same file comes out again.
    const QString again = QString::fromStdString(scratchFolder() + "/again.bin");
    if (image.isNull() || !Scan::writeImageBinary(again, image))
        return false;
    // (Qt keeps no resolution of 0 or less, so only a positive one comes out
    // as it went in.)
    const QByteArray written = contents(again);
    if (written.size() != static_cast<int>(size) || std::memcmp(written.constData(), data, 16) != 0
        || std::memcmp(written.constData() + 24, data + 24, size - 24) != 0)
        return false;
    for (const int field : {4, 5}) {
        const qint32 given = qFromLittleEndian<qint32>(data + 4 * field);
        if (given > 0 && given != qFromLittleEndian<qint32>(written.constData() + 4 * field))
            return false;
    }
    return true;
}

} // namespace qpfuzz
