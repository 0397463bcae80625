// The skin manager's choice, description, links and style sheet, on skin
// folders made at test time in the registry's skins folder.

#include "veneer/skins/SkinManager.h"
#include "veneer/skins/StyleMaster.h"

#include "SettingsFixture.h"
#include "SkinFolder.h"
#include "logbook/GenericLazySingleton.h"
#include "logbook/PathsPool.h"
#include "testsupport/QtMessages.h"
#include "testsupport/TempDir.h"
#include "veneer/ConfigGlobal.h"
#include "veneer/ConfigUi.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <vector>

namespace {

using skintest::writeSkinFolder;

const pb_utilities::PathsPool& paths()
{
    return *pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance();
}

class SkinManagerTest : public SettingsFixture {
protected:
    void SetUp() override { QDir(paths().skinsPath()).removeRecursively(); }
    void TearDown() override
    {
        // The folder has to go before the skin is chosen again, or the shared manager could mount
        // a skin of the test that has just ended.
        QDir(paths().skinsPath()).removeRecursively();
        // The next test starts from no mounted skin.
        SkinManager::instance()->initSkin(true);
    }
    // Takes a path below the skins folder as well as a plain name, as in "broken/skin.pack".
    static QString skin(const QString& name) { return paths().skinsPath() + QLatin1Char('/') + name; }
    static void addSkin(const QString& name, const std::string& elements)
    {
        writeSkinFolder(skin(name), elements.c_str(), QStringLiteral("/* %1 */").arg(name));
    }
    static std::string valid(const std::string& id, const std::string& api = "2.0")
    {
        return "<id>" + id + "</id><api_version>" + api + "</api_version>";
    }
    static QString mounted() { return StyleMaster::getStyleSheet(); }
};

TEST_F(SkinManagerTest, TheChoiceFallsBackAsTheSkinsTreeAndTheSettingsSay)
{
    // The configured skin is tried first; when it is missing or refused, "def" is used if it is
    // valid, otherwise another valid skin, such as "red". The failure record names the configured
    // folder, not the one used instead. Asking for the default, by setting or by argument, is no
    // failure and leaves no record. A folder called "def.old" is not considered, although its
    // description is valid.
    const struct {
        const char* name;
        std::vector<std::pair<const char*, std::string>> skins;
        const char* configured;
        bool loadDefault;
        bool forceDefault;
        const char* activeStyle; // the mounted skin's style sheet; empty: none mounted
        const char* failedFolder; // the failure record's folder; null: none
    } cases[] = {
        {"configured and valid", {{"blue", valid("blue")}, {"def", valid("def")}}, "blue", false, false,
            "/* blue */", nullptr},
        {"configured missing, another found", {{"red", valid("red")}}, "gone", false, false, "/* red */",
            "gone"},
        {"def.old skipped, wrong interfaces refused",
            {{"def.old", valid("x")}, {"green", valid("green", "3.0")}}, "def", false, false, "", "def"},
        {"api 2.5 accepted", {{"new", valid("new", "2.5")}}, "new", false, false, "/* new */", nullptr},
        {"api 1.0 refused, def used", {{"old", valid("old", "1.0")}, {"def", valid("def")}}, "old", false,
            false, "/* def */", "old"},
        {"no description refused", {{"bare", ""}, {"def", valid("def")}}, "bare", false, false, "/* def */",
            "bare"},
        {"loadDefaultSkin set", {{"blue", valid("blue")}, {"def", valid("def")}}, "blue", true, false,
            "/* def */", nullptr},
        {"forced default", {{"blue", valid("blue")}, {"def", valid("def")}}, "blue", false, true, "/* def */",
            nullptr},
    };
    for (const auto& c : cases) {
        // The rows share one skins folder, and a skin left by an earlier row could be picked as
        // the fallback.
        QDir(paths().skinsPath()).removeRecursively();
        for (const auto& [name, elements] : c.skins) {
            // Passes null, which leaves the description file out altogether. An empty string would
            // write one with an empty root element, which is a different case.
            if (elements.empty())
                writeSkinFolder(skin(QLatin1String(name)), nullptr, QStringLiteral("/* %1 */").arg(name));
            else
                addSkin(QLatin1String(name), elements);
        }
        pb_utilities::ConfigGlobal global;
        global.set(configGlobal::skinName, QLatin1String(c.configured));
        global.set(configGlobal::loadDefaultSkin, c.loadDefault);

        SkinManager* manager = SkinManager::instance();
        // Comes after the settings are stored, because the choice depends on them.
        manager->initSkin(c.forceDefault);
        EXPECT_EQ(mounted(), QLatin1String(c.activeStyle)) << c.name;
        if (c.failedFolder == nullptr) {
            EXPECT_EQ(manager->getSkinFailedToLoad(), nullptr) << c.name;
        }
        if (c.failedFolder != nullptr) {
            ASSERT_NE(manager->getSkinFailedToLoad(), nullptr) << c.name;
            // Resource folders are kept with a trailing slash, so the expected path needs one as
            // well.
            EXPECT_EQ(
                manager->getSkinFailedToLoad()->getResourceDir(), skin(QLatin1String(c.failedFolder)) + '/')
                << c.name;
        }
        // With no skin mounted, the description record points at the program's own folder.
        if (*c.activeStyle == '\0') {
            EXPECT_EQ(manager->metaInfo()->getResourceDir(), paths().exeDir() + '/') << c.name;
        }
    }
}

TEST_F(SkinManagerTest, APackWhoseOffsetsLeadOutsideItIsRefusedAndTheDefaultLoads)
{
    // Qt's resource loader follows every offset a pack gives: each of these
    // sent a lookup outside the file.
    const struct {
        const char* name;
        // Nodes of the tree are 22 bytes long here, so the root's first child starts at 22. Offset
        // 10 in a node holds its first child for a folder and its data for a file, which makes 22
        // + 10 the data offset of the first child.
        int field; // from the tree's start: the root's first child, the first child's name or data
        quint32 value;
    } damages[] = {
        {"root's children beyond the pack", 10, 0x0fffffff},
        {"a name beyond the pack", 22, 0x7ffffff0},
        {"a file's data beyond the pack", 22 + 10, 0x7ffffff0},
    };
    for (const auto& damage : damages) {
        QDir(paths().skinsPath()).removeRecursively();
        addSkin(QStringLiteral("broken"), valid("broken"));
        addSkin(QStringLiteral("def"), valid("def"));
        QFile pack(skin(QStringLiteral("broken/skin.pack")));
        ASSERT_TRUE(pack.open(QIODevice::ReadWrite)) << damage.name;
        QByteArray bytes = pack.readAll();
        // The header stores the tree's position at byte 8. Numbers in a pack are big-endian, so
        // the damaged value is written in that order too, or it would turn into a different
        // offset.
        const quint32 tree = qFromBigEndian<quint32>(bytes.constData() + 8);
        qToBigEndian(damage.value, bytes.data() + tree + damage.field);
        // readAll() leaves the position at the end, where a write would append to the pack instead
        // of replacing it. The length is unchanged, so the old bytes are overwritten completely.
        pack.seek(0);
        pack.write(bytes);
        pack.close();
        pb_utilities::ConfigGlobal().set(configGlobal::skinName, QStringLiteral("broken"));

        SkinManager* manager = SkinManager::instance();
        manager->initSkin(false);
        // Refusing the pack has to lead to the usual fallback: "def" is mounted and the broken
        // folder is kept as the failure record.
        EXPECT_EQ(mounted(), QStringLiteral("/* def */")) << damage.name;
        ASSERT_NE(manager->getSkinFailedToLoad(), nullptr) << damage.name;
        EXPECT_EQ(manager->getSkinFailedToLoad()->getResourceDir(), skin(QStringLiteral("broken")) + '/')
            << damage.name;
    }
}

TEST_F(SkinManagerTest, ANewSkinStartsFromTheDefaultsAndItsStyleSheetIsReadAgain)
{
    // Sets a disclaimer and a window title that the second skin lacks. If loading merged the new
    // description into the old one, both would survive the change.
    addSkin(QStringLiteral("first"),
        valid("first") + "<disclaimer>Mind the gap</disclaimer><window_title>One</window_title>");
    addSkin(QStringLiteral("second"), valid("second"));
    pb_utilities::ConfigGlobal().set(configGlobal::skinName, QStringLiteral("first"));
    SkinManager* manager = SkinManager::instance();
    manager->initSkin(false);
    EXPECT_EQ(manager->disclaimer(), QStringLiteral("Mind the gap"));
    EXPECT_EQ(mounted(), QStringLiteral("/* first */"));

    pb_utilities::ConfigGlobal().set(configGlobal::skinName, QStringLiteral("second"));
    // Loads the pack directly, without the choice that initSkin() makes.
    manager->loadResource(skin(QStringLiteral("second/skin.pack")));
    EXPECT_EQ(manager->skinId(), QStringLiteral("second"));
    EXPECT_TRUE(manager->disclaimer().isEmpty());
    EXPECT_TRUE(manager->windowTitle().isEmpty());
    // The first style sheet was already fetched above, so this would fail if that text were kept
    // across the change of skin.
    EXPECT_EQ(mounted(), QStringLiteral("/* second */"));
}

TEST_F(SkinManagerTest, TheDescriptionIsReadByExactTagsWithItsDefaults)
{
    const QString folder = skin(QStringLiteral("x")) + '/';
    // Writes the description into the same folder again and parses it into a fresh record, so no
    // value is carried from one call to the next. The folder is set first because the parser gets
    // nothing but the record to find the file by.
    const auto parsed = [&](const std::string& elements) {
        writeSkinFolder(folder, elements.c_str(), QString());
        SkinMetaInfo info;
        info.setResourceDir(folder);
        SkinManager::instance()->parseDescriptionFile(&info);
        return info;
    };
    // The description exists but its root is empty, so these values are the defaults for absent
    // elements.
    const SkinMetaInfo defaults = parsed("");
    EXPECT_EQ(defaults.getApiVersion(), QStringLiteral("1.0"));
    EXPECT_EQ(defaults.getBuildNumber(), QStringLiteral("1"));
    EXPECT_FALSE(defaults.getHelpCdOnline());

    // Tag names are matched with their case, so ID and Window_Title are ignored. Of two id
    // elements the last one wins, giving "b", whereas getModuleIdFromXml() for modules takes the
    // first. Of the two OCR modules the one for the Mac is used.
    const SkinMetaInfo cased
        = parsed("<ID>upper</ID><Window_Title>T</Window_Title><id>a</id><id>b</id>"
                 "<!-- note --><module_ocr_mac>ocr</module_ocr_mac><module_ocr_win>w</module_ocr_win>");
    EXPECT_EQ(cased.getId(), QStringLiteral("b"));
    EXPECT_TRUE(cased.getWindowTitle().isEmpty());
    EXPECT_EQ(cased.getActiveOcr(), QStringLiteral("ocr"));

    // The word "true" counts in any mix of case; other ways of saying yes, such as "1", mean
    // false.
    for (const auto& [text, on] : {std::pair{"true", true}, std::pair{"True", true}, std::pair{"TRUE", true},
             std::pair{"1", false}, std::pair{"yes", false}})
        EXPECT_EQ(parsed(std::string("<help_cd_online>") + text + "</help_cd_online>").getHelpCdOnline(), on)
            << text;

    // A description with another root leaves the record as it was.
    SkinMetaInfo kept;
    kept.setResourceDir(folder);
    // Set before parsing, so that an id taken from the foreign description would show.
    kept.setId(QStringLiteral("kept"));
    QFile file(folder + QStringLiteral("description.xml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("<extension><id>other</id></extension>");
    file.close();
    SkinManager::instance()->parseDescriptionFile(&kept);
    EXPECT_EQ(kept.getId(), QStringLiteral("kept"));
}

TEST_F(SkinManagerTest, LinksCarryTheBrandInLowerCaseAndTheLanguage)
{
    // The skin's name has a capital so that the lower-case brand in the links shows. The list of
    // locales contains an empty part and a part with a leading space, to pin down how it is split.
    addSkin(QStringLiteral("Brand"),
        valid("Brand")
            + "<errors_link>E</errors_link><manuals_link>M</manuals_link><help_version>7</help_version>"
              "<hardware_link>H</hardware_link><locales>de_DE,,fr_FR, it_IT</locales>");
    pb_utilities::ConfigGlobal().set(configGlobal::skinName, QStringLiteral("Brand"));
    pb_utilities::ConfigUi().set(configUi::language, QStringLiteral("de_DE"));
    SkinManager* manager = SkinManager::instance();
    manager->initSkin(false);
    const QString query
        = QStringLiteral("?brand=brand&lang=de_DE&product=Quillpad-Master&version=001.002.002.075");
    // The link from the description is used as it stands, with the query appended; the language
    // comes from the settings.
    EXPECT_EQ(manager->errorsLink(), QStringLiteral("E") + query);
    EXPECT_EQ(manager->supportedHardwareLink(), QStringLiteral("H") + query);
    // The language is the argument here, not the configured de_DE, and the description's help
    // version is added at the end as man_version.
    EXPECT_EQ(manager->manualsLink(QStringLiteral("fr_FR")),
        QStringLiteral(
            "M?brand=brand&lang=fr_FR&product=Quillpad-Master&version=001.002.002.075&man_version=7"));
    // Empty parts are dropped but spaces are not trimmed, so the last entry keeps its leading
    // space.
    EXPECT_EQ(manager->locales(),
        QStringList({QStringLiteral("de_DE"), QStringLiteral("fr_FR"), QStringLiteral(" it_IT")}));

    addSkin(QStringLiteral("plain"), valid("plain"));
    pb_utilities::ConfigGlobal().set(configGlobal::skinName, QStringLiteral("plain"));
    manager->initSkin(false);
    // Without a link in the description the query stands alone, so an empty result cannot be used
    // to detect a missing link.
    EXPECT_TRUE(manager->errorsLink().startsWith(QStringLiteral("?brand=plain")));
}

TEST(SkinApiVersion, OnlyTheFirstTwoNumbersCountAsATextStreamReadsThem)
{
    // The read stops at the dot, so the second number of "2.9" comes out as 0 and the version
    // passes. After a space it is really read: "2 1" gives 1 and is refused, while "2 0" is
    // accepted.
    for (const auto& [version, compatible] :
        {std::pair{"2", true}, std::pair{"2.0", true}, std::pair{"  2.0", true}, std::pair{"2.9", true},
            std::pair{"2.5", true}, std::pair{"1.0", false}, std::pair{"3.0", false}, std::pair{"", false},
            std::pair{"v2", false}, std::pair{"2 1", false}, std::pair{"2 0", true}})
        EXPECT_EQ(SkinManager::instance()->checkApiVersion(QLatin1String(version)), compatible) << version;
}

TEST(StyleMasterRoundRect, CornersAreCutByQuarterCircles)
{
    // With radius 7 the arcs meet the edges at (7,0) and (0,7), which still belong to the region.
    // The last pixels are 99 and 49, one less than width and height. The cuts must not shrink the
    // bounding rectangle.
    const QRegion region = StyleMaster::createRoundRect(QRect(0, 0, 100, 50), 7);
    EXPECT_TRUE(region.contains(QPoint(50, 25)));
    EXPECT_TRUE(region.contains(QPoint(7, 0)));
    EXPECT_TRUE(region.contains(QPoint(0, 7)));
    for (const QPoint corner : {QPoint(0, 0), QPoint(99, 0), QPoint(0, 49), QPoint(99, 49)})
        EXPECT_FALSE(region.contains(corner)) << corner.x() << "," << corner.y();
    EXPECT_EQ(region.boundingRect(), QRect(0, 0, 100, 50));
}

TEST(SkinPackageId, TheDescriptionIdElseTheFileNameUpToItsFirstDot)
{
    testsupport::TempDir dir;
    const QString work = QString::fromStdString(dir.path().string());
    const QString named = work + QStringLiteral("/x.xskn");
    // The file is called x.xskn, so "Ocean" cannot have come from the file name.
    skintest::writeSkinPackage(named, "Ocean", "<id>Ocean</id>", QString(), work);
    EXPECT_EQ(SkinManager::instance()->skinIdFromXskn(named), QStringLiteral("Ocean"));
    const QString unnamed = work + QStringLiteral("/Brand.new.xskn");
    // Has a description but no id in it, so the file name decides: "Brand.new.xskn" is cut at its
    // first dot.
    skintest::writeSkinPackage(unnamed, "Brand", "<api_version>2.0</api_version>", QString(), work);
    EXPECT_EQ(SkinManager::instance()->skinIdFromXskn(unnamed), QStringLiteral("Brand"));
    // A description nesting deep enough to run the document reader's stack
    // out counts as none: the file name gives the id.
    const QString deep = work + QStringLiteral("/Deep.xskn");
    // The id stands before the nesting, so a reader that kept what it had parsed before the
    // failure would return "Other".
    skintest::writeSkinPackage(
        deep, "Deep", "<id>Other</id>" + QString("<a>").repeated(30000).toStdString(), QString(), work);
    EXPECT_EQ(SkinManager::instance()->skinIdFromXskn(deep), QStringLiteral("Deep"));
}

} // namespace

// A fresh machine: no skin installed for all users, the configured skin the
// default one, which lies with the program. It loads at once, with no error
// line and no failure record (a failure record starts a self-repair).
TEST_F(SkinManagerTest, TheDefaultSkinBesideTheProgramLoadsWithoutAnErrorOrAFailureRecord)
{
    testsupport::TempDir prefix;
    const QString root = QString::fromStdString(prefix.path().string());
    writeSkinFolder(root + QStringLiteral("/share/quillpad/skin/def"), valid("def").c_str(),
        QStringLiteral("/* built in */"));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/bin")));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root + QStringLiteral("/bin")));
    // Must follow the change of directory, so that the shared paths are worked out again from the
    // new place.
    pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->reInit();

    pb_utilities::ConfigGlobal global;
    global.set(configGlobal::skinName, QStringLiteral("def"));
    // Switched off explicitly, so that "def" is reached as the configured skin and not through the
    // setting that forces the default.
    global.set(configGlobal::loadDefaultSkin, false);
    QStringList lines;
    {
        // Collects messages just for this block, and the list is copied out before the collector
        // is destroyed.
        const testsupport::QtMessages messages;
        SkinManager::instance()->initSkin(false);
        lines = messages.messages();
    }

    EXPECT_EQ(mounted(), QStringLiteral("/* built in */"));
    EXPECT_EQ(SkinManager::instance()->getSkinFailedToLoad(), nullptr);
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains(QLatin1String("error"))) << line.toStdString();

    // Installed for all users, the default skin there comes first.
    addSkin(QStringLiteral("def"), valid("def"));
    SkinManager::instance()->initSkin(false);
    // Both default skins exist now, and the style sheet shows that the one in the skins folder is
    // preferred to the one beside the program.
    EXPECT_EQ(mounted(), QStringLiteral("/* def */"));
    EXPECT_EQ(SkinManager::instance()->getSkinFailedToLoad(), nullptr);

    // The directory is restored first and the paths are worked out again after it; the other order
    // would keep the temporary places. Both happen before TearDown() asks for the skins folder and
    // before the temporary prefix is removed.
    QDir::setCurrent(before);
    pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->reInit();
}
