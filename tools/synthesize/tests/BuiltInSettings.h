#pragma once

#include <settings/TypedSettings.h>
#include <testsupport/TempDir.h>

#include <QSettings>
#include <QString>

namespace synthesizetest {

// While it lives, the engine configuration reads its built-in settings: the
// settings store follows a temporary home, which a program run from the test
// inherits too.
class BuiltInSettings {
public:
    BuiltInSettings()
    {
        platform::settings::setScopeFolder(QSettings::UserScope, QString());
        platform::settings::setScopeFolder(
            QSettings::SystemScope, QString::fromStdString((m_home.home() / "xdg-system").string()));
    }
    ~BuiltInSettings() { platform::settings::setScopeFolder(QSettings::SystemScope, QString()); }
    BuiltInSettings(const BuiltInSettings&) = delete;
    BuiltInSettings& operator=(const BuiltInSettings&) = delete;

private:
    testsupport::TempHome m_home;
};

} // namespace synthesizetest
