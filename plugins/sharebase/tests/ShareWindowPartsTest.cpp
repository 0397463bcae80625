/*
 * Checks three unrelated parts: the version comparison, the overlay's message with its progress,
 * and the folder paths. The first two work on a static call and a local object. The paths come
 * from a shared singleton and depend on the application name, so that test calls reInit after each
 * change of the name and sets the name again at its end.
 */
#include "sharebase/Overlay.h"
#include "sharebase/PathsPool.h"
#include "sharebase/SharePluginBase.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStandardPaths>

namespace {

TEST(SharePlugin, TheQtVersionPassesWhenAtLeastTheRequiredOnePartByPart)
{
    const struct {
        const char* current;
        bool passes;
    } table[] = {
        {"5.0.0", true},
        {"5.2.1", true},
        {"6.0.0", true},
        {"5.15.8", true},
        {"5.2.1rc", true},
        {"4.8.7", false},
        {"5.2", false},
        {"5.2.1.3", false},
        {"", false},
    };
    for (const auto& row : table)
        EXPECT_EQ(
            SharePluginBase::checkQtVersion(QLatin1String(row.current), QStringLiteral("5.0.0")), row.passes)
            << row.current;
}

TEST(Overlay, ShowsTheProgressAfterTheMessage)
{
    QWidget parent;
    Overlay overlay(&parent);
    EXPECT_EQ(overlay.message(), QStringLiteral("Wait..."));
    overlay.setMessage(QStringLiteral("Loading page..."));
    EXPECT_EQ(overlay.message(), QStringLiteral("Loading page..."));
    overlay.setProgress(0);
    EXPECT_EQ(overlay.message(), QStringLiteral("Loading page... 0%"));
    overlay.setProgress(45);
    EXPECT_EQ(overlay.message(), QStringLiteral("Loading page... 45%"));
    // A negative value takes the percentage away, while 0 is shown as 0%.
    overlay.setProgress(-1);
    EXPECT_EQ(overlay.message(), QStringLiteral("Loading page..."));
}

TEST(ExtensionPaths, TheUserBasedFoldersLieUnderTheExtensionsProductWord)
{
    auto* paths = Utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance();
    paths->reInit();
    const QString userData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QString userBase = userData;
    // With the application name Quillpad, a data folder ending in /Quillpad becomes one ending in
    // /Pebble Cord; replace changes each occurrence in the path.
    userBase.replace(QCoreApplication::applicationName(), QStringLiteral("Pebble Cord"));
    EXPECT_EQ(paths->logDir(), userBase + QStringLiteral("/logs"));
    EXPECT_EQ(paths->downloadDir(), userBase + QStringLiteral("/downloads"));
    // The scoped folders use the data folder as it is.
    EXPECT_EQ(
        paths->extensionsDir(pb_utilities::Paths::EScope_User), userData + QStringLiteral("/extensions"));
    EXPECT_TRUE(
        paths->extensionsDir(pb_utilities::Paths::EScope_Global).endsWith(QStringLiteral("/extensions")));
    EXPECT_EQ(paths->extensionsDir(static_cast<pb_utilities::Paths::EScope>(7)), QString());
    EXPECT_TRUE(paths->skinsPath().endsWith(QStringLiteral("/Pebble Cord/skins")));
    EXPECT_TRUE(paths->monitoringAppPath().endsWith(QStringLiteral("Pebble Cord Monitoring")));
    EXPECT_TRUE(paths->tempDir().endsWith(QLatin1Char('/')));
    // References stay valid and show new values after reInit.
    const QString& logDir = paths->logDir();
    QCoreApplication::setApplicationName(QStringLiteral("Other"));
    paths->reInit();
    EXPECT_EQ(&logDir, &paths->logDir());
    QCoreApplication::setApplicationName(QStringLiteral("Quillpad"));
    // The name and the singleton both outlive this test, so the paths are worked out again from
    // the final name.
    paths->reInit();
}

} // namespace
