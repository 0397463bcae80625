// The shell's extension host over the extension manager: what the main
// window hears of it, and what package paths it lets through.

#include "shell/startup/ExtensionHostAdapter.h"

#include "extensions/ModuleToolsPackageTools.h"
#include "extensions/PluginManager.h"
#include "extensions/PluginMetaInfo.h"
#include "testsupport/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// Stands in for the main window and keeps what it is told, in order. The link flag is kept as a
// suffix, so one string comparison covers both arguments of a message.
class RecordingListener : public shell::ExtensionUiListener {
public:
    void enableExtensionInUi(const shell::ExtensionUiInfo& extension) override { enabled << extension.id; }
    void disableExtensionInUi(const shell::ExtensionUiInfo& extension) override { disabled << extension.id; }
    void showExtensionMessage(const QString& message, bool link) override
    {
        messages << message + (link ? QStringLiteral(" (link)") : QString());
    }
    QStringList enabled;
    QStringList disabled;
    QStringList messages;
};

QString write(const testsupport::TempDir& dir, const char* name, const QByteArray& data)
{
    const QString path = QString::fromStdString((dir / name).string());
    QFile file(path);
    // An EXPECT, since the fatal ASSERT form can only be used in functions that return nothing.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
    return path;
}

} // namespace

TEST(ExtensionHostAdapter, TheMainWindowHearsOfEachModuleAsItsDescriptionSays)
{
    testsupport::TempDir dir;
    write(dir, "description.xml",
        "<extension><id>Notes</id><icon>notes.png</icon><desc><title>Notes</title></desc>"
        "<application><category>share</category><dll>notes</dll></application>"
        "<ui_disable_flags>17</ui_disable_flags></extension>");
    // The file's entries are carried over one by one: the category "share" becomes the Share type,
    // the flags stay the number 17, and the bare icon name becomes a path.
    const PluginMetaInfo info(QFileInfo(QString::fromStdString((dir / "description.xml").string())));
    const shell::ExtensionUiInfo ui = shell::PluginManagerHost::uiInfo(info);
    EXPECT_EQ(ui.id, QStringLiteral("Notes"));
    EXPECT_EQ(ui.title, QStringLiteral("Notes"));
    EXPECT_EQ(ui.type, shell::ExtensionUiInfo::Share);
    EXPECT_EQ(ui.uiDisableFlags, 17u);
    EXPECT_TRUE(ui.iconPath.endsWith(QLatin1String("/notes.png")));

    shell::PluginManagerHost host(std::make_shared<ModuleToolsPackageTools>());
    RecordingListener listener;
    host.setUiListener(&listener);
    PluginManager* manager = host.pluginManager();
    ASSERT_NE(manager, nullptr);
    // The signals take a pointer to a description that may be changed, while info is const.
    PluginMetaInfo copy = info;
    // Emitted in the manager's place, so no module has to be installed. The host must pass each
    // signal on to the listener before emit returns, as no events are processed.
    emit manager->signalEnableExtensionInUi(&copy);
    emit manager->signalDisableExtensionInUi(&copy);
    emit manager->signalShowMsg(QStringLiteral("Notes - Saved"), true);
    EXPECT_EQ(listener.enabled, QStringList{"Notes"});
    EXPECT_EQ(listener.disabled, QStringList{"Notes"});
    EXPECT_EQ(listener.messages, QStringList{"Notes - Saved (link)"});
    host.setUiListener(nullptr);
    // With the listener taken away the message goes nowhere, and the list still holds only the
    // earlier one.
    emit manager->signalShowMsg(QStringLiteral("unheard"), false);
    EXPECT_EQ(listener.messages.size(), 1);
}

TEST(ExtensionHostAdapter, OnlyAnAbsolutePathOfAnExistingPackageFileReachesTheManager)
{
    testsupport::TempDir dir;
    const QString notAPackage = write(dir, "notes.txt", "text");
    // A folder with the package ending, to show that the name alone is not enough.
    QDir().mkpath(QString::fromStdString((dir / "folder.xpak").string()));
    shell::PluginManagerHost host(std::make_shared<ModuleToolsPackageTools>());
    // Each path breaks one condition: it is relative, does not exist, has the wrong ending, names
    // a folder or is empty.
    for (const QString& path : {QStringLiteral("relative.xpak"), QStringLiteral("/nonexistent/notes.xpak"),
             notAPackage, QString::fromStdString((dir / "folder.xpak").string()), QString()}) {
        // The id is filled in by installXpak, so a refused path must leave the caller's value as
        // it was.
        QString id = QStringLiteral("untouched");
        EXPECT_FALSE(host.installXpak(path, id)) << path.toStdString();
        EXPECT_EQ(id, QStringLiteral("untouched")) << path.toStdString();
        EXPECT_FALSE(host.isOcrPackage(path)) << path.toStdString();
    }
    // A refused path is not listed as a failed module, and an id that is not installed has an
    // empty title.
    EXPECT_TRUE(host.failedModules().isEmpty());
    EXPECT_TRUE(host.extensionTitle(QStringLiteral("Notes")).isEmpty());
}
