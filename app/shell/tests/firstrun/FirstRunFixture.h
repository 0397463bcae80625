#pragma once

#include "settings/TemporarySettingsFolders.h"
#include "settings/TypedSettings.h"
#include "shell/launch/LaunchAtLoginHelper.h"
#include "testsupport/TempDir.h"

#include <QDir>
#include <QSettings>
#include <QVariant>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>

// Empty user and machine settings stores, an autostart folder and a locale
// of the test's own.
class FirstRunFixture : public ::testing::Test {
protected:
    FirstRunFixture()
    {
        EXPECT_TRUE(m_folders.isValid());
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* old = std::getenv(name);
            m_locale[name] = old ? std::optional<std::string>(old) : std::nullopt;
            unsetenv(name);
        }
        setenv("LANG", "C", 1);
    }
    ~FirstRunFixture() override
    {
        for (const auto& [name, value] : m_locale) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

    static std::unique_ptr<QSettings> rawStore(QSettings::Scope scope)
    {
        return platform::settings::openStore(
            scope, QStringLiteral("Velmor"), QStringLiteral("Quillpad.Settings"));
    }
    static void store(const QString& key, const QVariant& value)
    {
        auto user = rawStore(QSettings::UserScope);
        user->setValue(QStringLiteral("Ui/") + key, value);
        ASSERT_TRUE(platform::settings::commit(*user));
    }
    static QVariant stored(const QString& key)
    {
        return rawStore(QSettings::UserScope)->value(QStringLiteral("Ui/") + key);
    }
    QString userStoreFile() const
    {
        return m_folders.folder(QSettings::UserScope) + QStringLiteral("/Velmor/Quillpad.Settings.tconf");
    }

    // The brand-defaults file of the default skin "def".
    void writeBrand(const std::map<QString, QVariant>& values)
    {
        const QString folder = m_folders.folder(QSettings::SystemScope) + QStringLiteral("/Quillpad/def");
        ASSERT_TRUE(QDir().mkpath(folder));
        auto brand = platform::settings::openFile(folder + QStringLiteral("/Settings.tconf"));
        for (const auto& [key, value] : values)
            brand->setValue(key, value);
        ASSERT_TRUE(platform::settings::commit(*brand));
    }

    LaunchAtLoginController launchController() const
    {
        return LaunchAtLoginController(QStringLiteral("/opt/quillpad/bin/quillpad"),
            QString::fromStdString((m_dir / "autostart").string()));
    }

    platform::settings::TemporarySettingsFolders m_folders;
    testsupport::TempDir m_dir;
    std::map<std::string, std::optional<std::string>> m_locale;
};
