/*
 * Checks what PluginMetaInfo takes from a module's description.xml and what it reports when an
 * element is missing, odd or unusable. Each XML text goes through readXml(), which writes it into
 * a throw-away folder and builds the object from that file; the tests then compare the getters.
 * Bad input is expected to give default or empty values, not an error, so the tests look at the
 * values alone. The last test does the same for a file that does not exist and tries the category
 * lookup directly.
 */
#include "extensions/PluginMetaInfo.h"

#include "support/ExtensionFolders.h"

#include <gtest/gtest.h>

namespace {

// The file lies in a sub-folder named "module", which the icon case relies on when it compares the
// end of the path. An EXPECT is used for the write because an ASSERT cannot stand in a function
// that returns a value.
PluginMetaInfo readXml(const testsupport::TempDir& dir, const QByteArray& xml)
{
    const QString path = QString::fromStdString((dir / "module" / "description.xml").string());
    EXPECT_TRUE(writeFile(path, xml));
    return PluginMetaInfo(QFileInfo(path));
}

// Starting from a QByteArray makes each + join text; two plain C strings could not be added.
QByteArray inExtension(const char* body)
{
    return QByteArray("<extension>") + body + "</extension>";
}

} // namespace

TEST(PluginMetaInfo, ReadsEachElementAndKeepsTheDefaultsForWhatIsMissing)
{
    testsupport::TempDir dir;
    ModuleDescription d;
    // Differs from the default of 0 in ModuleDescription, so the check further down proves that
    // the element was read.
    d.uiDisableFlags = 5;
    const PluginMetaInfo info = readXml(dir, describe(d));
    EXPECT_EQ(info.getId(), QStringLiteral("Notes"));
    EXPECT_EQ(info.getTitle(), QStringLiteral("Notes"));
    // The description says just "fixture_notes"; the prefix and the ending are added when it is
    // read.
    EXPECT_EQ(info.getDllName(), QStringLiteral("libfixture_notes.so"));
    EXPECT_EQ(info.getType(), PluginMetaInfo::Custom);
    EXPECT_EQ(info.getCategoryName(), QStringLiteral("custom"));
    EXPECT_EQ(info.getVersion(), QStringLiteral("1.0"));
    EXPECT_EQ(info.getBuild(), QStringLiteral("7"));
    EXPECT_EQ(info.getOs(), QStringLiteral("mac"));
    EXPECT_EQ(info.getApiVersion(), QStringLiteral("4.2"));
    EXPECT_EQ(info.getUrl(), QUrl(QStringLiteral("https://example.invalid/notes")));
    EXPECT_FALSE(info.isGlobal());
    EXPECT_EQ(info.getUiDisableFlags(), 5);
    // describe() writes no ui_priority element, so 100 is the value kept when it is missing.
    EXPECT_EQ(info.getUiPriority(), 100);
    // The description has no element for this: a module that has only been read counts as not
    // enabled.
    EXPECT_EQ(info.isEnabled(), 0);
}

