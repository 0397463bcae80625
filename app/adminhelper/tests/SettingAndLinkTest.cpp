// The helper's set-setting and link-active-skin verbs, run without
// elevation into a temporary all-users root and settings folder, checked
// through what the program itself reads.

#include "AllUsersRootFixture.h"

#include "elevation/HelperProtocol.h"
#include "veneer/ConfigGlobal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

using elevationtest::AllUsersRootFixture;
using SettingAndLinkTest = AllUsersRootFixture;

// The helper writes the settings in a process of its own and ConfigGlobal reads them here. The
// test therefore shows that both use the same store, key names and text encoding.
TEST_F(SettingAndLinkTest, WrittenSettingsAreWhatTheMachineWideSettingsRead)
{
    // Ui.activeOcrVersion comes twice, first empty and then with a value: an empty value must be
    // accepted, and the later one must win. The accented letters need fromUtf8(), while the keys
    // are plain Latin-1.
    for (const auto& [key, value] :
        {std::pair{"Ui.activeOcr", "com.example.ocr"}, std::pair{"Ui.activeOcrVersion", ""},
            std::pair{"Ui.skinName", "blue"}, std::pair{"Ui.activeOcrVersion", "2.1 beta (ünïcode)"}}) {
        const auto result = m_commands.setSetting(QLatin1String(key), QString::fromUtf8(value));
        ASSERT_TRUE(result.done()) << key << ": " << result.message.toStdString();
    }
    const pb_utilities::ConfigGlobal global;
    EXPECT_EQ(global.activeOcr(), QStringLiteral("com.example.ocr"));
    EXPECT_EQ(global.activeOcrVersion(), QStringLiteral("2.1 beta (ünïcode)"));
    EXPECT_EQ(global.skinName(), QStringLiteral("blue"));

    // An empty value clears the version. A new ConfigGlobal then reads the store afresh, and the
    // other key must have kept its value.
    ASSERT_TRUE(m_commands.setSetting(QStringLiteral("Ui.activeOcrVersion"), QString()).done());
    const pb_utilities::ConfigGlobal again;
    EXPECT_TRUE(again.activeOcrVersion().isEmpty());
    EXPECT_EQ(again.activeOcr(), QStringLiteral("com.example.ocr"));
}

TEST_F(SettingAndLinkTest, ASettingsStoreThatCannotBeWrittenIsAFailure)
{
    const QString config = QFileInfo(root()).absolutePath() + QStringLiteral("/xdg");
    // Without the write right on the folder, the helper cannot create a settings file in it.
    ASSERT_TRUE(QFile::setPermissions(config, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const auto result = m_commands.setSetting(QStringLiteral("Ui.skinName"), QStringLiteral("blue"));
    // The right is given back before the checks, because entries of a folder that cannot be
    // written to cannot be deleted either.
    QFile::setPermissions(config, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(result.outcome, platform::elevation::ElevatedResult::Outcome::Failed);
    EXPECT_FALSE(result.message.isEmpty());
}

TEST_F(SettingAndLinkTest, TheActiveSkinLinkIsReplacedByALinkToTheNewSkin)
{
    for (const char* skin : {"def", "blue"})
        ASSERT_TRUE(QDir().mkpath(skins() + QLatin1Char('/') + QLatin1String(skin)));
    // The expected target is the cleaned path, since the tests compare the link's target as plain
    // text.
    const QString def = QDir::cleanPath(skins() + QStringLiteral("/def"));
    const QString blue = QDir::cleanPath(skins() + QStringLiteral("/blue"));

    ASSERT_TRUE(m_commands.linkActiveSkin(skins() + QStringLiteral("/def")).done());
    EXPECT_EQ(QFileInfo(activeSkinLink()).symLinkTarget(), def);
    // This time a link is already there, and creating a link over an existing name fails by
    // itself, so the helper has to replace the old one.
    const auto result = m_commands.linkActiveSkin(skins() + QStringLiteral("/blue"));
    ASSERT_TRUE(result.done()) << result.message.toStdString();

    EXPECT_EQ(QFile::symLinkTarget(activeSkinLink()), blue);
    // The link's own text, not only where it leads.
    char text[4096] = {};
    // readlink() does not end its text with a zero. The zeroed buffer and the size less one make
    // sure that one follows.
    ASSERT_GT(::readlink(QFile::encodeName(activeSkinLink()).constData(), text, sizeof text - 1), 0);
    // Qt gives a link's target as an absolute path even when the link is relative. The raw text
    // shows that the link itself holds the full path.
    EXPECT_EQ(QFile::decodeName(text), blue);
    // A skin that is not installed is refused, and the link stays.
    const auto missing = m_commands.linkActiveSkin(skins() + QStringLiteral("/missing"));
    EXPECT_EQ(missing.exitCode, platform::elevation::protocol::kExitRefused) << missing.message.toStdString();
    // The refusal must come before the old link is touched, or a mistyped name would leave the
    // program without an active skin.
    EXPECT_EQ(QFile::symLinkTarget(activeSkinLink()), blue);
    // Only the link itself beside the skins: no temporary link is left.
    EXPECT_EQ(QDir(root() + QStringLiteral("/Quillpad"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList({QStringLiteral("active"), QStringLiteral("skins")}));
}

} // namespace
