// The Twitter extension object's own check before it opens a window: the
// Qt library it runs on, compared part by part with the one it needs, and
// the reason it gives in its log when it refuses.

#include "twitter/ShareTwitterPlugin.h"

#include "logbook/PathsPool.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

QString shareLog()
{
    QFile log(pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->logDir()
        + QStringLiteral("/AppShare.log"));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

TEST(TwitterExtension, RunsOnlyOnAQtVersionOfAtLeastTheNeededOneWithThreeParts)
{
    const ShareTwitterPlugin plugin(QStringLiteral("Twitter"), QStringLiteral("ShareTwitter"));
    EXPECT_TRUE(shareLog().contains(QStringLiteral("ShareTwitterPlugin created  Twitter ")));
    struct Row {
        const char* current;
        bool passes;
        const char* logged;
    };
    const Row rows[] = {
        {"5.0.0", true, nullptr},
        {"5.2.1", true, nullptr},
        {"6.0.0", true, nullptr},
        // The second part decides before the third is read (as 0).
        {"5.2.1rc", true, nullptr},
        {"4.8.7", false, "Qt Version not ok. current: 4.8.7, needed: 5.0.0"},
        {"4.99.99", false, "Qt Version not ok. current: 4.99.99, needed: 5.0.0"},
        {"5.2", false, "Qt Version could not be detected"},
        {"5.2.1.3", false, "Qt Version could not be detected"},
    };
    for (const Row& row : rows) {
        const int before = shareLog().size();
        EXPECT_EQ(ShareTwitterPlugin::checkQtVersion(QLatin1String(row.current), QStringLiteral("5.0.0")),
            row.passes)
            << row.current;
        const QString added = shareLog().mid(before);
        if (row.logged)
            EXPECT_TRUE(added.contains(QLatin1String(row.logged)))
                << row.current << ": " << added.toStdString();
        else
            EXPECT_TRUE(added.isEmpty()) << row.current << ": " << added.toStdString();
    }
    EXPECT_TRUE(plugin.checkQtVersion()) << "the Qt this runs on";
}

} // namespace
