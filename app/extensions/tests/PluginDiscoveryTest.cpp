// Discovery over a two-folder tree of module folders made from the fixture
// libraries, with the real package tools' checks.

#include "extensions/ModuleToolsPackageTools.h"
#include "extensions/PluginController.h"
#include "extensions/PluginManager.h"
#include "extensions/PluginMetaInfo.h"

#include "support/ExtensionFolders.h"

#include "hubline/PluginAbstract.h"
#include "testsupport/RecordingAppender.h"
#include "veneer/ConfigKeys.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

// Keeps the list's own order, so comparing the result with a literal list checks the manager's
// sorting as well as which modules are there.
QStringList idsOf(const QList<PluginMetaInfo*>& infos)
{
    QStringList ids;
    for (const PluginMetaInfo* info : infos)
        ids << info->getId();
    return ids;
}

// Describes a module for the fixture library fixture_notes unless told otherwise. A caller that
// names another dll also hands addModule() that library, as Broken and Worker do in SetUp().
ModuleDescription module(const char* id, const char* dll = "fixture_notes")
{
    ModuleDescription d;
    // Id and title get the same text, so an expectation such as the title "Notes" cannot tell
    // which of the two was read.
    d.id = d.title = QString::fromLatin1(id);
    d.dll = QString::fromLatin1(dll);
    return d;
}

// The fixture plugins report what they were told through their tool tip, one record per line, such
// as "onEnable" or "int PASTE_SIZE=2". A module that is unknown or not loaded gives an empty list,
// so a check for a line then fails instead of dereferencing null.
QStringList journal(PluginManager& manager, const QString& id)
{
    PluginController* controller = manager.findController(id);
    if (!controller || !controller->getPluginInstance())
        return {};
    return controller->getPluginInstance()->getToolTipText().split(QLatin1Char('\n'));
}

// Each test starts with this tree on disk and the disabled list written, but without a manager.
// The tests build their own, so they can attach log recorders and signal spies before the first
// scan, or go through more than one manager.
class PluginDiscoveryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir& user = m_folders.user;
        QDir& all = m_folders.allUsers;
        // The folder name differs from the id on purpose: finding the module as "Notes" shows that
        // the id comes from its description.
        ExtensionFolders::addModule(user, QStringLiteral("NotesFolder"), module("Notes"));
        // One id in both trees, under different folder names, so the path of the controller tells
        // which copy was taken.
        ExtensionFolders::addModule(user, QStringLiteral("SharedMine"), module("Shared"));
        ExtensionFolders::addModule(all, QStringLiteral("Shared"), module("Shared"));
        ExtensionFolders::addModule(user, QStringLiteral("Quiet"), module("Quiet"));
        ExtensionFolders::addModule(user, QStringLiteral("Broken"), module("Broken", "fixture_broken"),
            QStringLiteral(QP_FIXTURE_BROKEN));
        // The category sets this module apart: it is expected last in the installed list, and it
        // is not among those the scan enables.
        ModuleDescription ocr = module("OcrEngine");
        ocr.category = QStringLiteral("ocr");
        ExtensionFolders::addModule(user, QStringLiteral("OcrEngine"), ocr, QString());
        // Lies in the user's folder but declares itself global, so folder and description
        // disagree. Worker below is global in both respects.
        ModuleDescription wide = module("Wide");
        wide.destination = QStringLiteral("global");
        ExtensionFolders::addModule(user, QStringLiteral("Wide"), wide);
        ModuleDescription worker = module("Worker", "fixture_worker");
        worker.destination = QStringLiteral("global");
        ExtensionFolders::addModule(all, QStringLiteral("Worker"), worker, QStringLiteral(QP_FIXTURE_WORKER));
        // The next four entries are what a scan can trip over: a hidden folder, a folder without a
        // description, and a plain package file in each tree.
        ExtensionFolders::addModule(user, QStringLiteral(".hidden"), module("Hidden"));
        QDir().mkpath(user.absoluteFilePath(QStringLiteral("Empty")));
        writeFile(user.absoluteFilePath(QStringLiteral("Pending.xpak")), "not a folder");
        writeFile(all.absoluteFilePath(QStringLiteral("Waiting.xpak")), "not a folder");
        // The setting is one string with ids parted by spaces. "Other" matches no module in the
        // tree, which lets the tests see that entries for absent modules survive when the list is
        // rewritten.
        pb_utilities::ConfigUi().set(configUi::disabledPlugins, QStringLiteral("Quiet Other"));
    }

    ExtensionFolders m_folders;
    std::shared_ptr<ExtensionPackageTools> m_tools = std::make_shared<ModuleToolsPackageTools>();
};

} // namespace

