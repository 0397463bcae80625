// The fixture share extension loaded by the program's own extension host,
// from its module folder, as an installed share extension is.

#include "extensions/PluginController.h"
#include "hubline/ComponentConnection.h"
#include "hubline/PluginAbstract.h"
#include "settings/TemporarySettingsFolders.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QStringList>

#include <memory>

namespace {

TEST(ShareExtensionInHost, TheHostEnablesDisablesAndEnablesItWithTheSettingsPageEachTime)
{
    // Declared first, so it outlives the controller and the extension loaded through it.
    platform::settings::TemporarySettingsFolders folders;
    // The host is given the description and not the library, so the path is that of the
    // description.xml beside the built fixture.
    const QFileInfo description(
        QFileInfo(QStringLiteral(QP_SHARE_FIXTURE)).absolutePath() + QStringLiteral("/description.xml"));
    ASSERT_TRUE(description.exists());
    std::unique_ptr<PluginController> controller(PluginController::factory(description));
    ASSERT_TRUE(controller);

    QStringList heard;
    // The hub outlives this test. The connections end with guard, which is destroyed before the
    // list and the controller, so no late signal reaches a list that is gone.
    QObject guard;
    ComponentConnection* hub = ComponentConnection::getInstance();
    QObject::connect(hub, &ComponentConnection::signalRegisterExtSettings, &guard,
        [&](PluginAbstract* e, bool hasSettings, ESettingsType type) {
            heard << QStringLiteral("register %1 %2 %3")
                         .arg(e->getApplicationId())
                         .arg(hasSettings)
                         .arg(int(type));
        });
    QObject::connect(hub, &ComponentConnection::signalUnregisterExtSettings, &guard,
        [&](PluginAbstract*) { heard << QStringLiteral("unregister"); });

    ASSERT_TRUE(controller->enable());
    EXPECT_EQ(controller->getId(), QStringLiteral("ShareFixture"));
    EXPECT_EQ(controller->getToolTipText(), QStringLiteral("Fixture share"));
    EXPECT_TRUE(controller->disable(true));
    ASSERT_TRUE(controller->enable());
    // Asserted before at(1) is read, which needs a second entry. More than three entries are
    // allowed, but the count below holds the registrations to two, one for each enable().
    ASSERT_EQ(heard.size() >= 3, true) << heard.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(heard.first(), QStringLiteral("register ShareFixture 1 2"));
    EXPECT_EQ(heard.at(1), QStringLiteral("unregister"));
    EXPECT_EQ(heard.last(), QStringLiteral("register ShareFixture 1 2"));
    EXPECT_EQ(heard.count(QStringLiteral("register ShareFixture 1 2")), 2);
    EXPECT_TRUE(controller->disable(true));
}

} // namespace
