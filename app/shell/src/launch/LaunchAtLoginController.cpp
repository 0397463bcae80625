#include "shell/launch/LaunchAtLoginController.h"

#include "DesktopEntry.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <utility>

namespace {

const QString kMarkerValue = QStringLiteral("true");

// File names of the programs this product has started at login: the
// program itself and the starters of earlier editions.
const QStringList& ownProgramNames()
{
    static const QStringList names{QStringLiteral("quillpad"), QStringLiteral("Quillpad Starter"),
        QStringLiteral("quillpad-starter"), QStringLiteral("autostart_bootstrapper")};
    return names;
}

QString userAutostartFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/autostart");
}

bool startsOwnProgram(const shell::DesktopEntry& entry)
{
    return ownProgramNames().contains(QFileInfo(shell::execProgram(entry.exec)).fileName());
}

bool isMarked(const shell::DesktopEntry& entry)
{
    return entry.marker == kMarkerValue;
}

void removeEntry(const QString& path, const char* why)
{
    qInfo().noquote() << "==== cleanup:" << why << path;
    if (!QFile::remove(path))
        qWarning() << "The autostart entry" << path << "could not be removed";
}

} // namespace

LaunchAtLoginController::LaunchAtLoginController()
    : LaunchAtLoginController(QCoreApplication::applicationFilePath(), userAutostartFolder())
{
}

LaunchAtLoginController::LaunchAtLoginController(const QString& program, QString autostartFolder)
    : m_program(QFileInfo(program).absoluteFilePath())
    , m_folder(std::move(autostartFolder))
{
}

QString LaunchAtLoginController::getStarterAppLocation()
{
    return QStringLiteral("quillpad.desktop");
}

QString LaunchAtLoginController::getAppBundleName() const
{
    return QFileInfo(m_program).fileName();
}

QString LaunchAtLoginController::getStarterBundleURL() const
{
    return m_folder + QLatin1Char('/') + getStarterAppLocation();
}

QStringList LaunchAtLoginController::deprecatedAppStrings()
{
    return {QStringLiteral("quillpad-starter.desktop"), QStringLiteral("Quillpad Starter.desktop"),
        QStringLiteral("autostart_bootstrapper.desktop")};
}

QString LaunchAtLoginController::markerKey()
{
    return QStringLiteral("X-Quillpad-LoginItem");
}

bool LaunchAtLoginController::isBuildTreeProgram(const QString& program)
{
    for (QDir folder = QFileInfo(program).absoluteDir();;) {
        if (folder.exists(QStringLiteral("CMakeCache.txt")))
            return true;
        if (!folder.cdUp())
            return false;
    }
}

bool LaunchAtLoginController::launchAtLogin() const
{
    const shell::DesktopEntry entry = shell::readDesktopEntry(getStarterBundleURL());
    return entry.readable && !entry.hidden && entry.autostartEnabled
        && shell::execProgram(entry.exec) == m_program;
}

void LaunchAtLoginController::setLaunchAtLogin(bool enabled)
{
    // Nor does it touch the entry of an installed copy.
    if (isBuildTreeProgram(m_program)) {
        qInfo().noquote() << "The program runs from its build tree; it leaves the autostart entries alone:"
                          << m_program;
        return;
    }
    cleanOldShortcut();
    const QString path = getStarterBundleURL();
    const bool exists = QFileInfo::exists(path);
    if (exists && !launchAtLogin()) {
        const shell::DesktopEntry entry = shell::readDesktopEntry(path);
        if (!isMarked(entry) && !startsOwnProgram(entry)) {
            qWarning() << "The autostart entry" << path << "belongs to another application and is left alone";
            return;
        }
    }
    if (enabled) {
        if (!launchAtLogin() && !writeEntry())
            qWarning() << "The autostart entry" << path << "could not be written";
    } else if (exists) {
        if (!QFile::remove(path))
            qWarning() << "The autostart entry" << path << "could not be removed";
    }
}

void LaunchAtLoginController::cleanOldShortcut()
{
    const QDir folder(m_folder);
    if (!folder.exists())
        return;
    const QString current = getStarterAppLocation();
    const QStringList deprecated = deprecatedAppStrings();
    for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("*.desktop")}, QDir::Files)) {
        const shell::DesktopEntry entry = shell::readDesktopEntry(file.absoluteFilePath());
        if (!entry.readable)
            continue;
        const QString name = file.fileName();
        if (name == current) {
            // Ours by name; another copy of the program in it is replaced.
            if ((isMarked(entry) || startsOwnProgram(entry)) && shell::execProgram(entry.exec) != m_program)
                removeEntry(file.absoluteFilePath(), "found same name but different app:");
        } else if (isMarked(entry)) {
            removeEntry(file.absoluteFilePath(), "removing old login item:");
        } else if (deprecated.contains(name) && startsOwnProgram(entry)) {
            removeEntry(file.absoluteFilePath(), "found deprecated login name:");
        }
    }
}

bool LaunchAtLoginController::writeEntry() const
{
    if (!QDir().mkpath(m_folder))
        return false;
    QSaveFile file(getStarterBundleURL());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    const QString text = shell::autostartEntryText(getAppBundleName(), m_program, markerKey(), kMarkerValue);
    file.write(text.toUtf8());
    return file.commit();
}