// One manager goes through three scans: the first, a repeat with nothing changed, and one after
// everything was unloaded. The spy is never cleared, so its count runs over the first two.
TEST_F(PluginDiscoveryTest, TheScanFilesEveryModuleEnablesWhatItMayAndListsWhatFailed)
{
    testsupport::RecordedLogger log("Ui.ExtensionsManager");
    PluginManager manager(m_tools);
    // Has to be attached before parseModules(), since the signals it counts are sent during the
    // scan.
    QSignalSpy enabledInUi(&manager, &PluginManager::signalEnableExtensionInUi);
    manager.parseModules();

    // This user's by id, then all users' (by their description, not their
    // folder), then the OCR module.
    EXPECT_EQ(idsOf(manager.getInstalledModules()),
        (QStringList{"Broken", "Notes", "Quiet", "Shared", "Wide", "Worker", "OcrEngine"}));
    EXPECT_EQ(idsOf(manager.getFailedModules()), QStringList{"Broken"});
    // The user's copy of a module in both folders wins.
    EXPECT_TRUE(
        manager.findController(QStringLiteral("Shared"))->getPath().endsWith(QLatin1String("/SharedMine")));
    // Being enabled and having a plugin instance are checked separately, because a module can be
    // listed with a controller and still have nothing loaded.
    for (const char* id : {"Notes", "Shared", "Wide", "Worker"}) {
        EXPECT_EQ(manager.getMetaInfo(QString::fromLatin1(id))->isEnabled(), 1) << id;
        EXPECT_NE(manager.findController(QString::fromLatin1(id))->getPluginInstance(), nullptr) << id;
    }
    for (const char* id : {"Quiet", "Broken"})
        EXPECT_EQ(manager.getMetaInfo(QString::fromLatin1(id))->isEnabled(), 0) << id;
    EXPECT_EQ(manager.findController(QStringLiteral("Hidden")), nullptr);
    // One signal each for Notes, Shared, Wide and Worker. Quiet is on the disabled list, Broken
    // fails to load and OcrEngine is not enabled by the scan.
    EXPECT_EQ(enabledInUi.size(), 4);

    // Nine folders are listed: no plain file, no hidden folder.
    EXPECT_EQ(log.count("PluginManager::parseInstalledPlugins 9"), 1);
    // Comes from the second copy of Shared, the one id that occurs twice in the tree.
    EXPECT_EQ(log.count("PluginManager::parseInstalledPlugins: pluginController already loaded"), 1);
    EXPECT_EQ(log.count("PluginManager::parseInstalledPlugins: plugin Quiet on list of disabled plugins"), 1);
    EXPECT_EQ(log.count("PluginManager::parseInstalledPlugins: New plugin Notes"), 1);
    // An empty folder still counts among the nine listed and is then passed over with a warning.
    // The text is matched with its two spaces on either side of the quoted path.
    EXPECT_TRUE(log.hasLine(log4cplus::WARN_LOG_LEVEL,
        "PluginManager::parseInstalledPlugins:  \"" + m_folders.user.absoluteFilePath("Empty").toStdString()
            + "\"  description.xml doesn't exists"));
    for (const auto& line : log.texts())
        EXPECT_EQ(line.find("xpak"), std::string::npos) << line;

    // A second scan over the same folders changes nothing.
    log.clear();
    manager.parseModules();
    EXPECT_EQ(idsOf(manager.getInstalledModules()),
        (QStringList{"Broken", "Notes", "Quiet", "Shared", "Wide", "Worker", "OcrEngine"}));
    EXPECT_EQ(idsOf(manager.getFailedModules()), QStringList{"Broken"});
    // Still the total since the start, so the second scan sent no signal of its own.
    EXPECT_EQ(enabledInUi.size(), 4);
    for (const auto& line : log.texts()) {
        EXPECT_EQ(line.find("New plugin"), std::string::npos) << line;
        EXPECT_EQ(line.find("plugin to unload"), std::string::npos) << line;
    }
    // A single onEnable in the journal means the loaded instance was not enabled a second time by
    // the repeated scan.
    EXPECT_EQ(journal(manager, QStringLiteral("Notes")).count(QStringLiteral("onEnable")), 1);

    // Unloading all and scanning again (the start-up's self-repair) lists a
    // failing module once.
    manager.unloadAll();
    manager.parseModules();
    EXPECT_EQ(idsOf(manager.getFailedModules()), QStringList{"Broken"});
}

