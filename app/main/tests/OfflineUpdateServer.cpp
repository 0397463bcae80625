#include "settings/TypedSettings.h"
#include "testsupport/TempDir.h"
#include "updater/UpdaterSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// Every program these tests start reads the machine's settings from a
// throw-away folder, whose update server is a loopback address nothing
// listens on: the program's update checks reach no outside host.
class OfflineMachineSettings : public testing::Environment {
public:
    void SetUp() override
    {
        m_folder = std::make_unique<testsupport::TempDir>("qp-program-machine");
        const QString folder = QString::fromStdString(m_folder->path().string());
        platform::settings::setScopeFolder(QSettings::SystemScope, folder);
        updater::ConfigUpdaterMachine().set(
            updater::ConfigUpdaterMachine::updateServerUrlKey, QStringLiteral("https://127.0.0.1:9/"));
        setenv("QP_SYSTEM_SETTINGS_DIR", m_folder->path().c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("QP_SYSTEM_SETTINGS_DIR");
        platform::settings::setScopeFolder(QSettings::SystemScope, QString());
        m_folder.reset();
    }

private:
    std::unique_ptr<testsupport::TempDir> m_folder;
};

testing::Environment* const offline = testing::AddGlobalTestEnvironment(new OfflineMachineSettings);

} // namespace
