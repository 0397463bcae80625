#include "TypedFormat.h"

#include <QByteArray>
#include <QDataStream>
#include <QDateTime>
#include <QFileDevice>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <new>

// One entry per line: the percent-encoded key, " = ", the value's type name,
// one space and the base64 of the value in QDataStream form. The type name is
// redundant with the stream but lets a reader reject an entry whose payload
// does not match it, and lets a person read the file.
namespace platform::settings::detail {

namespace {

const char kHeader[] = "# Quillpad settings: key = type base64(QDataStream<<QVariant), stream 5.15";
// Pinned so that a later Qt writes files that this one still reads.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_5_15;
// Keys keep their group separators readable; everything else that could break
// the line structure (spaces, '=', '%', line breaks) is encoded.
const QByteArray kKeyKeep = "/";

// Files whose last read failed, with their size and time stamp then.
// QSettings writes a store back after a failed read (dropping every entry it
// could not parse), so the write function refuses such a file while it is
// unchanged on disk; once it is repaired, replaced or removed, writes go on.
QMutex& damagedMutex()
{
    static QMutex mutex;
    return mutex;
}

struct FileStamp {
    qint64 size = -1;
    QDateTime modified;
    bool operator==(const FileStamp& other) const { return size == other.size && modified == other.modified; }
};

FileStamp stampOf(const QString& fileName)
{
    const QFileInfo info(fileName);
    return info.exists() ? FileStamp{info.size(), info.lastModified()} : FileStamp{};
}

QHash<QString, FileStamp>& damagedFiles()
{
    static QHash<QString, FileStamp> files;
    return files;
}

QString fileNameOf(const QIODevice& device)
{
    const auto* file = qobject_cast<const QFileDevice*>(&device);
    return file ? file->fileName() : QString();
}

void markDamaged(const QString& fileName, bool damaged)
{
    if (fileName.isEmpty())
        return;
    QMutexLocker lock(&damagedMutex());
    if (damaged)
        damagedFiles().insert(fileName, stampOf(fileName));
    else
        damagedFiles().remove(fileName);
}

bool isDamaged(const QString& fileName)
{
    QMutexLocker lock(&damagedMutex());
    const auto it = damagedFiles().constFind(fileName);
    if (it == damagedFiles().cend())
        return false;
    const FileStamp now = stampOf(fileName);
    if (now.size >= 0 && now == it.value())
        return true;
    damagedFiles().remove(fileName);
    return false;
}

QByteArray typeNameOf(const QVariant& value)
{
    const char* name = value.typeName();
    return name ? QByteArray(name) : QByteArray("Invalid");
}

// Checked before Qt loads anything: the payload is of the declared type, and
// a list's count is no larger than the bytes that follow it (every item
// takes at least one), since Qt reserves room for the count it reads.
bool plausiblePayload(const QByteArray& payload, const QByteArray& typeName)
{
    QDataStream peek(payload);
    peek.setVersion(kStreamVersion);
    quint32 type = 0;
    quint8 isNull = 0;
    peek >> type >> isNull;
    if (peek.status() != QDataStream::Ok)
        return false;
    if (type != QMetaType::User && type != static_cast<quint32>(QMetaType::type(typeName.constData())))
        return false;
    switch (type) {
    case QMetaType::QStringList:
    case QMetaType::QVariantList:
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
    case QMetaType::QByteArrayList: {
        quint32 count = 0;
        peek >> count;
        const qint64 rest = payload.size() - peek.device()->pos();
        return peek.status() == QDataStream::Ok && count <= rest;
    }
    default:
        return true;
    }
}

// A key as QSettings keeps it: slashes doubled, leading or trailing mean
// nothing ("Core//count" is "Core/count"). A key read as written would be a
// second key that a write folds into the first.
QString normalizedKey(const QString& key)
{
    return key.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
}

bool parseLine(const QByteArray& line, QString& key, QVariant& value)
{
    const int separator = line.indexOf(" = ");
    if (separator <= 0)
        return false;
    const QByteArray rest = line.mid(separator + 3);
    const int space = rest.indexOf(' ');
    if (space <= 0)
        return false;
    const QByteArray typeName = rest.left(space);
    const auto decoded
        = QByteArray::fromBase64Encoding(rest.mid(space + 1), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return false;
    if (!plausiblePayload(*decoded, typeName))
        return false;
    QDataStream stream(*decoded);
    stream.setVersion(kStreamVersion);
    try {
        stream >> value;
    } catch (const std::bad_alloc&) {
        return false; // a damaged count deeper inside asked for more than there is
    }
    if (stream.status() != QDataStream::Ok || !stream.atEnd() || typeNameOf(value) != typeName)
        return false;
    key = normalizedKey(QUrl::fromPercentEncoding(line.left(separator)));
    return !key.isEmpty();
}

} // namespace

void forgetDamaged(const QString& fileName)
{
    markDamaged(fileName, false);
}

bool readTypedStore(QIODevice& device, QSettings::SettingsMap& map)
{
    int lineNumber = 0;
    while (!device.atEnd()) {
        const QByteArray line = device.readLine().trimmed();
        ++lineNumber;
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        QString key;
        QVariant value;
        if (!parseLine(line, key, value)) {
            // QSettings then reports a format error and keeps none of the
            // file's entries; the file stays as it is for the user to repair
            // or remove.
            const QString fileName = fileNameOf(device);
            markDamaged(fileName, true);
            qWarning("Settings file %s is damaged at line %d; its values are ignored and it is not written.",
                fileName.isEmpty() ? "(stream)" : qPrintable(fileName), lineNumber);
            return false;
        }
        map.insert(key, value);
    }
    markDamaged(fileNameOf(device), false);
    return true;
}

bool writeTypedStore(QIODevice& device, const QSettings::SettingsMap& map)
{
    if (isDamaged(fileNameOf(device)))
        return false;
    // Settings are the user's own: a store is for its owner alone whatever
    // the umask, but for the machine-wide stores that every user reads.
    // (QSettings writes through a file that replaces the store, so the mode
    // set here is the store's.)
    if (auto* file = qobject_cast<QFileDevice*>(&device)) {
        const QString machineWide = machineWideFolder();
        if (machineWide.isEmpty() || !file->fileName().startsWith(machineWide + QLatin1Char('/')))
            file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    QByteArray out(kHeader);
    out += '\n';
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        QByteArray payload;
        QDataStream stream(&payload, QIODevice::WriteOnly);
        stream.setVersion(kStreamVersion);
        stream << it.value();
        if (stream.status() != QDataStream::Ok)
            return false;
        out += QUrl::toPercentEncoding(it.key(), kKeyKeep);
        out += " = ";
        out += typeNameOf(it.value());
        out += ' ';
        out += payload.toBase64();
        out += '\n';
    }
    return device.write(out) == out.size();
}

} // namespace platform::settings::detail
