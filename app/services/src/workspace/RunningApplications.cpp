/*
 * Counts one user's running copies of a known program by scanning a process folder laid out like
 * /proc. The bundle identifier is mapped to an executable name, which is compared with each
 * process's comm file, and the owner is then read from status. isAnotherCopyRunning() turns three
 * such counts into a decision.
 */
#include "services/workspace/RunningApplications.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace mac {

const char* const kProductIdentifier = "com.Velmor.Pebblecord";
const char* const kDevelopmentIdentifier = "com.Velmor.Pebblecord_dev";
const char* const kLegacyIdentifier = "com.Kyotrel.KYTidalSnap";

namespace {

QByteArray readSmallFile(const QString& path)
{
    // A process may end during the scan; its unreadable file gives an empty array, which matches
    // no name.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.read(4096);
}

// The real user id from a status file ("Uid:\treal\teffective..."), or -1.
long long realUid(const QByteArray& status)
{
    for (const QByteArray& line : status.split('\n')) {
        if (!line.startsWith("Uid:"))
            continue;
        // "Uid:\t1000\t1000" loses its first 4 characters, simplified() turns the tabs into single
        // spaces, and the first field is 1000.
        const QList<QByteArray> fields = line.mid(4).simplified().split(' ');
        bool ok = false;
        const long long uid = fields.isEmpty() ? -1 : fields.first().toLongLong(&ok);
        return ok ? uid : -1;
    }
    return -1;
}

} // namespace

QString executableName(const QString& bundleIdentifier)
{
    if (bundleIdentifier == QLatin1String(kProductIdentifier))
        return QStringLiteral("quillpad");
    if (bundleIdentifier == QLatin1String(kDevelopmentIdentifier))
        return QStringLiteral("quillpad_dev");
    if (bundleIdentifier == QLatin1String(kLegacyIdentifier))
        return QStringLiteral("kytidalsnap");
    // A null name makes countRunningApplications() return 0 for an unknown identifier.
    return QString();
}

int countRunningApplications(const QString& bundleIdentifier, const QString& processRoot, uid_t uid)
{
    const QByteArray name = executableName(bundleIdentifier).toUtf8();
    if (name.isEmpty())
        return 0;
    // The all-ones uid selects the user of the calling process.
    if (uid == ~uid_t(0))
        uid = getuid();
    // The kernel keeps 15 bytes of a program's name.
    const QByteArray comm = name.left(15);
    int count = 0;
    const QStringList entries = QDir(processRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        const QString folder = processRoot + QLatin1Char('/') + entry;
        if (readSmallFile(folder + QStringLiteral("/comm")).trimmed() != comm)
            continue;
        if (realUid(readSmallFile(folder + QStringLiteral("/status"))) == static_cast<long long>(uid))
            ++count;
    }
    return count;
}

// The product count includes the caller when it is the product itself, so one is tolerated: (1, 0,
// 0) is false, (2, 0, 0) and (1, 0, 1) are true.
bool isAnotherCopyRunning(int productCount, int developmentCount, int legacyCount)
{
    return productCount > 1 || legacyCount > 0 || developmentCount > 0;
}

} // namespace mac
