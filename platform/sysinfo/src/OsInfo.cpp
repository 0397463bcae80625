#include "sysinfo/OsInfo.h"

#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QUuid>

#include <sys/utsname.h>

namespace platform::sysinfo {

namespace {

// os-release lines are shell-style assignments; values may be quoted with
// backslash escapes. Nothing is evaluated.
QString unquote(QString value)
{
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
        && value.back() == value.front()) {
        value = value.mid(1, value.size() - 2);
        QString plain;
        for (int i = 0; i < value.size(); ++i) {
            if (value[i] == QLatin1Char('\\') && i + 1 < value.size())
                ++i;
            plain += value[i];
        }
        return plain;
    }
    // An opening quote without its closing one: keep the text, not the quote.
    if (!value.isEmpty() && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')))
        value.remove(0, 1);
    return value;
}

QMap<QString, QString> parseOsRelease(const QByteArray& data)
{
    static const QRegularExpression assignment(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)=(.*)$"));
    QMap<QString, QString> values;
    for (const QByteArray& rawLine : data.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        const QRegularExpressionMatch match = assignment.match(line);
        if (match.hasMatch())
            values.insert(match.captured(1), unquote(match.captured(2).trimmed()));
    }
    return values;
}

} // namespace

OsInfo readOsInfo(const SystemFiles& files)
{
    OsInfo info;
    std::optional<QByteArray> release = files.read(QStringLiteral("etc/os-release"));
    if (!release)
        release = files.read(QStringLiteral("usr/lib/os-release"));
    if (release)
        info.osRelease = parseOsRelease(*release);
    info.kernelName = files.readLine(QStringLiteral("proc/sys/kernel/ostype")).value_or(QString());
    info.kernelRelease = files.readLine(QStringLiteral("proc/sys/kernel/osrelease")).value_or(QString());
    info.machine = files.readLine(QStringLiteral("proc/sys/kernel/arch")).value_or(QString());
    info.hostName = files.readLine(QStringLiteral("proc/sys/kernel/hostname")).value_or(QString());
    // Older kernels have no arch file; uname(2) reads the same kernel record
    // and is asked only about the running machine.
    if (info.machine.isEmpty() && files.isLiveSystem()) {
        utsname names{};
        if (uname(&names) == 0)
            info.machine = QString::fromLocal8Bit(names.machine);
    }
    const QString machineId = files.readLine(QStringLiteral("etc/machine-id")).value_or(QString());
    static const QRegularExpression hex32(QStringLiteral("^[0-9a-fA-F]{32}$"));
    if (hex32.match(machineId).hasMatch())
        info.machineId = machineId.toLower();
    return info;
}

QString osCaption(const OsInfo& info)
{
    QString pretty = info.osRelease.value(QStringLiteral("PRETTY_NAME"));
    if (!pretty.isEmpty())
        return pretty;
    const QString name = info.osRelease.value(QStringLiteral("NAME"));
    const QString version = info.osRelease.value(QStringLiteral("VERSION_ID"));
    return version.isEmpty() ? name : (name + QLatin1Char(' ') + version).trimmed();
}

QString dmiField(const SystemFiles& files, const QString& field)
{
    if (field.contains(QLatin1Char('/')))
        return QString();
    return files.readLine(QStringLiteral("sys/class/dmi/id/") + field).value_or(QString());
}

QString applicationMachineUuid(const QString& machineId, const QByteArray& applicationKey)
{
    const QByteArray key = QByteArray::fromHex(machineId.toLatin1());
    if (machineId.size() != 32 || key.size() != 16)
        return QString();
    QByteArray digest
        = QMessageAuthenticationCode::hash(applicationKey, key, QCryptographicHash::Sha256).left(16);
    // Marked as a random (version 4) UUID: it carries no other structure.
    digest[6] = char((digest[6] & 0x0F) | 0x40);
    digest[8] = char((digest[8] & 0x3F) | 0x80);
    return QUuid::fromRfc4122(digest).toString(QUuid::WithoutBraces).toUpper();
}

} // namespace platform::sysinfo
