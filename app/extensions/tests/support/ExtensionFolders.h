/*
 * Gives tests real extension folders on disk in a throw-away place, filled with modules they
 * describe field by field. A test fills in a ModuleDescription, describe() turns it into XML, and
 * ExtensionFolders::addModule() writes that beside a copy of the fixture library. While an
 * ExtensionFolders object lives, the environment and the shared path registry point at its
 * folders, so it has to be created before code that asks for those paths. That state belongs to
 * the whole process, so two such objects must not overlap.
 */
#pragma once

#include "testsupport/TempDir.h"

#include "logbook/PathsPool.h"
#include "veneer/ConfigKeys.h"
#include "veneer/ConfigUi.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdlib>
#include <ostream>

// Test messages show Qt strings as text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// What a description file says, written out by describe().
struct ModuleDescription {
    // Tests compare against these defaults by value, for example version 1.0 with build 7, so a
    // change here has to be followed there.
    QString id = QStringLiteral("Notes");
    QString title = QStringLiteral("Notes");
    QString dll = QStringLiteral("fixture_notes");
    QString category = QStringLiteral("custom");
    QString os = QStringLiteral("mac");
    QString api = QStringLiteral("4.2");
    QString version = QStringLiteral("1.0");
    QString build = QStringLiteral("7");
    QString destination = QStringLiteral("user");
    QString url = QStringLiteral("https://example.invalid/notes");
    QString text = QStringLiteral("Keeps a note of every scan it is given.");
    int uiDisableFlags = 0;
};

// Values go in without XML escaping, so callers write entities themselves. The first arg() call
// fills %1 to %9 in one pass, and the later ones fill %10 to %12. A value must therefore not
// contain such a marker, or a later call would replace it.
inline QByteArray describe(const ModuleDescription& d)
{
    return QStringLiteral(
        "<?xml version=\"1.0\"?>\n<extension><id>%1</id><os>%2</os><api_version>%3</api_version>"
        "<version>%4</version><build>%5</build><url>%6</url>"
        "<desc><title>%7</title><text>%8</text></desc>"
        "<application><category>%9</category><dll>%10</dll></application>"
        "<destination>%11</destination><ui_disable_flags>%12</ui_disable_flags></extension>\n")
        .arg(d.id, d.os, d.api, d.version, d.build, d.url, d.title, d.text, d.category)
        .arg(d.dll, d.destination)
        .arg(d.uiDisableFlags)
        .toUtf8();
}

// A file that cannot be opened gives the same empty result as an empty file.
inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the missing folders above the file, replaces earlier content and returns true only if
// all bytes were accepted.
inline bool writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// A throw-away pair of extension folders (this user's and all users') that
// the path registry gives while the object lives, with the disabled list
// and the single-swipe choice emptied.
class ExtensionFolders {
public:
    ExtensionFolders()
    {
        // The old value is copied into a string at once, because the pointer from getenv() may
        // become invalid when setenv() changes the variable.
        m_savedData = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
        setenv("XDG_DATA_HOME", (m_dir / "data").c_str(), 1);
        setenv("QP_ALL_USERS_ROOT", (m_dir / "all").c_str(), 1);
        // The registry has to be set up again after the variables change and before the two
        // folders are asked for, or it would still give the earlier paths.
        pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->reInit();
        user = QDir(QDir::cleanPath(paths().extensionsDir(pb_utilities::Paths::EScope_User)));
        allUsers = QDir(QDir::cleanPath(paths().extensionsDir(pb_utilities::Paths::EScope_Global)));
        QDir().mkpath(user.absolutePath());
        QDir().mkpath(allUsers.absolutePath());
        pb_utilities::ConfigUi settings;
        // Clears what an earlier test may have left, so that modules start out enabled unless a
        // test says otherwise.
        settings.set(configUi::disabledPlugins, QString());
        settings.set(configUi::singleSwipePlugin, QString());
    }
    // Puts the environment back first and then has the registry read it again. The temporary
    // folder is a member, so it outlives this body.
    ~ExtensionFolders()
    {
        setenv("XDG_DATA_HOME", m_savedData.c_str(), 1);
        unsetenv("QP_ALL_USERS_ROOT");
        pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->reInit();
    }

    static const pb_utilities::PathsPool& paths()
    {
        return *pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance();
    }

    // A module folder `name` in `parent`: the description, and a copy of the
    // fixture library under the file name the description names.
    static QString addModule(const QDir& parent, const QString& name, const ModuleDescription& d,
        const QString& library = QStringLiteral(QP_FIXTURE_NOTES))
    {
        const QString folder = parent.absoluteFilePath(name);
        EXPECT_TRUE(writeFile(QDir(folder).filePath(QStringLiteral("description.xml")), describe(d)));
        // An empty library path makes a module that has a description but nothing to load.
        if (!library.isEmpty()) {
            // With the default dll name the copy is called libfixture_notes.so. An existing file
            // is not replaced, so the module folder must be new or emptied first.
            EXPECT_TRUE(QFile::copy(library, QDir(folder).filePath(QStringLiteral("lib%1.so").arg(d.dll))));
        }
        return folder;
    }

    // The throw-away root everything lies in.
    QString root() const { return QString::fromStdString(m_dir.path().string()); }

    QDir user;
    QDir allUsers;

private:
    // Initialised before the constructor body runs, which already builds both environment paths
    // from it.
    testsupport::TempDir m_dir{"qp-extensions"};
    std::string m_savedData;
};
