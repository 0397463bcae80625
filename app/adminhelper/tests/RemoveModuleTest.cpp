// The helper's remove-module verb run without elevation into a temporary
// all-users root: it removes a module folder of the all-users extensions
// folder by the module's id, and nothing else.

#include "AllUsersRootFixture.h"
#include "elevation/HelperProtocol.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using elevationtest::AllUsersRootFixture;
namespace protocol = platform::elevation::protocol;
using Outcome = platform::elevation::ElevatedResult::Outcome;

// Modules are installed by writing their files directly, so these tests do not depend on the place
// verb. Removal then goes through m_commands, or through runHelper() where the bare exit code
// matters, and snapshots taken beforehand show what must not change.
class RemoveModuleTest : public AllUsersRootFixture {
protected:
    QString module(const QString& id) const { return extensions() + QLatin1Char('/') + id; }
    // An installed module folder with nested content.
    void install(const QString& id)
    {
        writeFile(module(id) + QStringLiteral("/description.xml"), "<extension/>");
        writeFile(module(id) + QStringLiteral("/libmodule.so"), "library", 0755);
        writeFile(module(id) + QStringLiteral("/res/deep/strings.txt"), "hello");
    }
    QStringList extensionsEntries() const
    {
        // Hidden brings in names that start with a dot, and System brings in dangling links, so
        // leftovers of either kind are counted. The entries come sorted by name, which is why the
        // tests can compare them with a fixed list.
        return QDir(extensions())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
};

TEST_F(RemoveModuleTest, RemovesTheModuleFolderAndLeavesItsNeighboursAndWhatItsLinksPointAt)
{
    install(QStringLiteral("com.example.notes"));
    install(QStringLiteral("com.example.other"));
    writeFile(extensions() + QStringLiteral("/com.example.share.xpak"), "pending package");
    // Something of the user's outside, which a link inside the module names.
    writeFile(user() + QStringLiteral("/precious/keep.txt"), "mine");
    // The link sits inside the module that is about to be removed. A removal that followed it
    // would delete keep.txt in the user's folder; only the link itself may go.
    ASSERT_TRUE(QFile::link(user() + QStringLiteral("/precious"),
        module(QStringLiteral("com.example.notes")) + QStringLiteral("/res/outside")));
    const QStringList neighbours = listing(module(QStringLiteral("com.example.other")));
    // Taken before the removal; the equal listing at the end shows that the linked folder kept its
    // content.
    const QStringList outside = listing(user());

    const auto result = m_commands.removeModule(QStringLiteral("com.example.notes"));
    ASSERT_TRUE(result.done()) << result.message.toStdString();

    // Gone, with no hidden copy left beside the others.
    EXPECT_EQ(extensionsEntries(),
        QStringList({QStringLiteral("com.example.other"), QStringLiteral("com.example.share.xpak")}));
    EXPECT_EQ(listing(module(QStringLiteral("com.example.other"))), neighbours);
    EXPECT_EQ(listing(user()), outside);
}

// Removing what is not there counts as done, so a repeated request does no harm. The id must still
// be well formed: one that is not gets refused even when nothing bears that name.
TEST_F(RemoveModuleTest, NothingInstalledUnderTheIdIsNoError)
{
    // No extensions folder at all yet, then one without the module.
    EXPECT_TRUE(m_commands.removeModule(QStringLiteral("com.example.notes")).done());
    // The removal must not create the extensions folder just to look into it.
    EXPECT_FALSE(QFileInfo::exists(extensions()));
    install(QStringLiteral("com.example.other"));
    EXPECT_TRUE(m_commands.removeModule(QStringLiteral("com.example.notes")).done());
    EXPECT_EQ(extensionsEntries(), QStringList{QStringLiteral("com.example.other")});
}

TEST_F(RemoveModuleTest, ALinkUnderTheIdIsRemovedItselfAndWhatItNamesStays)
{
    writeFile(user() + QStringLiteral("/module/keep.txt"), "mine");
    QDir().mkpath(extensions());
    // Here the entry under the id is itself a link, with no module folder behind it in extensions.
    ASSERT_TRUE(QFile::link(user() + QStringLiteral("/module"), module(QStringLiteral("linked"))));
    const QStringList outside = listing(user());

    ASSERT_TRUE(m_commands.removeModule(QStringLiteral("linked")).done());
    // isSymLink() looks at the entry itself. exists() would follow the link, and would also be
    // false if the target had been deleted and the link left behind.
    EXPECT_FALSE(QFileInfo(module(QStringLiteral("linked"))).isSymLink());
    EXPECT_EQ(listing(user()), outside);
}

TEST_F(RemoveModuleTest, RefusesEveryIdThatIsNotAModuleFolderNameAndRemovesNothing)
{
    // This and the next three lines put something real behind the requests below, such as a skins
    // folder for "../skins", so that a wrongly accepted request would show up as a loss in the
    // final listing.
    install(QStringLiteral("com.example.notes"));
    writeFile(extensions() + QStringLiteral("/pending.xpak"), "pending package");
    writeFile(root() + QStringLiteral("/Quillpad/skins/blue/skin.xml"), "<skin/>");
    writeFile(user() + QStringLiteral("/precious/keep.txt"), "mine");
    const QStringList before = listing(workFolder());

    // An id must be one plain folder name. "com.example.notes/../../skins" starts at an installed
    // module, yet climbs out of it and out of extensions to end in skins. An empty id or "." would
    // mean the extensions folder itself, and with it every module.
    expectEachRefused({
        {"the folder above", {protocol::kRemoveModule, QStringLiteral("..")}},
        {"the folder itself", {protocol::kRemoveModule, QStringLiteral(".")}},
        {"an empty id", {protocol::kRemoveModule, QString()}},
        {"a way out", {protocol::kRemoveModule, QStringLiteral("../skins")}},
        {"a deeper way out", {protocol::kRemoveModule, QStringLiteral("com.example.notes/../../skins")}},
        {"a path of the caller's", {protocol::kRemoveModule, user() + QStringLiteral("/precious")}},
        {"the module given by its path",
            {protocol::kRemoveModule, module(QStringLiteral("com.example.notes"))}},
        {"a child of a module", {protocol::kRemoveModule, QStringLiteral("com.example.notes/res")}},
        {"a hidden name", {protocol::kRemoveModule, QStringLiteral(".com.example.notes.new-00000000")}},
        {"a name with a space", {protocol::kRemoveModule, QStringLiteral("com example")}},
        {"a control character", {protocol::kRemoveModule, QStringLiteral("com.example\nnotes")}},
        {"an over-long name", {protocol::kRemoveModule, QString(129, QLatin1Char('a'))}},
        {"a file, not a module folder", {protocol::kRemoveModule, QStringLiteral("pending.xpak")}},
        {"a missing id", {protocol::kRemoveModule}},
        {"two ids", {protocol::kRemoveModule, QStringLiteral("com.example.notes"), QStringLiteral("x")}},
    });
    // The client passes the id on as it is, and reads the refusal as a failure.
    const auto refused = m_commands.removeModule(QStringLiteral("../skins"));
    // The outcome alone does not tell a refusal from an operation that broke off, since both read
    // as Failed; the exit code does.
    EXPECT_EQ(refused.outcome, Outcome::Failed);
    EXPECT_EQ(refused.exitCode, protocol::kExitRefused);
    EXPECT_EQ(listing(workFolder()), before);
}

TEST_F(RemoveModuleTest, AnExtensionsFolderReachedThroughALinkIsRefused)
{
    writeFile(user() + QStringLiteral("/elsewhere/com.example.notes/description.xml"), "<extension/>");
    // Only the parent is created, because the link must take the name of the extensions folder
    // itself.
    QDir().mkpath(QFileInfo(extensions()).absolutePath());
    ASSERT_TRUE(QFile::link(user() + QStringLiteral("/elsewhere"), extensions()));
    const QStringList outside = listing(user());

    // The id is a good one and the module can be reached through the link, so only the linked
    // folder on the way to it gives a reason to refuse.
    const elevationtest::HelperRun run
        = runHelper({protocol::kRemoveModule, QStringLiteral("com.example.notes")});
    EXPECT_EQ(run.exitCode, protocol::kExitRefused) << run.error.toStdString();
    // Following the link would have removed com.example.notes from the user's folder.
    EXPECT_EQ(listing(user()), outside);
}

} // namespace
