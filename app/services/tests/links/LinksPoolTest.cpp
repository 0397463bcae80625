/*
 * Checks that the links pool is a single shared object and that its addresses are plain http URLs
 * made of a host and a fixed path. A table of member function pointers lets one loop put the same
 * checks to the four getters.
 */
#include "services/links/LinksPool.h"

#include <gtest/gtest.h>

#include <QUrl>

using pb_utilities::GenericLazySingleton;
using pb_utilities::LinksPool;

TEST(LinksPool, OneInstanceWithStableWellFormedAddresses)
{
    LinksPool* pool = GenericLazySingleton<LinksPool>::instance();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool, GenericLazySingleton<LinksPool>::instance());

    struct Case {
        const char* name;
        QString (LinksPool::*link)() const;
        const char* path;
    };
    const Case cases[] = {
        {"systemProxyProbeLink", &LinksPool::systemProxyProbeLink, "/"},
        {"modulesUpdaterUrl", &LinksPool::modulesUpdaterUrl, "/"},
        {"updaterBaseUrl", &LinksPool::updaterBaseUrl, "/?"},
        {"versionTransitionUrl", &LinksPool::versionTransitionUrl, "/transition_v12_to_v15"},
    };
    for (const Case& c : cases) {
        // Calls the getter through its pointer; the second call below must return equal text.
        const QString link = (pool->*c.link)();
        EXPECT_EQ(link, (pool->*c.link)()) << c.name;
        EXPECT_TRUE(link.startsWith("http://")) << c.name;
        EXPECT_TRUE(link.endsWith(c.path)) << c.name;
        const QUrl url(link, QUrl::StrictMode);
        EXPECT_TRUE(url.isValid()) << c.name;
        EXPECT_FALSE(url.host().isEmpty()) << c.name;
        EXPECT_EQ(link.mid(7 + url.host().size()), c.path) << c.name; // nothing but host and path
    }
}
