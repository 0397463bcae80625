/*
 * Redirects TMPDIR and the machine-wide settings for an object's lifetime and undoes both at its
 * end.
 */
#include "ThrowAwayUser.h"

#include "settings/TypedSettings.h"
#include "updater/UpdaterSettings.h"

#include <cstdlib>

namespace endtoend {

// m_hadValue tells an empty TMPDIR from an unset one, so each is restored exactly.
ThrowAwayUser::TemporaryFolderSetting::TemporaryFolderSetting(const std::string& folder)
    : m_hadValue(std::getenv("TMPDIR") != nullptr)
    , m_previous(m_hadValue ? std::getenv("TMPDIR") : "")
{
    setenv("TMPDIR", folder.c_str(), 1);
}

ThrowAwayUser::TemporaryFolderSetting::~TemporaryFolderSetting()
{
    if (m_hadValue)
        setenv("TMPDIR", m_previous.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

ThrowAwayUser::ThrowAwayUser()
    : m_temporarySetting(m_temporary.path().string())
    , m_useKeychain(m_keychain)
{
    // Comes first so that the address written next lands in this folder.
    platform::settings::setScopeFolder(
        QSettings::SystemScope, QString::fromStdString(m_machineSettings.path().string()));
    updater::ConfigUpdaterMachine().set(
        updater::ConfigUpdaterMachine::updateServerUrlKey, QStringLiteral("https://127.0.0.1:9/"));
}

ThrowAwayUser::~ThrowAwayUser()
{
    // Runs before the members go, while the folder still exists.
    platform::settings::setScopeFolder(QSettings::SystemScope, QString());
}

} // namespace endtoend
