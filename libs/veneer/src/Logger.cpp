/*
 * Configures log4cplus from a property file and can send the standard C++ streams to a logger.
 * configureProperties makes the log folders, writes a copy of the property file with the folder
 * filled in, lets log4cplus read that copy and drops the appenders that cannot format. The result
 * is kept in process-wide variables that logDirectory and isStandardConfigured report. Redirection
 * is separate: it saves the streams' own buffers, installs ones built on a logger, and the
 * teardown puts the saved ones back.
 */
#include "veneer/Logger.h"

#include "veneer/LogStreamBuffers.h"

#include "LogProperties.h"

#include "logbook/PathsPool.h"
#include "logbook/PrivateFolder.h"

#include <log4cplus/configurator.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextCodec>
#include <QTextStream>

#include <iostream>

// The built-in log-property files (src/resources/loggerProperties.qrc).
int qInitResources_loggerProperties();

namespace Logging {

namespace {

// Process-wide state, changed only by the operations of this unit.
bool g_loggingIsStandardConfigured = false;
// Stays empty until configureProperties has succeeded.
QString g_logDirectory;

// Tells whether the streams carry our buffers now, and so whether their present buffers may be
// saved as the defaults.
bool g_stdioRedirectionIsActive = false;
// The four default buffers belong to the streams' original owner: they are only remembered here
// and must not be deleted.
std::streambuf* g_defaultStdoutStreamBuffer = nullptr;
std::streambuf* g_defaultStderrStreamBuffer = nullptr;
std::wstreambuf* g_defaultWStdoutStreamBuffer = nullptr;
std::wstreambuf* g_defaultWStderrStreamBuffer = nullptr;
// The four replacement buffers are owned here; null means that none is installed.
LogStreamBufferBaseT<char>* g_stdoutStreamBuffer = nullptr;
LogStreamBufferBaseT<char>* g_stderrStreamBuffer = nullptr;
LogStreamBufferBaseT<wchar_t>* g_wstdoutStreamBuffer = nullptr;
LogStreamBufferBaseT<wchar_t>* g_wstderrStreamBuffer = nullptr;

// Writes to standard error because no logger can be counted on at this point.
void reportInactive(const char* reason)
{
    std::cerr << "!!! Logging::configureProperties():" << std::endl;
    std::cerr << "!!! " << reason << std::endl;
    std::cerr << "!!! The logging system will be inactive." << std::endl;
}

void deleteLogStreamBuffers()
{
    // Deleting null does nothing, so this also clears up after a set-up that made only some of the
    // buffers. The pointers are reset below so that a second call does not delete them again.
    delete g_stdoutStreamBuffer;
    delete g_stderrStreamBuffer;
    delete g_wstdoutStreamBuffer;
    delete g_wstderrStreamBuffer;
    g_stdoutStreamBuffer = nullptr;
    g_stderrStreamBuffer = nullptr;
    g_wstdoutStreamBuffer = nullptr;
    g_wstderrStreamBuffer = nullptr;
}

} // namespace

namespace Secret {

// The exported signature takes the strings by value.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void configureProperties(QString logDirectory, QString loggerConfigFile)
{
    // The first successful call wins and later ones are ignored. A call that fails leaves the flag
    // unset, so another attempt is possible.
    if (g_loggingIsStandardConfigured)
        return;
    if (loggerConfigFile.isEmpty()) {
        reportInactive("loggerConfigFile is empty.");
        return;
    }
    if (logDirectory.isEmpty()) {
        reportInactive("logDirectory is invalid.");
        return;
    }
    // The result is not looked at: a folder that could not be made does not stop the
    // configuration.
    createLogDirectory(logDirectory);
    // Without the copy no appender would get its folder: every line would be
    // lost while logging counted as configured.
    if (!addLogDirToProperties(logDirectory, loggerConfigFile)) {
        reportInactive("Unable to prepare the logging config file.");
        return;
    }
    // By now loggerConfigFile names the copy, since addLogDirToProperties has replaced the
    // caller's path.
    if (!QFile::exists(loggerConfigFile)) {
        reportInactive("Unable to find the logging config file.");
        return;
    }
    log4cplus::PropertyConfigurator::doConfigure(
        qstring2tstring(loggerConfigFile), log4cplus::Logger::getDefaultHierarchy(), 0);
    // Must follow doConfigure, which creates the appenders to be tested.
    detail::dropAppendersThatCannotFormat(log4cplus::Logger::getDefaultHierarchy());
    g_loggingIsStandardConfigured = true;
    g_logDirectory = logDirectory;
}

void configureDefault()
{
    // The flag of the standard configuration stays untouched, so configureProperties can still run
    // afterwards. With false the console appender writes to standard output, not standard error.
    log4cplus::BasicConfigurator::doConfigure(log4cplus::Logger::getDefaultHierarchy(), false);
}

log4cplus::Logger getLogger(const std::string& name)
{
    return log4cplus::Logger::getInstance(name);
}

log4cplus::Logger getLogger(const char* name)
{
    return log4cplus::Logger::getInstance(name);
}

log4cplus::Logger getLogger(const std::wstring& name)
{
    // The wide name is turned into UTF-8, so a name given wide and the same name given as UTF-8
    // reach the same logger.
    return log4cplus::Logger::getInstance(QString::fromStdWString(name).toStdString());
}

log4cplus::Logger getLogger(const wchar_t* name)
{
    return getLogger(std::wstring(name));
}

bool createLogDirectory(const QString& logDirectory)
{
    // Logs are the user's own: their folders are for the user alone.
    bool ok = true;
    // Both folders are tried even when the first fails; one failure is enough for the result to be
    // false.
    for (const QString& folder : {logDirectory, logDirectory + QStringLiteral("/old_Reports")}) {
        if (!pb_utilities::ensurePrivateFolder(QDir(folder).absolutePath())) {
            qDebug() << "ReportDir could not be created: '" << folder << "'";
            ok = false;
        }
    }
    return ok;
}

bool addLogDirToProperties(const QString& logDirectory, QString& loggerConfigFile)
{
    // Registers the built-in property files with Qt, so that a resource path given as
    // loggerConfigFile can be opened below.
    qInitResources_loggerProperties();

    QString folder = logDirectory;
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Only the last part of the path names the copy: "conf/app.properties" becomes
    // "app.properties" in the temporary folder.
    const QString fileName = loggerConfigFile.split(QLatin1Char('/')).last();

    // The copy goes into the user's private temporary folder: a fixed name in
    // a shared folder could be planted by another user and configure our
    // appenders.
    const QString tempDir
        = pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->tempDir();
    if (!QDir(tempDir).exists() && !QDir().mkpath(tempDir))
        qDebug() << "Temporary directory could not be created: '" << tempDir << "'";
    const QString target = QDir(tempDir).filePath(fileName);

    QFile source(loggerConfigFile);
    if (!source.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "Failed to open file" << loggerConfigFile;
        return false;
    }
    // QSaveFile writes beside the target and replaces it only in commit, so a return before that
    // leaves an earlier copy as it was.
    QSaveFile copy(target);
    if (!copy.open(QIODevice::WriteOnly)) {
        qDebug() << "Failed to open file" << target;
        return false;
    }

    QTextStream in(&source);
    // Both streams are set to UTF-8, since QTextStream would otherwise use the locale's codec and
    // could change paths with other letters.
    in.setCodec("UTF-8");
    QTextStream out(&copy);
    out.setCodec("UTF-8");
    // log4cplus makes its files with the umask's mode and keeps the mode of
    // a file it finds: each log file is made beforehand, for the user alone.
    while (!in.atEnd()) {
        QString logFile;
        const QString line = detail::withLogDirectory(in.readLine(), folder, &logFile);
        // A log file that cannot be prepared is only reported; its line is still copied and the
        // configuration goes on.
        if (!logFile.isEmpty() && !pb_utilities::preparePrivateFile(logFile))
            qDebug() << "Log file could not be made private: '" << logFile << "'";
        out << line << '\n';
    }
    // The text stream has a buffer of its own, which must reach the QSaveFile before commit.
    out.flush();
    if (out.status() != QTextStream::Ok || !copy.commit()) {
        qDebug() << "Failed to write file" << target;
        return false;
    }
    // The caller's path changes only on success, when the copy is complete.
    loggerConfigFile = target;
    return true;
}

} // namespace Secret

QString logDirectory()
{
    return g_logDirectory;
}

bool isStandardConfigured()
{
    return g_loggingIsStandardConfigured;
}

void setupStandardOutRedirection(const log4cplus::Logger& logger)
{
    try {
        // When redirection is already active the streams hold our own buffers. Saving those as the
        // defaults would leave the teardown restoring deleted objects.
        if (!g_stdioRedirectionIsActive) {
            g_defaultStdoutStreamBuffer = std::cout.rdbuf();
            g_defaultStderrStreamBuffer = std::cerr.rdbuf();
            g_defaultWStdoutStreamBuffer = std::wcout.rdbuf();
            g_defaultWStderrStreamBuffer = std::wcerr.rdbuf();
        }
        deleteLogStreamBuffers();
        g_stdoutStreamBuffer = new InfoLogStreamBufferT<char>(logger);
        g_stderrStreamBuffer = new ErrorLogStreamBufferT<char>(logger);
        g_wstdoutStreamBuffer = new InfoLogStreamBufferT<wchar_t>(logger);
        g_wstderrStreamBuffer = new ErrorLogStreamBufferT<wchar_t>(logger);
        std::cout.rdbuf(g_stdoutStreamBuffer);
        std::cerr.rdbuf(g_stderrStreamBuffer);
        std::wcout.rdbuf(g_wstdoutStreamBuffer);
        std::wcerr.rdbuf(g_wstderrStreamBuffer);
        g_stdioRedirectionIsActive = true;
    } catch (const std::exception&) {
        qDebug() << "Logger: Excpetion occurred while setting up stdio redirection.";
        // Puts back the streams already switched and frees the buffers made before the exception.
        teardownStandardOutRedirection();
    }
}

void teardownStandardOutRedirection()
{
    // Cleared so that the next set-up saves the streams' buffers afresh.
    g_stdioRedirectionIsActive = false;
    try {
        // Before any set-up nothing was saved: the streams keep their buffers.
        if (g_defaultStdoutStreamBuffer != nullptr) {
            std::cout.rdbuf(g_defaultStdoutStreamBuffer);
            std::cerr.rdbuf(g_defaultStderrStreamBuffer);
            std::wcout.rdbuf(g_defaultWStdoutStreamBuffer);
            std::wcerr.rdbuf(g_defaultWStderrStreamBuffer);
        }
    } catch (const std::exception&) {
        qDebug() << "Logger: Excpetion occurred while setting up stdio redirection.";
        return;
    }
    // Only after the streams have their old buffers back, since until then they point at the ones
    // deleted here.
    deleteLogStreamBuffers();
}

std::wstring qstring2wstring(const QString& s)
{
    // The UTF-16 length is an upper bound, as a surrogate pair shrinks to one element. The string
    // is then cut to the count really written.
    std::wstring result(static_cast<size_t>(s.size()), L'\0');
    result.resize(static_cast<size_t>(copyQStringToWCharArray(s, &result[0])));
    return result;
}

// Writes no terminating null and returns the number of elements written. `out` must have room for
// s.size() elements.
int copyQStringToWCharArray(const QString& s, wchar_t* out)
{
    const ushort* units = s.utf16();
    const int size = s.size();
    int written = 0;
    for (int i = 0; i < size; ++i) {
        const ushort unit = units[i];
        // A pair becomes one code point: D83D DE00 is written as 1F600 and both units are
        // consumed. A surrogate without its partner is copied unchanged, and the bound on i keeps
        // a high one at the end from reading further.
        if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(units[i + 1])) {
            out[written++] = static_cast<wchar_t>(QChar::surrogateToUcs4(unit, units[i + 1]));
            ++i;
        } else {
            out[written++] = static_cast<wchar_t>(unit);
        }
    }
    return written;
}

} // namespace Logging