TEST(PluginMetaInfo, EdgeCasesOfTheDescription)
{
    struct Case {
        const char* what;
        QByteArray xml;
        // Each case brings its own check, so it can look at just the getters its XML is about.
        std::function<void(const PluginMetaInfo&)> check;
    };
    // The types appear here as bare numbers: 0 is paste, 1 share, 7 custom, 8 ocr and 9 anything
    // not recognised. The id cases show that an id can lead to type 8 when no category is given,
    // in capitals too, while a stated category such as share wins over the id.
    const Case cases[] = {
        {"empty extension", "<extension/>",
            [](const PluginMetaInfo& i) {
                EXPECT_EQ(i.getType(), 9);
                EXPECT_EQ(i.getCategoryName(), QStringLiteral("Unknown"));
                EXPECT_TRUE(i.getDllName().isEmpty());
            }},
        {"capital Share", inExtension("<application><category>Share</category></application>"),
            [](const PluginMetaInfo& i) { EXPECT_EQ(i.getType(), 9); }},
        {"abbyy id without category", inExtension("<id>ABBYY-Engine</id>"),
            [](const PluginMetaInfo& i) { EXPECT_EQ(i.getType(), 8); }},
        {"abbyy id with share",
            inExtension("<id>my-abbyy</id><application><category>share</category></application>"),
            [](const PluginMetaInfo& i) { EXPECT_EQ(i.getType(), 1); }},
        {"two ids: the last", inExtension("<id>First</id><id>Second</id>"),
            [](const PluginMetaInfo& i) { EXPECT_EQ(i.getId(), QStringLiteral("Second")); }},
        {"api then api_version", inExtension("<api version=\"4.2\"/><api_version>4.0</api_version>"),
            [](const PluginMetaInfo& i) { EXPECT_EQ(i.getApiVersion(), QStringLiteral("4.0")); }},
        {"dll Notes", inExtension("<application><dll>Notes</dll></application>"),
            [](const PluginMetaInfo& i) { EXPECT_EQ(i.getDllName(), QStringLiteral("libNotes.so")); }},
        {"ui_priority high", inExtension("<application><ui_priority>high</ui_priority></application>"),
            [](const PluginMetaInfo& i) { EXPECT_EQ(i.getUiPriority(), 0); }},
        {"text and comments between", inExtension("text<!-- c --><id>Notes</id> more <version>2</version>"),
            [](const PluginMetaInfo& i) {
                // Loose text and comments between the elements must neither end the reading nor
                // leak into a value.
                EXPECT_EQ(i.getId(), QStringLiteral("Notes"));
                EXPECT_EQ(i.getVersion(), QStringLiteral("2"));
            }},
        {"ocr-engine category", inExtension("<application><category>ocr-engine</category></application>"),
            [](const PluginMetaInfo& i) { EXPECT_EQ(i.getType(), 9); }},
        {"global destination", inExtension("<destination>global</destination>"),
            [](const PluginMetaInfo& i) { EXPECT_TRUE(i.isGlobal()); }},
        {"other root", "<skin><id>Night</id></skin>",
            [](const PluginMetaInfo& i) { EXPECT_TRUE(i.getId().isEmpty()); }},
        {"malformed", "<extension><id>Notes</id>",
            [](const PluginMetaInfo& i) {
                // The id stands complete before the point where the XML breaks off, yet it must
                // not be kept: a description that cannot be read to its end counts as a whole as
                // unread.
                EXPECT_TRUE(i.getId().isEmpty());
                EXPECT_EQ(i.getUiPriority(), 100);
            }},
        {"library outside the folder", inExtension("<application><dll>../../evil</dll></application>"),
            [](const PluginMetaInfo& i) { EXPECT_TRUE(i.getDllName().isEmpty()); }},
        {"library in a sub-folder", inExtension("<application><dll>sub/lib</dll></application>"),
            [](const PluginMetaInfo& i) { EXPECT_TRUE(i.getDllName().isEmpty()); }},
        {"icon outside the folder", inExtension("<icon>../../etc/icon.png</icon>"),
            [](const PluginMetaInfo& i) { EXPECT_TRUE(i.getIconPath().isEmpty()); }},
        {"icon in the folder", inExtension("<icon>notes.png</icon>"),
            [](const PluginMetaInfo& i) {
                // The getter gives the full path inside the module's folder, while the description
                // holds a bare file name.
                EXPECT_TRUE(i.getIconPath().endsWith(QLatin1String("/module/notes.png")));
            }},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so no case can read a description written by the one before.
        testsupport::TempDir dir;
        SCOPED_TRACE(c.what);
        c.check(readXml(dir, c.xml));
    }
}

TEST(PluginMetaInfo, AMissingFileKeepsEveryDefault)
{
    // The constructor must cope with a path that cannot be opened and leave the object usable.
    const PluginMetaInfo info(QFileInfo(QStringLiteral("/nonexistent/description.xml")));
    EXPECT_TRUE(info.getId().isEmpty());
    EXPECT_EQ(info.getType(), 9);
    EXPECT_EQ(PluginMetaInfo::categoryFromString(QStringLiteral("share")), 1);
    EXPECT_EQ(PluginMetaInfo::categoryFromString(QStringLiteral("paste")), 0);
    EXPECT_EQ(PluginMetaInfo::categoryFromString(QStringLiteral("ocr")), 8);
    EXPECT_EQ(PluginMetaInfo::categoryFromString(QStringLiteral("custom")), 7);
    // Category names are matched with their exact case, so a capital letter is enough to make the
    // category unknown.
    EXPECT_EQ(PluginMetaInfo::categoryFromString(QStringLiteral("Custom")), 9);
}