// A scan drops modules whose folder has gone. A module reported through ocrEngineIsLoaded() lies
// outside the scanned folders, so it must not be dropped merely because the scan did not come
// across it.
TEST_F(PluginDiscoveryTest, ARemovedFolderUnloadsItsModuleAndTheOcrServicesModuleStays)
{
    PluginManager manager(m_tools);
    manager.parseModules();
    // The OCR service reports its engine from a folder of its own.
    testsupport::TempDir engine;
    ModuleDescription ocr = module("ServiceOcr");
    ocr.category = QStringLiteral("ocr");
    const QString engineDir = QString::fromStdString(engine.path().string());
    writeFile(QDir(engineDir).filePath(QStringLiteral("description.xml")), describe(ocr));
    // This subfolder holds no description.xml; the description is in its parent.
    QDir().mkpath(QDir(engineDir).filePath(QStringLiteral("bin")));
    manager.ocrEngineIsLoaded(QDir(engineDir).filePath(QStringLiteral("bin"))); // found one folder up
    ASSERT_NE(manager.findController(QStringLiteral("ServiceOcr")), nullptr);
    manager.ocrEngineIsLoaded(engineDir); // replaces, adds nothing
    EXPECT_EQ(idsOf(manager.getInstalledModules()).count(QStringLiteral("ServiceOcr")), 1);

    // Created only now, so the count below covers just the scan that follows the removal.
    testsupport::RecordedLogger log("Ui.ExtensionsManager");
    // The folder is deleted while its module is loaded. The manager learns of it at the next scan
    // and then reports the module by its id, Notes, not as NotesFolder.
    ASSERT_TRUE(QDir(m_folders.user.absoluteFilePath(QStringLiteral("NotesFolder"))).removeRecursively());
    manager.parseModules();
    EXPECT_EQ(log.count("PluginManager::parseInstalledPlugins: plugin to unload: Notes"), 1);
    EXPECT_EQ(manager.findController(QStringLiteral("Notes")), nullptr);
    EXPECT_FALSE(idsOf(manager.getInstalledModules()).contains(QStringLiteral("Notes")));
    EXPECT_NE(manager.findController(QStringLiteral("ServiceOcr")), nullptr);
    // Switched off by the scan, not by the user: the disabled list is as it was.
    EXPECT_EQ(pb_utilities::ConfigUi().disabledPlugins(), (QStringList{"Quiet", "Other"}));
}

