#pragma once

#include "logbook/LogbookExport.h"

#include <QString>

class QFile;
class QTextStream;

// The extensions' small logging facade, independent of the application's
// log4cplus set-up. Each log name writes "<name>.log" in the application log
// folder of the path registry; the file is started afresh on its first line
// in the process and stays open until the process ends.
//
//     *xLog::info("AppMacMail").stream() << "Mail started";
//
// Each line is collected by its Streamer and written whole, under the lock of
// its file, when the Streamer is destroyed, so lines that several threads
// write to one log never interleave.
namespace xLog {

class LOGBOOK_EXPORT Streamer {
public:
    // Warning comes before info.
    enum EMsg {
        EMsg_Debug = 0,
        EMsg_Warning = 1,
        EMsg_Info = 2,
        EMsg_Error = 3,
        EMsg_Fatal = 4,
    };

    Streamer(EMsg level, const QString& name);
    ~Streamer();
    Streamer(const Streamer&) = delete;
    Streamer& operator=(const Streamer&) = delete;

    // The line's stream; the caller writes the message with <<.
    QTextStream* stream() const { return m_stream; }

    // Writes one blank and returns the Streamer, for chaining.
    Streamer& addSpace();

    // The six-character level text ("DEBUG ", "WARN  ", ...); empty for a
    // value outside the enumeration.
    static QString levelText(int level);

private:
    friend class Filer;
    struct LogFile;

    EMsg m_level;
    LogFile* m_file;
    QString m_line;
    QTextStream* m_stream;
};

LOGBOOK_EXPORT Streamer debug(const QString& name);
LOGBOOK_EXPORT Streamer warning(const QString& name);
LOGBOOK_EXPORT Streamer info(const QString& name);
LOGBOOK_EXPORT Streamer error(const QString& name);
LOGBOOK_EXPORT Streamer fatal(const QString& name);

// The process's open log files, one per log name.
class LOGBOOK_EXPORT Filer {
public:
    static Filer* getInstance();

    // The file of a log name, opened (after deleting an older file of that
    // name) on the first request. Null when it could not be opened; such a
    // name is not tried again during the process.
    QFile* getFile(const QString& name);

    Filer(const Filer&) = delete;
    Filer& operator=(const Filer&) = delete;

private:
    friend class Streamer;
    struct Private;

    Filer();
    ~Filer();

    Streamer::LogFile* logFile(const QString& name);

    Private* m_d;
};

} // namespace xLog
