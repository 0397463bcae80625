// A fixture extension as the host meets it: a shared library built on its
// own against libhubline, loaded with QLibrary.

#include "hubline/PluginAbstract.h"

#include <gtest/gtest.h>

#include <QLibrary>

TEST(ExtensionInterface, AFixtureLoadsBothFunctionsResolveAndDestroyingNullDoesNothing)
{
    QLibrary library(QStringLiteral(QP_FIXTURE_NOTES));
    ASSERT_TRUE(library.load()) << library.errorString().toStdString();
    auto create = reinterpret_cast<CreatePluginInstanceFunction>(
        library.resolve(PluginSymbols::kCreatePluginInstance));
    auto destroy = reinterpret_cast<DestroyPluginInstanceFunction>(
        library.resolve(PluginSymbols::kDestroyPluginInstance));
    ASSERT_NE(create, nullptr);
    ASSERT_NE(destroy, nullptr);

    destroy(nullptr);
    PluginAbstract* instance = create(QStringLiteral("Notes"), QStringLiteral("Notes"));
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->getPluginType(), EPluginType_NotThreaded);
    EXPECT_EQ(instance->getApplicationId(), QStringLiteral("Notes"));
    // The object made in the library is a QObject of the shared base: the
    // host's static cast reaches the same object.
    auto* base = static_cast<PluginNotThreaded*>(instance);
    EXPECT_EQ(base->parent(), nullptr);
    EXPECT_TRUE(base->inherits("PluginNotThreaded"));
    destroy(instance);
    EXPECT_TRUE(library.unload());
}

TEST(ExtensionInterface, TheThreadedFixtureIsOfTheThreadedKindAndTheBrokenOneHasNoCreateFunction)
{
    QLibrary worker(QStringLiteral(QP_FIXTURE_WORKER));
    ASSERT_TRUE(worker.load());
    auto create = reinterpret_cast<CreatePluginInstanceFunction>(worker.resolve("createPluginInstance"));
    ASSERT_NE(create, nullptr);
    PluginAbstract* instance = create(QStringLiteral("Worker"), QStringLiteral("Worker"));
    EXPECT_EQ(instance->getPluginType(), EPluginType_Threaded);
    reinterpret_cast<DestroyPluginInstanceFunction>(worker.resolve("destroyPluginInstance"))(instance);
    worker.unload();

    QLibrary broken(QStringLiteral(QP_FIXTURE_BROKEN));
    ASSERT_TRUE(broken.load());
    EXPECT_EQ(broken.resolve("createPluginInstance"), nullptr);
    EXPECT_NE(broken.resolve("destroyPluginInstance"), nullptr);
    broken.unload();
}
