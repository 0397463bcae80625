// The helper's place verb run without elevation into a temporary all-users
// root, at the folders the program's path registry names.

#include "AllUsersRootFixture.h"
#include "elevation/HelperProtocol.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using elevationtest::AllUsersRootFixture;
namespace protocol = platform::elevation::protocol;
using Outcome = platform::elevation::ElevatedResult::Outcome;

// The tests call the helper through m_commands or runHelper() and compare listings of the folders
// before and after. A listing entry holds the relative path, the mode, the kind and, for a file,
// its content in hexadecimal, so one comparison catches a changed mode, changed bytes, and an
// extra or a missing file.
class PlaceTest : public AllUsersRootFixture {
protected:
    // A prepared module folder in the user's files: a library, a plug-in
    // that is executable and a nested resource, with the user's own modes.
    QString preparedModule(const QString& name, const QByteArray& library)
    {
        const QString folder = user() + QLatin1Char('/') + name;
        // These modes differ on purpose from the 644 and 755 expected after placing, so a copy
        // that merely kept the source's modes would be noticed.
        writeFile(folder + QStringLiteral("/libmodule.so"), library, 0600);
        writeFile(folder + QStringLiteral("/bin/tool"), "#!/bin/true\n", 0700);
        writeFile(folder + QStringLiteral("/res/deep/strings.txt"), "hello", 0640);
        // The folder's mode can only be set once writeFile() has created it on the way to
        // strings.txt.
        QFile::setPermissions(folder + QStringLiteral("/res"),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return folder;
    }
};

TEST_F(PlaceTest, CopiesAModuleFolderWithNormalisedModesReplacingTheOldOneAndLeavesTheSourceAsItWas)
{
    const QString destination = extensions() + QStringLiteral("/com.example.ocr");
    // A file the new module does not have. It would still be listed if the helper merged the new
    // folder into the old one instead of replacing it.
    writeFile(destination + QStringLiteral("/stale.txt"), "old version");
    const QString source = preparedModule(QStringLiteral("extracted"), "new library");
    const QStringList sourceBefore = listing(source);

    const auto result = m_commands.place(source, destination);
    ASSERT_TRUE(result.done()) << result.message.toStdString();

    // Only the execute right survives from the source: bin/tool goes from 700 to 755, libmodule.so
    // from 600 to 644 and strings.txt from 640 to 644. Folders become 755, such as res, which was
    // 700.
    EXPECT_EQ(listing(destination),
        QStringList({QStringLiteral("bin 755 folder"),
            QStringLiteral("bin/tool 755 file ") + QByteArray("#!/bin/true\n").toHex(),
            QStringLiteral("libmodule.so 644 file ") + QByteArray("new library").toHex(),
            QStringLiteral("res 755 folder"), QStringLiteral("res/deep 755 folder"),
            QStringLiteral("res/deep/strings.txt 644 file ") + QByteArray("hello").toHex()}));
    // The listing holds what is below the folder but not the folder itself, so its mode needs a
    // check of its own.
    EXPECT_EQ(modeOf(destination), 0755);
    EXPECT_EQ(listing(source), sourceBefore);
    // Nothing but the module is left beside it (no temporary copy, no old one).
    EXPECT_EQ(QDir(extensions()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{QStringLiteral("com.example.ocr")});
}

TEST_F(PlaceTest, PlacesAPendingPackageFileIntoAFreshAllUsersRootMakingItsFolders)
{
    const QString package = user() + QStringLiteral("/download.xpak");
    writeFile(package, "PK package bytes", 0600);
    const QString destination = extensions() + QStringLiteral("/com.example.share.xpak");

    const auto result = m_commands.place(package, destination);
    ASSERT_TRUE(result.done()) << result.message.toStdString();

    // Listing the whole root shows the two folders the helper had to create, with their modes, and
    // would also show anything else it left there. The package itself goes from 600 to 644.
    EXPECT_EQ(listing(root()),
        QStringList({QStringLiteral("Quillpad 755 folder"), QStringLiteral("Quillpad/extensions 755 folder"),
            QStringLiteral("Quillpad/extensions/com.example.share.xpak 644 file ")
                + QByteArray("PK package bytes").toHex()}));
    // Placing copies and does not move: the user's download stays where it was.
    EXPECT_TRUE(QFileInfo::exists(package));
}

// The old and the new item are of different kinds here, so the file has to make way for a folder;
// writing into what is already there could not work.
TEST_F(PlaceTest, ASkinFolderReplacesAFileOfTheSameName)
{
    const QString destination = skins() + QStringLiteral("/blue");
    writeFile(destination, "not a skin");
    const QString source = user() + QStringLiteral("/blue");
    writeFile(source + QStringLiteral("/skin.xml"), "<skin/>");

    ASSERT_TRUE(m_commands.place(source, destination).done());
    EXPECT_EQ(listing(destination),
        QStringList{QStringLiteral("skin.xml 644 file ") + QByteArray("<skin/>").toHex()});
}

// Each source below is a separate prepared module with a single thing wrong, so that a refusal can
// be put down to that one thing.
TEST_F(PlaceTest, RefusesEveryUnsafeRequestAndLeavesTheRootUnchanged)
{
    const QString module = preparedModule(QStringLiteral("module"), "library");
    const QString withLink = preparedModule(QStringLiteral("linked"), "library");
    ASSERT_EQ(
        ::symlink("/etc/passwd", QFile::encodeName(withLink + QStringLiteral("/res/passwd")).constData()), 0);
    const QString withSocket = preparedModule(QStringLiteral("socket"), "library");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(withSocket + QStringLiteral("/s"));
    // The path must be shorter than sun_path, so that at least one zero of the zeroed structure is
    // left behind it to end the string.
    ASSERT_LT(socketPath.size(), static_cast<int>(sizeof address.sun_path));
    std::memcpy(address.sun_path, socketPath.constData(), static_cast<size_t>(socketPath.size()));
    // bind() creates the socket file inside the module. Closing the descriptor afterwards does not
    // remove that file, so it is still there when the helper looks through the source.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(sock);
    const QString linkToModule = user() + QStringLiteral("/link-to-module");
    ASSERT_TRUE(QFile::link(module, linkToModule));
    // The skins folder reached through a symbolic link to a folder elsewhere.
    const QString elsewhere = user() + QStringLiteral("/elsewhere");
    QDir().mkpath(elsewhere);
    // Creates the parent folder that extensions and skins share, but not skins itself: the link
    // made next needs that name to be free.
    QDir().mkpath(extensions());
    ASSERT_TRUE(QFile::link(elsewhere, skins()));
    const QString ext = extensions();

    // Each entry is a label and the full argument list given to the helper. Some destinations
    // would be acceptable once tidied up, such as extensions/./module, which means
    // extensions/module. They must be refused as written, so the helper may not clean a path first
    // and judge the result.
    expectEachRefused({
        {"outside the folders", {protocol::kPlace, module, root() + QStringLiteral("/Quillpad/module")}},
        {"the folder itself", {protocol::kPlace, module, ext}},
        {"below a child", {protocol::kPlace, module, ext + QStringLiteral("/a/b")}},
        {"a '..' component", {protocol::kPlace, module, ext + QStringLiteral("/../skins2")}},
        {"a '.' component", {protocol::kPlace, module, ext + QStringLiteral("/./module")}},
        {"a name starting with '.'", {protocol::kPlace, module, ext + QStringLiteral("/.hidden")}},
        {"a name with a space", {protocol::kPlace, module, ext + QStringLiteral("/a b")}},
        {"an over-long name",
            {protocol::kPlace, module, ext + QLatin1Char('/') + QString(129, QLatin1Char('a'))}},
        {"a relative destination", {protocol::kPlace, module, QStringLiteral("extensions/module")}},
        {"a relative source", {protocol::kPlace, QStringLiteral("module"), ext + QStringLiteral("/module")}},
        {"a symbolic link in the source", {protocol::kPlace, withLink, ext + QStringLiteral("/module")}},
        {"a socket in the source", {protocol::kPlace, withSocket, ext + QStringLiteral("/module")}},
        {"the source a symbolic link", {protocol::kPlace, linkToModule, ext + QStringLiteral("/module")}},
        {"the source a device",
            {protocol::kPlace, QStringLiteral("/dev/null"), ext + QStringLiteral("/module")}},
        {"a symbolic link as the destination's parent",
            {protocol::kPlace, module, skins() + QStringLiteral("/blue")}},
        {"a missing source",
            {protocol::kPlace, user() + QStringLiteral("/missing"), ext + QStringLiteral("/module")}},
        {"a missing argument", {protocol::kPlace, module}},
        {"an unknown verb", {QStringLiteral("remove"), ext + QStringLiteral("/module")}},
        {"no verb", {}},
        {"an unknown key", {protocol::kSetSetting, QStringLiteral("Ui.proxyHost"), QStringLiteral("x")}},
        {"a control character in a value",
            {protocol::kSetSetting, QStringLiteral("Ui.skinName"), QStringLiteral("a\nb")}},
        {"an escape in a value",
            {protocol::kSetSetting, QStringLiteral("Ui.skinName"), QStringLiteral("a\x1b[0m")}},
        {"an over-long value",
            {protocol::kSetSetting, QStringLiteral("Ui.skinName"), QString(257, QLatin1Char('a'))}},
        {"a link to a module", {protocol::kLinkActiveSkin, ext + QStringLiteral("/module")}},
    });
}

// The copy meets a file it cannot read after the module has already proved acceptable in form.
// This is therefore kExitFailed, not kExitRefused, and the module installed earlier must survive
// untouched.
TEST_F(PlaceTest, AFailedCopyLeavesNoTemporaryCopyAndTheOldDestination)
{
    const QString destination = extensions() + QStringLiteral("/module");
    writeFile(destination + QStringLiteral("/old.txt"), "old");
    const QString source = preparedModule(QStringLiteral("module"), "library");
    // A file the user cannot read: the copy breaks off half-way.
    writeFile(source + QStringLiteral("/res/deep/secret"), "x", 0000);
    // A user such as root can read the file in spite of mode 0000. The copy would then succeed and
    // there would be no failure to test.
    if (::access(QFile::encodeName(source + QStringLiteral("/res/deep/secret")).constData(), R_OK) == 0)
        GTEST_SKIP() << "running with rights that read every file";
    const QStringList before = listing(extensions());

    const auto result = m_commands.place(source, destination);
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(result.exitCode, protocol::kExitFailed);
    // The message must name the file that stopped the copy, or the user could not tell what to put
    // right.
    EXPECT_TRUE(result.message.contains(QStringLiteral("secret"))) << result.message.toStdString();
    // The same listing as before means that old.txt is still in place and that no half-made copy
    // lies beside it.
    EXPECT_EQ(listing(extensions()), before);
}

TEST_F(PlaceTest, PrintsTheProgramVersion)
{
    const elevationtest::HelperRun run = runHelper({protocol::kVersion});
    EXPECT_EQ(run.exitCode, 0);
    // The neighbouring literals join into one string, and the comparison is exact: the name, one
    // space, the version and a newline, with nothing else on the output.
    EXPECT_EQ(run.output, QStringLiteral("quillpad-admin-helper " QP_VERSION_TEXT "\n"));
}

} // namespace
