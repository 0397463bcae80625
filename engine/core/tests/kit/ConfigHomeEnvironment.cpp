// The engine writes the application's choices into the configuration sets;
// in tests those stores live in a folder of the test run, never in the home
// of the user running them.

#include "settings/TypedSettings.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ConfigHomeEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_folder = std::make_unique<testsupport::TempDir>("qp-kit-settings");
        platform::settings::setScopeFolder(
            QSettings::UserScope, QString::fromStdString((m_folder->path() / "user").string()));
        platform::settings::setScopeFolder(
            QSettings::SystemScope, QString::fromStdString((m_folder->path() / "system").string()));
    }

private:
    std::unique_ptr<testsupport::TempDir> m_folder;
};

[[maybe_unused]] ::testing::Environment* const g_configHome
    = ::testing::AddGlobalTestEnvironment(new ConfigHomeEnvironment);

} // namespace
