#include "shell/entry/ProgramEntry.h"

#include "shell/entry/DamagedSettingsNotice.h"
#include "shell/entry/QtMessageHandler.h"
#include "shell/entry/QuitSignals.h"
#include "shell/instance/SingleApplicationMonkey.h"
#include "shell/startup/PrivateFiles.h"
#include "shell/startup/ScanApplication.h"

#include "services/application/CrashHandler.h"
#include "services/usage/UtilizationLogger.h"

#include "logbook/PathsPool.h"
#include "veneer/DamagedSettings.h"
#include "veneer/Exceptions.h"
#include "veneer/Logger.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>

namespace shell {

const char* const kApplicationKey = "10465E14-101F-39D8-D4EB-83025BD61E1A";

namespace {

log4cplus::Logger& logger()
{
    static log4cplus::Logger instance = Logging::Secret::getLogger("Main");
    return instance;
}

const pb_utilities::PathsPool& paths()
{
    return *pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance();
}

// The previous session's "*.log" and "*.csv" files; one that cannot be
// removed is passed over.
void wipeOldLogs()
{
    // The registry's folders follow the names just set.
    pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->reInit();
    const QDir folder(paths().logDir());
    const QStringList files
        = folder.entryList({QStringLiteral("*.log"), QStringLiteral("*.csv")}, QDir::Files, QDir::NoSort);
    for (const QString& name : files)
        QFile::remove(folder.absoluteFilePath(name));
    qDebug() << "Wiped" << files.size() << "log files in" << folder.absolutePath();
}

// The start-up sequence; an exception that escapes one of its steps ends
// the start with exit code 1 and an orderly teardown instead of taking the
// process down.
bool startUp(ScanApplication& application, int& exitCode)
{
    const char* cause = nullptr;
    std::string what;
    try {
        return application.initialize();
    } catch (const pb_utilities::Exceptions::BaseException& e) {
        cause = "Start-up failed: ";
        what = pb_utilities::Exceptions::errorMessage(e);
    } catch (const std::exception& e) {
        cause = "Start-up failed: ";
        what = e.what();
    } catch (...) {
        cause = "Start-up failed with an unknown exception.";
    }
    QLOG_ERROR(logger()) << cause << what.c_str();
    exitCode = 1;
    return false;
}

} // namespace

int runProgram(int argc, char** argv, StartupParts parts)
{
    shell::keepNewFilesPrivate();
    const QString key = QString::fromLatin1(kApplicationKey);
    SingleApplicationMonkey guard(key, argc, argv);
    guard.handleArguments();
    if (guard.isRunning())
        return 0; // nothing of the log folder is touched by a later start
    guard.releaseApplication();

    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(QStringLiteral("Quillpad"));
    wipeOldLogs();

    Logging::Secret::configureProperties(paths().logDir(), paths().logPropertyPath());
    qDebug() << ">>> log4cplus is now configured <<<";
    qInstallMessageHandler(qtMessageHandler);
    QLOG_INFO(logger()) << "qInstallMsgHandler installed...";

    // A store that cannot be read would refuse every write the start-up
    // makes: it is kept aside and the program starts with its defaults.
    const QStringList damagedSettings = pb_utilities::setAsideDamagedSettings();
    for (const QString& kept : damagedSettings)
        QLOG_WARN(logger()) << "A settings file could not be read; it was kept as" << kept
                            << "and the program starts with its default settings.";

    CrashHandlerHolder crashHandler;
    CrashHandlerHolder::install(crashHandler, Logging::logDirectory());
    QLOG_INFO(logger()) << "crash handler installed...";

    int exitCode = 0;
    {
        ScanApplication application(key, argc, argv, crashHandler.get(), std::move(parts));
        QLOG_INFO(logger()) << "Scan Application created...";
        pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->reInit();
        crashHandler.get()->initialize();
        QLOG_INFO(logger()) << "crash handler initialized...";
        tellOfDamagedSettings(damagedSettings);

        // A desktop ending the session, or "kill", asks for a clean quit.
        QuitSignals quitSignals;
        if (startUp(application, exitCode) && !quitSignals.quitRequested()) {
            QLOG_INFO(logger()) << "Scan Application will be executed...";
            exitCode = QApplication::exec();
        }
        application.finish();
        LOG_MEASUREMENT(QStringLiteral("Application"), "Exit");
        QLOG_INFO(logger()) << "Scan Application is finished...";
        if (exitCode == 0) {
            CrashHandlerHolder::reset(crashHandler);
            QLOG_INFO(logger()) << "crash handler uninstalled...";
        }
        QLOG_INFO(logger()) << "EOF";
    }
    qInstallMessageHandler(nullptr);
    return exitCode;
}

} // namespace shell
