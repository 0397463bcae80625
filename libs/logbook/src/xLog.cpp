#include "logbook/xLog.h"

#include "logbook/PathsPool.h"
#include "logbook/PrivateFolder.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMutex>
#include <QTextStream>

#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace xLog {

struct Streamer::LogFile {
    QFile file;
    QMutex lock; // held while one whole line is written
    explicit LogFile(const QString& path)
        : file(path)
    {
    }
};

struct Filer::Private {
    QMutex lock; // guards the map
    QMap<QString, Streamer::LogFile*> files;
    QString logDir;
};

Filer* Filer::getInstance()
{
    static Filer filer;
    return &filer;
}

Filer::Filer()
    : m_d(new Private)
{
    m_d->logDir = pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->logDir();
    // Logs are the user's own: their folder and files are for the user alone.
    if (!pb_utilities::ensurePrivateFolder(m_d->logDir))
        qWarning() << "could not create the dir:" << m_d->logDir;
}

Filer::~Filer()
{
    qDeleteAll(m_d->files);
    delete m_d;
}

Streamer::LogFile* Filer::logFile(const QString& name)
{
    QMutexLocker locker(&m_d->lock);
    const auto known = m_d->files.constFind(name);
    if (known != m_d->files.constEnd())
        return known.value();

    const QString path = QStringLiteral("%1/%2.log").arg(m_d->logDir, name);
    qDebug() << "Trying to create file:" << path;
    auto entry = std::make_unique<Streamer::LogFile>(path);
    entry->file.remove();
    Streamer::LogFile* result = nullptr;
    const int fd = pb_utilities::openPrivateFile(path, O_TRUNC);
    if (fd >= 0 && entry->file.open(fd, QIODevice::WriteOnly | QIODevice::Text, QFileDevice::AutoCloseHandle))
        result = entry.release();
    else if (fd >= 0)
        close(fd);
    if (result == nullptr)
        qWarning() << "could not open the file:" << path;
    // The map keeps a copy of its own: a caller's name may be a literal in an
    // extension's constant data, which is gone once the module is unloaded,
    // while the map lives until the process ends.
    m_d->files.insert(QString(name.constData(), name.size()), result);
    return result;
}

QFile* Filer::getFile(const QString& name)
{
    Streamer::LogFile* entry = logFile(name);
    return entry ? &entry->file : nullptr;
}

QString Streamer::levelText(int level)
{
    switch (level) {
    case EMsg_Debug:
        return QStringLiteral("DEBUG ");
    case EMsg_Warning:
        return QStringLiteral("WARN  ");
    case EMsg_Info:
        return QStringLiteral("INFO  ");
    case EMsg_Error:
        return QStringLiteral("ERROR ");
    case EMsg_Fatal:
        return QStringLiteral("FATAL ");
    }
    return QString();
}

Streamer::Streamer(EMsg level, const QString& name)
    : m_level(level)
    , m_file(Filer::getInstance()->logFile(name))
    , m_stream(new QTextStream(&m_line))
{
    // One reading of the clock for date and time, so a line written at
    // midnight does not carry the old date with the new time.
    // The fields are formatted by hand: QDateTime::toString with a format
    // goes through locale data whose first use is not safe from many threads
    // at once, and lost the date and time of racing lines.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    *m_stream << QString::asprintf("%02d.%02d.%04d, %02d:%02d:%02d.%03d [0000] ", date.day(), date.month(),
        date.year(), time.hour(), time.minute(), time.second(), time.msec())
              << levelText(m_level) << QStringLiteral("- ");
}

Streamer::~Streamer()
{
    *m_stream << '\n';
    m_stream->flush();
    delete m_stream;
    if (m_file == nullptr)
        return; // the log could not be opened: the line is dropped
    const QByteArray bytes = m_line.toUtf8();
    QMutexLocker locker(&m_file->lock);
    m_file->file.write(bytes);
    m_file->file.flush();
}

Streamer& Streamer::addSpace()
{
    *m_stream << ' ';
    return *this;
}

Streamer debug(const QString& name)
{
    return Streamer(Streamer::EMsg_Debug, name);
}

Streamer warning(const QString& name)
{
    return Streamer(Streamer::EMsg_Warning, name);
}

Streamer info(const QString& name)
{
    return Streamer(Streamer::EMsg_Info, name);
}

Streamer error(const QString& name)
{
    return Streamer(Streamer::EMsg_Error, name);
}

Streamer fatal(const QString& name)
{
    return Streamer(Streamer::EMsg_Fatal, name);
}

} // namespace xLog
