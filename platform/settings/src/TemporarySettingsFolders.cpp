/*
 * Redirects both settings scopes into a temporary folder and puts the earlier overrides back at
 * the end.
 */
#include "settings/TemporarySettingsFolders.h"

#include "TypedFormat.h"
#include "settings/TypedSettings.h"

#include <QDir>

namespace platform::settings {

TemporarySettingsFolders::TemporarySettingsFolders()
    : m_dir(QDir::tempPath() + QStringLiteral("/qp-settings-XXXXXX"))
    , m_previousUser(detail::scopeFolderOverride(QSettings::UserScope))
    , m_previousSystem(detail::scopeFolderOverride(QSettings::SystemScope))
{
    // Without a folder the overrides stay untouched, so callers need to check isValid().
    if (!m_dir.isValid())
        return;
    QDir root(m_dir.path());
    root.mkpath(QStringLiteral("user"));
    root.mkpath(QStringLiteral("system"));
    setScopeFolder(QSettings::UserScope, folder(QSettings::UserScope));
    setScopeFolder(QSettings::SystemScope, folder(QSettings::SystemScope));
}

TemporarySettingsFolders::~TemporarySettingsFolders()
{
    // An empty earlier value returns the scope to its default. The temporary folder is deleted
    // after this body, when neither scope points at it any more.
    setScopeFolder(QSettings::UserScope, m_previousUser);
    setScopeFolder(QSettings::SystemScope, m_previousSystem);
}

QString TemporarySettingsFolders::folder(QSettings::Scope scope) const
{
    return m_dir.path()
        + (scope == QSettings::UserScope ? QStringLiteral("/user") : QStringLiteral("/system"));
}

} // namespace platform::settings