// The block ends the first manager's life, so the second one can know of the user's choice only
// from the stored setting.
TEST_F(PluginDiscoveryTest, DisablingByTheUserIsKeptAcrossAManagersLife)
{
    {
        PluginManager manager(m_tools);
        manager.parseModules();
        QSignalSpy disabledInUi(&manager, &PluginManager::signalDisableExtensionInUi);
        // The id is added at the end of the stored list: "Quiet Other" becomes "Quiet Other
        // Notes".
        EXPECT_TRUE(manager.disable(QStringLiteral("Notes"), true));
        EXPECT_EQ(disabledInUi.size(), 1);
        EXPECT_EQ(pb_utilities::ConfigUi().get(configUi::disabledPlugins, true).toString(),
            QStringLiteral("Quiet Other Notes"));
        EXPECT_FALSE(manager.disable(QStringLiteral("Notes"), true)); // nothing loaded any more
        // An unknown id gives true, while a known module with nothing loaded gave false just
        // before, so the result does not tell whether the module exists.
        EXPECT_TRUE(manager.disable(QStringLiteral("Unknown"), true));
    }
    PluginManager manager(m_tools);
    manager.parseModules();
    // A disabled module is still listed with its meta information and controller; just the plugin
    // instance is missing.
    EXPECT_EQ(manager.getMetaInfo(QStringLiteral("Notes"))->isEnabled(), 0);
    EXPECT_EQ(manager.findController(QStringLiteral("Notes"))->getPluginInstance(), nullptr);
    // Enabling takes the id out of the stored list and leaves the rest in order: "Quiet Other
    // Notes" becomes "Other Notes".
    EXPECT_TRUE(manager.enable(QStringLiteral("Quiet")));
    EXPECT_EQ(pb_utilities::ConfigUi().get(configUi::disabledPlugins, true).toString(),
        QStringLiteral("Other Notes"));
    EXPECT_TRUE(manager.enable(QStringLiteral("OcrEngine"))); // accepted, nothing loaded, list as it was
    EXPECT_EQ(pb_utilities::ConfigUi().get(configUi::disabledPlugins, true).toString(),
        QStringLiteral("Other Notes"));
    EXPECT_FALSE(manager.enable(QStringLiteral("Unknown")));
}

// The broadcasts are sent after the scan because they are meant for extensions that are already
// loaded.
TEST_F(PluginDiscoveryTest, BroadcastsReachEveryLoadedExtensionAndMessagesAreRelayed)
{
    PluginManager manager(m_tools);
    QSignalSpy messages(&manager, &PluginManager::signalShowMsg);
    manager.parseModules();
    manager.languageChanged(QStringLiteral("fr_FR"));
    manager.setAlwaysOnTop(1);
    manager.pasteImageSizeChanged(2);
    manager.setProposedImageQuality(80);
    // Two modules from different libraries must both have seen all four values, each written as
    // type, name and value: setProposedImageQuality(80) arrives as "int PROPOSED_IMG_QUALITY=80".
    for (const char* id : {"Notes", "Worker"}) {
        const QStringList seen = journal(manager, QString::fromLatin1(id));
        for (const char* line : {"string LANGUAGE=fr_FR", "int STAY_ALWAYS_ON_TOP=1", "int PASTE_SIZE=2",
                 "int PROPOSED_IMG_QUALITY=80"})
            EXPECT_TRUE(seen.contains(QString::fromLatin1(line))) << id << " " << line;
    }
    manager.execute(QStringLiteral("Notes"), QImage(8, 8, QImage::Format_RGB32));
    // Stops the test here if no message came, as the next line reads the first one.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0][0].toString(), QStringLiteral("Notes - Saved"));
    EXPECT_EQ(manager.getExtensionTitle(QStringLiteral("Notes")), QStringLiteral("Notes"));
    EXPECT_TRUE(manager.getExtensionTitle(QStringLiteral("Unknown")).isEmpty());
    EXPECT_EQ(manager.getMetaInfo(QStringLiteral("Unknown")), nullptr);
    // The reverse lookup, from a plugin instance back to the id it was loaded under.
    EXPECT_EQ(manager.extensionId(manager.findController(QStringLiteral("Worker"))->getPluginInstance()),
        QStringLiteral("Worker"));
    EXPECT_TRUE(manager.isIdle(QStringLiteral("Notes")));
    EXPECT_FALSE(manager.isIdle(QStringLiteral("Unknown")));
}

// The folder itself has an ordinary name; it is the id in its description that contains a path.
// Such a module must be missing from the installed list too, not just left unloaded.
TEST_F(PluginDiscoveryTest, AModuleWithAnIdThatCannotNameAFolderIsNotLoaded)
{
    ExtensionFolders::addModule(m_folders.user, QStringLiteral("Escape"), module("../Escape"));
    PluginManager manager(m_tools);
    manager.parseModules();
    EXPECT_EQ(manager.findController(QStringLiteral("../Escape")), nullptr);
    EXPECT_FALSE(idsOf(manager.getInstalledModules()).contains(QStringLiteral("../Escape")));
}
