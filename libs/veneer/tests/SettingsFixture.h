#pragma once

#include "keychain/InMemoryKeychain.h"
#include "keychain/Keychain.h"
#include "settings/TemporarySettingsFolders.h"
#include "settings/TypedSettings.h"
#include "veneer/Exceptions.h"

#include <QFile>
#include <QSettings>
#include <QString>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

// Every settings test gets empty user and machine stores in a temporary
// folder (the brand-defaults files follow the machine folder) and an
// in-memory keyring of its own.
class SettingsFixture : public ::testing::Test {
protected:
    SettingsFixture() { EXPECT_TRUE(m_folders.isValid()); }

    QString userFolder() const { return m_folders.folder(QSettings::UserScope); }
    QString machineFolder() const { return m_folders.folder(QSettings::SystemScope); }
    QString userStoreFile(const QString& application = QStringLiteral("Quillpad.Settings")) const
    {
        return userFolder() + QStringLiteral("/Velmor/") + application + QStringLiteral(".tconf");
    }

    // A store opened directly, for arranging what a settings class finds
    // and for looking at what it wrote.
    static std::unique_ptr<QSettings> rawStore(
        QSettings::Scope scope, const QString& application = QStringLiteral("Quillpad.Settings"))
    {
        return platform::settings::openStore(scope, QStringLiteral("Velmor"), application);
    }

    static QByteArray contents(const QString& fileName)
    {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Points the user scope at a folder that cannot be created.
    void blockUserStore()
    {
        const QString blocker = m_folders.root() + QStringLiteral("/blocker");
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        platform::settings::setScopeFolder(QSettings::UserScope, blocker + QStringLiteral("/config"));
    }

    platform::settings::TemporarySettingsFolders m_folders;
    platform::keychain::InMemoryKeychain m_keychain;
    platform::keychain::ScopedKeychain m_useKeychain{m_keychain};
};

// The message of the ConfigAttributeException (code 6001) that `action`
// throws; fails the test when it throws none.
inline std::string attributeError(const std::function<void()>& action)
{
    try {
        action();
    } catch (const pb_utilities::Exceptions::ConfigAttributeException& e) {
        EXPECT_EQ(e.errorCode(), 6001);
        return e.message();
    }
    ADD_FAILURE() << "no ConfigAttributeException";
    return std::string();
}
