#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace updater {

// Where the running program is installed and how it is restarted; the
// program's own by default, a test's in tests.
struct RelaunchHost {
    // The folder the program runs from; the new version replaces it whole.
    QString bundlePath;
    QString version;
    QString displayVersion;
    // The relaunch tool shipped beside the program.
    QString relaunchToolPath;
    // A private folder of this user for the working folder and the copy of
    // the relaunch tool (never a folder other users can write).
    QString temporaryPath;
    qint64 processId = 0;
    std::function<bool(const QString& program, const QStringList& arguments)> startDetached;
    // Asks the application to quit; it reaches the GUI thread queued.
    std::function<void()> requestQuit;

    static RelaunchHost ofRunningProgram();
};

// One replacement of the running program by the version in a zip archive:
// unpacks it into a fresh working folder, puts the new program folder in
// place of the running one, empties the working folder, starts the relaunch
// tool (which waits for this process to end) and asks the program to quit.
// Lives for one installation.
class RelaunchInstaller {
public:
    explicit RelaunchInstaller(RelaunchHost host = RelaunchHost::ofRunningProgram());
    ~RelaunchInstaller();

    // False when the archive did not unpack or the replacement was refused;
    // then nothing was replaced and the program keeps running.
    bool install(const QString& zippedAppBundle);

    QString workingFolder() const { return m_dirToAppBundle; }
    QString relaunchPath() const { return m_relaunchPath; }

private:
    void prepareDirs();
    bool unarchive();
    bool installOverHost();
    void cleanupFiles();
    void relaunchHostApp();
    QString findNewBundle() const;

    RelaunchHost m_host;
    QString m_pathToZippedAppBundle;
    QString m_dirToAppBundle;
    QString m_relaunchPath;
};

} // namespace updater
