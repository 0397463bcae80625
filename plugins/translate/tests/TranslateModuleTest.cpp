// The translation module as the host loads and runs it.

#include "translate/GoogleTranslatePlugin.h"

#include "HandOffFixture.h"
#include "LoadedExtension.h"
#include "hubline/ComponentConnection.h"

#include <QSignalSpy>
#include <QWidget>

class TranslateModuleTest : public HandOffFixture { };

TEST_F(TranslateModuleTest, TheHostLoadsTheModuleRunsItsHandOffAndUnloadsIt)
{
    // Both spies must listen before enabling, as onEnable() registers at once.
    QSignalSpy registered(
        ComponentConnection::getInstance(), &ComponentConnection::signalRegisterExtSettings);
    QSignalSpy unregistered(
        ComponentConnection::getInstance(), &ComponentConnection::signalUnregisterExtSettings);
    auto controller = loadModule(QStringLiteral(QP_MODULE_FOLDER));
    ASSERT_TRUE(controller);
    ASSERT_TRUE(controller->enable());
    PluginAbstract* instance = controller->getPluginInstance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->getApplicationId(), QStringLiteral("GoogleTranslate"));
    EXPECT_EQ(instance->getPluginType(), 1);
    // The three arguments are those onEnable() hands to registerExtension(): the plugin, true and
    // the GUI thread type.
    ASSERT_EQ(registered.size(), 1);
    EXPECT_EQ(registered[0][0].value<PluginAbstract*>(), instance);
    EXPECT_TRUE(registered[0][1].toBool());
    EXPECT_EQ(registered[0][2].value<ESettingsType>(), ESettingsType_GuiThread);

    // Nothing is stored for the languages, so the defaults give "auto" and "en" in the address.
    ocr().setText(QStringLiteral("Guten Tag"));
    QSignalSpy executed(controller.get(), &PluginController::signalExecuted);
    controller->execute(QImage(30, 20, QImage::Format_RGB32));
    // Counted right after the call, without an event loop in between: the hand-off is done when
    // execute() returns.
    EXPECT_EQ(executed.size(), 1);
    ASSERT_EQ(openedUrls().size(), 1);
    EXPECT_EQ(openedUrls()[0].fragment(QUrl::FullyDecoded), QStringLiteral("auto|en|Guten Tag"));

    // Disabled and enabled again: a fresh hand-off window.
    ASSERT_TRUE(controller->disable(false));
    EXPECT_GE(unregistered.size(), 1); // the extension, and the host for it
    ASSERT_TRUE(controller->enable());
    // Each enabling registers the extension anew.
    EXPECT_EQ(registered.size(), 2);
    controller->execute(QImage(30, 20, QImage::Format_RGB32));
    // The list is not cleared in between, so 2 means one address for each execute().
    EXPECT_EQ(openedUrls().size(), 2);
    EXPECT_TRUE(controller->disable(false));
}

TEST_F(TranslateModuleTest, TheHostsWindowClosingFirstLeavesTheModuleToUnloadCleanly)
{
    auto controller = loadModule(QStringLiteral(QP_MODULE_FOLDER));
    ASSERT_TRUE(controller);
    auto window = std::make_unique<QWidget>();
    // Must come before enable(), where onEnable() takes uiParent() as the parent of the hand-off
    // window.
    controller->setUiParent(window.get());
    ASSERT_TRUE(controller->enable());
    window.reset(); // takes the hand-off window, its child, with it
    // The plugin's pointer is null by now, so onDisable() does not delete the window a second
    // time.
    EXPECT_TRUE(controller->disable(false));
}
