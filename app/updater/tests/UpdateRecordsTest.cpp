/*
 * Pins how the update records are written to XML and how they are read back. The writing tests
 * compare toXml() with a golden document or with fragments, and the reading tests feed whole
 * documents to UpdateInfo or a single element to ComponentInfo. Two tables of cases drive the
 * readers, one for accepting or refusing a document and one for converting single values. The
 * round trip joins both directions by writing, reading and writing again. Every test builds its
 * own records, so their order does not matter.
 */
#include "updater/UpdateRecords.h"

#include <gtest/gtest.h>

#include <QXmlStreamReader>

using namespace updater;

namespace {

// Element order, four-space indentation and the open and close pair for empty values are all part
// of the comparison, so a field added to the record or moved in it must change here too.
const char* const kDefaultRecord = R"(<UpdateInfo>
    <SystemInfo>
        <ComponentSystemInfo>
            <applicationName>Quillpad</applicationName>
            <a></a>
            <b></b>
            <ov></ov>
            <o></o>
            <lang></lang>
            <s></s>
            <c64>false</c64>
            <cn>0</cn>
            <cs>0</cs>
            <ct></ct>
            <qp></qp>
            <r>0</r>
            <tz></tz>
            <vmodel></vmodel>
            <vram>0</vram>
            <updateFreq></updateFreq>
            <updateType></updateType>
            <beta>false</beta>
            <brand></brand>
            <devel>false</devel>
            <updateStarted></updateStarted>
            <fakeUpdate>false</fakeUpdate>
            <brandIdentifier></brandIdentifier>
        </ComponentSystemInfo>
    </SystemInfo>
</UpdateInfo>
)";

// Joins the text unescaped, so the caller must pass XML that is well formed as it stands, or break
// it on purpose.
QString wrapNew(const QString& components)
{
    return "<UpdateInfo><NewUpdate>" + components + "</NewUpdate></UpdateInfo>";
}

// A component whose params hold one value nested levels deep.
QString deepParams(int levels)
{
    // The outermost <a> is the param's key and the rest is nesting inside its value: 2 levels give
    // <params><a><a>x</a></a></params>.
    return wrapNew("<ComponentInfo><params>" + QString("<a>").repeated(levels) + "x"
        + QString("</a>").repeated(levels) + "</params></ComponentInfo>");
}

} // namespace

TEST(UpdateRecords, DefaultRecordWritesTheGoldenDocument)
{
    // The raw string ends with a line break after the closing root tag, which toXml() does not
    // write, so one character is chopped.
    EXPECT_EQ(UpdateInfo().toXml(), QString::fromLatin1(kDefaultRecord).chopped(1));
    EXPECT_FALSE(UpdateInfo().toXml().startsWith("<?xml"));
}

TEST(UpdateRecords, ComponentWritesParamsInKeyOrderAndEmptyParamsAsEmptyElement)
{
    ComponentInfo component;
    EXPECT_TRUE(component.toXml().contains("<params></params>"));
    // "os" is set before "build" but expected after it, which shows that the output follows the
    // keys and not the order of the calls.
    component.setParam("os", "mac");
    component.setParam("build", "75");
    const QString xml = component.toXml();
    EXPECT_TRUE(xml.contains("<params>\n        <build>75</build>\n        <os>mac</os>\n    </params>"))
        << xml.toStdString();
}

