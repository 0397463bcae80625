// The settings dialog over the program's extension host: what the user saves
// reaches the loaded extensions themselves, and the single-swipe page offers
// the extensions registered for it.

#include "dialogs/ExtensionHostSettings.h"

#include "support/ExtensionFolders.h"
#include "support/SettingsFixture.h"

#include "extensions/ExtensionComponents.h"
#include "extensions/ModuleToolsPackageTools.h"
#include "extensions/PluginController.h"
#include "extensions/PluginManager.h"
#include "hubline/ComponentConnection.h"
#include "hubline/PluginAbstract.h"

namespace dialogstest {
namespace {

// Runs the dialog against a real PluginManager with two modules on disk, one in the user's folder
// and one in the folder for all users. Each extension records what it is told, and the tests read
// the record back.
class ExtensionHostSettingsTest : public SettingsDialogTest {
protected:
    void SetUp() override
    {
        ModuleDescription wide;
        wide.id = wide.title = QStringLiteral("Wide");
        wide.destination = QStringLiteral("global");
        ExtensionFolders::addModule(m_folders.user, QStringLiteral("Notes"), ModuleDescription());
        ExtensionFolders::addModule(m_folders.allUsers, QStringLiteral("Wide"), wide);
        // The folders have to be filled before parseModules looks for modules. The two assertions
        // after it end the test early, since journal() uses instance() without a null check.
        m_manager->parseModules();
        ASSERT_NE(instance("Notes"), nullptr);
        ASSERT_NE(instance("Wide"), nullptr);
        environment.extensions
            = std::make_shared<dialogs::ExtensionHostSettings>(m_manager.get(), &m_singleSwipe);
    }

    PluginAbstract* instance(const char* id) const
    {
        PluginController* controller = m_manager->findController(QString::fromLatin1(id));
        return controller ? controller->getPluginInstance() : nullptr;
    }
    // What reached the extension, as it keeps it.
    QStringList journal(const char* id) const
    {
        // The extension's tool tip doubles as its record, one received attribute per line.
        return instance(id)->getToolTipText().split(QLatin1Char('\n'));
    }

    // Declared before the manager and therefore destroyed after it, so the module folders outlive
    // the loaded extensions.
    ExtensionFolders m_folders;
    SingleSwipeComponent m_singleSwipe;
    std::unique_ptr<PluginManager> m_manager
        = std::make_unique<PluginManager>(std::make_shared<ModuleToolsPackageTools>());
};

// The value 50 travels from the combo box's item data through setProposedImageQuality to the
// manager, and ends as the line int PROPOSED_IMG_QUALITY=50 in both extensions.
TEST_F(ExtensionHostSettingsTest, SavedSettingsReachEveryLoadedExtensionAsItsAttributes)
{
    show();
    Ui_DialogSettings& form = ui();
    choose(form.alwaysOnTop, 0);
    openPage(1);
    choose(form.jpegQuality, 50);
    openPage(5);
    click(form.advancedScanPerformanceSettings);
    choose(form.dragAndDropAndPasteImageSize, 320);
    clickOk();
    ASSERT_TRUE(testsupport::eventually([&] { return !dialog->isVisible(); }));

    // This user's extension and the one installed for all users alike.
    for (const char* id : {"Notes", "Wide"}) {
        SCOPED_TRACE(id);
        const QStringList received = journal(id);
        for (const char* line :
            {"int STAY_ALWAYS_ON_TOP=0", "int PROPOSED_IMG_QUALITY=50", "int PASTE_SIZE=320"})
            EXPECT_EQ(received.count(QString::fromLatin1(line)), 1) << line;
    }
}

TEST_F(ExtensionHostSettingsTest, TheSingleSwipePageOffersTheRegisteredExtensionsByName)
{
    emit ComponentConnection::getInstance()->signalRegisterSingleSwipe(instance("Wide"), true, 500);
    show();
    EXPECT_FALSE(ui().mainMenu->item(6)->isHidden());
    // One entry stands in the list even with no extension registered, so Wide is the second, at
    // index 1.
    ASSERT_EQ(ui().singleSwipePlugin->count(), 2);
    EXPECT_EQ(ui().singleSwipePlugin->itemText(1), QStringLiteral("Wide"));
    EXPECT_EQ(ui().singleSwipePlugin->itemData(1).toString(), QStringLiteral("Wide"));
    openPage(6);
    picture("single-swipe-of-the-host.png");
    dialog->hide();

    // Once the host is gone, nothing is offered and nothing is sent.
    emit ComponentConnection::getInstance()->signalUnregisterSingleSwipe(instance("Wide"));
    // The manager goes after the unregistering signal, whose argument instance() still has to look
    // up through it.
    m_manager.reset();
    show();
    EXPECT_TRUE(ui().mainMenu->item(6)->isHidden());
    EXPECT_EQ(ui().singleSwipePlugin->count(), 1);
    choose(ui().alwaysOnTop, 0);
    // Saving now calls setAlwaysOnTop with no manager behind it; the dialog must still close
    // normally.
    clickOk();
    ASSERT_TRUE(testsupport::eventually([&] { return !dialog->isVisible(); }));
}

} // namespace
} // namespace dialogstest
