/*
 * Checks that the last update time outlives the ConfigUpdater object that set it, first between
 * objects in one process, then between processes. For the second case the program starts itself
 * again and passes its user settings folder in an environment variable. The child runs only the
 * disabled test, which prints the value for the parent to find in the output.
 */
#include "updater/UpdaterSettings.h"

#include "settings/TypedSettings.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdio>
#include <cstdlib>

using updater::ConfigUpdater;

namespace {

const char* const kFolderVariable = "QP_UPDATER_SETTINGS_OF_EARLIER_RUN";

TEST(ConfigUpdater, FreshInstallationHasNoTimeAndAResetForgetsIt)
{
    ConfigUpdater().resetToFactoryDefaults();
    EXPECT_EQ(ConfigUpdater().lastAutoUpdate(), "");
    ConfigUpdater().set(ConfigUpdater::lastAutoUpdateKey, QString("2026.12.28:05.00.00"));
    EXPECT_EQ(ConfigUpdater().lastAutoUpdate(), "2026.12.28:05.00.00");
    const auto properties = ConfigUpdater().propertyMap();
    // ASSERT ends the test here, so begin() below is not dereferenced on an empty map.
    ASSERT_EQ(properties.size(), 1u);
    EXPECT_EQ(properties.begin()->first, "lastAutoUpdate");
    ConfigUpdater().resetToFactoryDefaults();
    EXPECT_EQ(ConfigUpdater().lastAutoUpdate(), "");
}

// The program started again: this test program, in a process of its own,
// reading the user settings folder this process wrote.
TEST(ConfigUpdater, TimeWrittenByOneRunIsReadByTheNext)
{
    ConfigUpdater().set(ConfigUpdater::lastAutoUpdateKey, QString("2026.12.27:23.59.58"));
    QProcess next;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kFolderVariable, platform::settings::scopeFolder(QSettings::UserScope));
    next.setProcessEnvironment(environment);
    // Without the first flag gtest would skip the DISABLED_ test, and without the filter the child
    // would run this test too and start yet another process.
    next.start(QCoreApplication::applicationFilePath(),
        {"--gtest_also_run_disabled_tests", "--gtest_filter=ConfigUpdater.DISABLED_ReadInTheNextRun"});
    ASSERT_TRUE(next.waitForFinished(60000));
    const QByteArray output = next.readAllStandardOutput();
    EXPECT_EQ(next.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("lastAutoUpdate=[2026.12.27:23.59.58]")) << output.toStdString();
    ConfigUpdater().resetToFactoryDefaults();
}

// Run only by the test above.
TEST(ConfigUpdater, DISABLED_ReadInTheNextRun)
{
    const char* folder = std::getenv(kFolderVariable);
    ASSERT_NE(folder, nullptr);
    platform::settings::setScopeFolder(QSettings::UserScope, QString::fromLocal8Bit(folder));
    // The brackets make an empty value visible as [].
    std::printf("lastAutoUpdate=[%s]\n", qPrintable(ConfigUpdater().lastAutoUpdate()));
    std::fflush(stdout);
}

} // namespace