TEST(UpdateRecords, ComponentRoundTripKeepsEveryProperty)
{
    ComponentInfo c;
    c.setName("Quillpad-Master");
    c.setVersion("1.2.2 (75)");
    c.setCategory("MainApp");
    c.setParam("build", "75");
    // This size needs more than 32 bits, so narrowing it to int anywhere between writing and
    // reading would change it.
    c.setSize(1234567890123);
    c.setUrl("https://example.test/a b.pkg");
    c.setMd5("abc");
    // Markup and an ampersand inside a value come back unchanged only if writing escapes them and
    // reading undoes that.
    c.setReleaseNotes("<b>new</b> & better");
    c.setRestartRequired(true);
    c.setVerified(true);
    c.setPath("/tmp/x");
    c.setForceUpdate(true);
    UpdateInfo info;
    // The same component twice shows that duplicates stay in the list and that reading one
    // component stops exactly where the next begins.
    info.setNewUpdate({c, c});
    UpdateInfo read;
    ASSERT_TRUE(read.fromXml(info.toXml()));
    ASSERT_EQ(read.newUpdate().size(), 2);
    // Comparing the written texts covers each property that toXml() puts out, without naming them
    // again here.
    EXPECT_EQ(read.newUpdate()[1].toXml(), c.toXml());
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. The count is what the list holds after the read, also after a failed one.
struct ReaderCase {
    const char* name;
    QString text;
    bool ok;
    int newComponents;
};

class UpdateInfoReader : public testing::TestWithParam<ReaderCase> { };

TEST_P(UpdateInfoReader, ReadsOrFailsAsDocumented)
{
    UpdateInfo info;
    EXPECT_EQ(info.fromXml(GetParam().text), GetParam().ok);
    // The record is new, so 0 after a failed read means that no half-read component stayed in the
    // list. CutInComponent checks this with a component already begun.
    EXPECT_EQ(info.newUpdate().size(), GetParam().newComponents);
}

// Comments are accepted under the root and inside a component, but one directly in the list fails
// the read. A second NewUpdate list adds to the first instead of replacing it, so TwoLists ends
// with 1 + 2 = 3 components. Unknown elements fail, except below SystemInfo, whose content is
// skipped whatever it is, as long as it is complete.
INSTANTIATE_TEST_SUITE_P(EdgeCases, UpdateInfoReader,
    testing::Values(ReaderCase{"EmptyRoot", "<UpdateInfo/>", true, 0}, ReaderCase{"EmptyText", "", false, 0},
        ReaderCase{"NotXml", "this is no xml", false, 0},
        ReaderCase{"OtherRoot", "<html><body/></html>", false, 0},
        ReaderCase{"UnexpectedChild", "<UpdateInfo><Other/></UpdateInfo>", false, 0},
        ReaderCase{"SystemInfoSkipped", "<UpdateInfo><SystemInfo><x><y>1</y></x></SystemInfo></UpdateInfo>",
            true, 0},
        ReaderCase{"CommentInList", wrapNew("<!-- c --><ComponentInfo/>"), false, 0},
        ReaderCase{"CommentInRootAndComponent",
            "<UpdateInfo><!-- c --><NewUpdate><ComponentInfo><!-- c "
            "--><name>n</name></ComponentInfo></NewUpdate></UpdateInfo>",
            true, 1},
        ReaderCase{
            "UnknownProperty", wrapNew("<ComponentInfo><colour>red</colour></ComponentInfo>"), false, 0},
        ReaderCase{"CutInComponent", "<UpdateInfo><NewUpdate><ComponentInfo><name>x", false, 0},
        ReaderCase{"CutInParams", "<UpdateInfo><NewUpdate><ComponentInfo><params><a>1</a>", false, 0},
        ReaderCase{"CutInSystemInfo", "<UpdateInfo><SystemInfo><ComponentSystemInfo>", false, 0},
        ReaderCase{"TwoLists",
            "<UpdateInfo><NewUpdate><ComponentInfo/></NewUpdate><NewUpdate><ComponentInfo/>"
            "<ComponentInfo/></NewUpdate></UpdateInfo>",
            true, 3},
        ReaderCase{"ParamNestedAFewLevels", deepParams(8), true, 1},
        // Read flat: a hundred thousand levels once ran the stack out.
        ReaderCase{"ParamNestedTooDeep", deepParams(100000), false, 0}),
    [](const testing::TestParamInfo<ReaderCase>& info) { return info.param.name; });

struct ValueCase {
    const char* name;
    QString element;
    bool restartRequired;
    qint64 size;
    QString url;
};

class ComponentValues : public testing::TestWithParam<ValueCase> { };

TEST_P(ComponentValues, ConvertLikeQtVariantsAndKeepValuesThatDoNotConvert)
{
    ComponentInfo c;
    // The three values set here are what a row expects when its element is absent or does not
    // convert, so a reset to some default would show wherever it differs from them.
    c.setRestartRequired(true);
    c.setSize(7);
    c.setUrl("https://kept");
    // The reader has not read anything yet, so fromXml() itself must advance to the opening tag.
    QXmlStreamReader reader("<ComponentInfo>" + GetParam().element + "</ComponentInfo>");
    ASSERT_TRUE(c.fromXml(reader));
    EXPECT_EQ(c.restartRequired(), GetParam().restartRequired);
    EXPECT_EQ(c.size(), GetParam().size);
    EXPECT_EQ(c.url(), GetParam().url);
}

// Empty text differs by type: a boolean keeps its old value, while a URL really becomes empty. An
// element given twice is applied twice, so sizes 1 and then 2 leave 2.
INSTANTIATE_TEST_SUITE_P(Values, ComponentValues,
    testing::Values(
        ValueCase{"TrueAnyCase", "<restartRequired>TRUE</restartRequired>", true, 7, "https://kept"},
        ValueCase{"FalseAnyCase", "<restartRequired>False</restartRequired>", false, 7, "https://kept"},
        ValueCase{"Zero", "<restartRequired>0</restartRequired>", false, 7, "https://kept"},
        ValueCase{"One", "<restartRequired>1</restartRequired>", true, 7, "https://kept"},
        ValueCase{"EmptyBoolKept", "<restartRequired></restartRequired>", true, 7, "https://kept"},
        ValueCase{"SizeNotNumberKept", "<size>ten</size>", true, 7, "https://kept"},
        ValueCase{"SizeRead", "<size>53506768</size>", true, 53506768, "https://kept"},
        ValueCase{"EmptyUrlEmpties", "<url></url>", true, 7, ""},
        ValueCase{"LaterValueWins", "<size>1</size><size>2</size>", true, 2, "https://kept"}),
    [](const testing::TestParamInfo<ValueCase>& info) { return info.param.name; });

TEST(UpdateRecords, ParamsElementReadsBackAsMap)
{
    ComponentInfo c;
    // Elements inside a param's value lose their tags and only their text is joined, so <i>x</i>y
    // becomes "xy".
    ASSERT_TRUE(
        c.fromXml(QString("<ComponentInfo><params><os>mac</os><n><i>x</i>y</n></params></ComponentInfo>")));
    EXPECT_EQ(c.param("os"), "mac");
    EXPECT_EQ(c.param("n"), "xy");
    ComponentInfo empty;
    ASSERT_TRUE(empty.fromXml(QString("<ComponentInfo><params></params></ComponentInfo>")));
    EXPECT_TRUE(empty.params().isEmpty());
}

TEST(UpdateRecords, SystemInfoElementOfADocumentIsNotReadBack)
{
    UpdateInfo info;
    // The document names another brand. The read must succeed and still leave this one, since
    // system information is written but never taken over from a document.
    info.systemInfo().setBrand("kept");
    ASSERT_TRUE(info.fromXml(QString("<UpdateInfo><SystemInfo><ComponentSystemInfo><brand>other</brand></"
                                     "ComponentSystemInfo></SystemInfo></UpdateInfo>")));
    EXPECT_EQ(info.systemInfo().brand(), "kept");
}
