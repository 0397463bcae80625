#pragma once

#include "settings/TypedSettings.h"
#include "testsupport/TempDir.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QString>

#include <gtest/gtest.h>

// Every configuration test runs in a temporary home: the user scope of the
// settings store follows XDG_CONFIG_HOME there, the system scope is pointed
// at an empty folder inside it.
class ConfigTestHome : public ::testing::Test {
protected:
    ConfigTestHome()
    {
        platform::settings::setScopeFolder(QSettings::UserScope, QString());
        platform::settings::setScopeFolder(QSettings::SystemScope, home() + QStringLiteral("/xdg-system"));
    }
    ~ConfigTestHome() override { platform::settings::setScopeFolder(QSettings::SystemScope, QString()); }

    QString home() const { return QString::fromStdString(m_home.home().string()); }
    QString settingsFolder() const { return home() + QStringLiteral("/.config/Velmor"); }

    // Every file below the home with its contents, keyed by path.
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(
            home(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            files.insert(path, file.readAll());
        }
        return files;
    }

    // The user-scope store of an application of the configuration, opened
    // directly, for arranging what a set finds.
    static std::unique_ptr<QSettings> rawStore(const QString& application)
    {
        return platform::settings::openStore(QSettings::UserScope, QStringLiteral("Velmor"), application);
    }

private:
    testsupport::TempHome m_home;
};
