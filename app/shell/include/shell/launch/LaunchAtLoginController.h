#pragma once

#include <QString>
#include <QStringList>

// Starting the program when the user logs in, through an XDG autostart
// entry: the file "quillpad.desktop" in the user's autostart folder
// ($XDG_CONFIG_HOME/autostart) whose Exec names this program. The state
// lives in that folder only; every call reads it afresh.
//
// The clean-up of older login items removes only this program's own
// entries: files that carry the program's marker key, and the entry files
// of earlier editions (by their exact names) when they start a program of
// this product. Another application's entry stays, even when its name or
// its command line contains the program's name.
class LaunchAtLoginController {
public:
    // The running program, in the user's autostart folder.
    LaunchAtLoginController();
    // `program`: the file the entry starts; `autostartFolder`: where entries
    // live (tests use a temporary one).
    LaunchAtLoginController(const QString& program, QString autostartFolder);

    // The name of the program's entry file, "quillpad.desktop".
    static QString getStarterAppLocation();
    // The absolute path of the program the entry starts.
    QString getAppBundlePath() const { return m_program; }
    // The program's file name, the entry's display name.
    QString getAppBundleName() const;
    // The full path of the program's entry file.
    QString getStarterBundleURL() const;
    QString autostartFolder() const { return m_folder; }
    // Exact file names of the entries earlier editions wrote.
    static QStringList deprecatedAppStrings();
    // The key by which the program marks the entries it writes.
    static QString markerKey();

    // Whether `program` lies in a build tree (a folder above it holds the
    // build's CMakeCache.txt): such a copy is for its developer's runs and
    // is never started at login.
    static bool isBuildTreeProgram(const QString& program);

    // Whether the program's entry is in force and starts this program.
    bool launchAtLogin() const;
    // Cleans up, then writes or removes the program's entry. Writing
    // replaces an entry of the program that starts another copy of it;
    // it never replaces a file of that name that another application wrote.
    // A program of a build tree writes, replaces and removes none.
    void setLaunchAtLogin(bool enabled);
    // Removes the program's own entries other than the current one, and
    // the current one when it starts another copy of the program.
    void cleanOldShortcut();

private:
    bool writeEntry() const;

    QString m_program;
    QString m_folder;
};
