#include "SettingsFixture.h"
#include "veneer/ConfigGlobal.h"
#include "veneer/ConfigUi.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

using pb_utilities::ConfigGlobal;
using pb_utilities::ConfigUi;

namespace {

class ConfigXmlTest : public SettingsFixture {
protected:
    static QString exported(pb_utilities::ConfigBase& settings)
    {
        QString xml;
        QXmlStreamWriter writer(&xml);
        settings.writeToXmlFile(writer);
        return xml;
    }

    // Imports the first element of the document.
    static bool imported(pb_utilities::ConfigBase& settings, const QString& xml)
    {
        QXmlStreamReader reader(xml);
        reader.readNextStartElement();
        return settings.readFromXmlFile(reader);
    }

    static QStringList elementNames(const QString& xml)
    {
        QStringList names;
        QXmlStreamReader reader(xml);
        reader.readNextStartElement();
        while (reader.readNextStartElement()) {
            names << reader.name().toString();
            reader.skipCurrentElement();
        }
        return names;
    }
};

} // namespace

TEST_F(ConfigXmlTest, ExportWritesEveryKeyInKeyNameOrderWithItsAttributes)
{
    ConfigUi settings;
    settings.set(configUi::jpegQuality, 55);
    settings.set(configUi::language, QStringLiteral("de_DE"));
    const QString xml = exported(settings);

    EXPECT_TRUE(xml.startsWith(QStringLiteral("<Ui>"))) << qPrintable(xml.left(40));
    EXPECT_TRUE(xml.endsWith(QStringLiteral("</Ui>")));
    const QStringList names = elementNames(xml);
    EXPECT_EQ(names.size(), 62);
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(names, sorted);
    // Key-name order, not the table's: the table starts with language.
    EXPECT_EQ(names.first(), QStringLiteral("advancedScanPerformanceSettings"));
    EXPECT_EQ(names.last(), QStringLiteral("windowStartupPosition"));
    EXPECT_FALSE(names.contains(QStringLiteral("pngQuality")));

    EXPECT_TRUE(
        xml.contains(QStringLiteral(R"(<jpegQuality default="100" user="55" type="int" min="" max=""/>)")));
    EXPECT_TRUE(xml.contains(
        QStringLiteral(R"(<language default="en_US" user="de_DE" type="QString" min="" max=""/>)")));
    EXPECT_TRUE(xml.contains(
        QStringLiteral(R"(<renderingDelayFactorToDisableAlpha default="3" user="3" type="float")")));
    // A point has no text form.
    EXPECT_TRUE(xml.contains(QStringLiteral(R"(<windowPosition default="" user="" type="QPoint")")));

    ConfigGlobal machine;
    EXPECT_EQ(elementNames(exported(machine)),
        (QStringList{"activeOcr", "activeOcrVersion", "loadDefaultSkin", "packagePublicKey", "skinName"}));
}

TEST_F(ConfigXmlTest, AnExportImportsBackIntoAClearedStore)
{
    ConfigUi settings;
    settings.set(configUi::jpegQuality, 55);
    settings.set(configUi::alwaysOnTop, false);
    settings.set(configUi::language, QStringLiteral("fr_FR"));
    settings.set(configUi::renderingDelayFactorToDisableAlpha, 1.25f);
    settings.set(configUi::ocrLanguages, QStringLiteral("French,English"));
    settings.set(configUi::scanResolution, 2);
    settings.set(configUi::proxyPassword, QStringLiteral("pw"));
    const QString xml = exported(settings);

    settings.resetToFactoryDefaults();
    settings.set(configUi::pngQuality, 50);
    settings.set(configUi::proxyPassword, QStringLiteral("pw"));
    ASSERT_TRUE(imported(settings, xml)) << qPrintable(settings.lastError());

    EXPECT_EQ(settings.jpegQuality(), 55);
    EXPECT_FALSE(settings.alwaysOnTop());
    EXPECT_EQ(settings.language(), QStringLiteral("fr_FR"));
    EXPECT_FLOAT_EQ(settings.renderingDelayFactorToDisableAlpha(), 1.25f);
    EXPECT_EQ(settings.ocrLanguages(), (QStringList{"French", "English"}));
    EXPECT_EQ(settings.scanResolution(), 2);
    // Values keep the type the document names.
    EXPECT_EQ(settings.get(configUi::alwaysOnTop, false).userType(), int(QMetaType::Bool));
    // Keys outside the export are back at their defaults; the keyring's
    // password is not the store's to clear.
    EXPECT_EQ(settings.pngQuality(), 20);
    EXPECT_EQ(settings.proxyPassword(), QStringLiteral("pw"));
    EXPECT_TRUE(settings.lastError().isEmpty());
}

TEST_F(ConfigXmlTest, AnImportWithOneBadValueChangesNothing)
{
    ConfigUi settings;
    settings.set(configUi::jpegQuality, 55);
    settings.set(configUi::pngQuality, 50);
    const QByteArray before = contents(userStoreFile());

    const struct {
        const char* element;
        const char* reason;
    } cases[] = {
        {R"(<jpegQuality user="abc" type="int"/>)", "does not read as a 'int'"},
        {R"(<jpegQuality user="abc" type="QString"/>)", "does not read as a 'int'"},
        {R"(<jpegQuality user="7" type="NoSuchType"/>)", "does not read as a 'NoSuchType'"},
        {R"(<jpegQuality user="1,2" type="QPoint"/>)", "does not read as a 'QPoint'"},
        {R"(<alwaysOnTop user="yes" type="QString"/>)", "does not read as a 'bool'"},
        {R"(<alwaysOnTop user="1" type="int"/>)", "does not read as a 'bool'"},
        // Values of another type that convert to the key's, but would not
        // import again from the export, which writes them in the key's type.
        {R"(<renderingDelayFactorToDisableAlpha user="true" type="bool"/>)", "does not read as a 'float'"},
        {R"(<jpegQuality user="3.5" type="double"/>)", "does not read as a 'int'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        const QString xml = QStringLiteral(
            R"(<Ui><language user="de_DE" type="QString"/>%1<refreshRate user="20" type="int"/></Ui>)")
                                .arg(QString::fromLatin1(c.element));
        EXPECT_FALSE(imported(settings, xml));
        EXPECT_TRUE(settings.lastError().contains(QString::fromLatin1(c.reason)))
            << qPrintable(settings.lastError());
        EXPECT_EQ(contents(userStoreFile()), before);
        EXPECT_EQ(settings.language(), QStringLiteral("en_US"));
        EXPECT_EQ(settings.pngQuality(), 50);
    }
}

TEST_F(ConfigXmlTest, ADocumentThatBreaksOffOrNamesAnotherGroupChangesNothing)
{
    ConfigUi settings;
    settings.set(configUi::jpegQuality, 55);
    const QByteArray before = contents(userStoreFile());

    const QString truncated
        = QStringLiteral(R"(<Ui><language user="de_DE" type="QString"/><refreshRate user="2)");
    EXPECT_FALSE(imported(settings, truncated));
    EXPECT_TRUE(settings.lastError().startsWith(QStringLiteral("The settings document breaks off")))
        << qPrintable(settings.lastError());
    const QString unclosed = QStringLiteral(R"(<Ui><language user="de_DE" type="QString"/>)");
    EXPECT_FALSE(imported(settings, unclosed));

    QXmlStreamReader reader(QStringLiteral(R"(<Core><language user="de_DE" type="QString"/></Core>)"));
    reader.readNextStartElement();
    EXPECT_FALSE(settings.readFromXml(reader));
    EXPECT_EQ(reader.name(), QStringLiteral("Core")); // the reader has not moved

    EXPECT_EQ(contents(userStoreFile()), before);
    EXPECT_EQ(settings.jpegQuality(), 55);
}

TEST_F(ConfigXmlTest, UnknownElementsAreSkippedAndEmptyValuesReadTheirDefault)
{
    ConfigUi settings;
    settings.set(configUi::refreshRate, 20);
    const QString xml = QStringLiteral(R"(<Ui><noSuchKey user="1" type="int"><child/></noSuchKey>)"
                                       R"(<refreshRate default="35" user="" type="int"/>)"
                                       R"(<pngQuality user="5" type="int"/>)"
                                       R"(<mouseID user="QP-42" type="QString"/></Ui>)");
    ASSERT_TRUE(imported(settings, xml)) << qPrintable(settings.lastError());
    EXPECT_EQ(settings.refreshRate(), 35);
    EXPECT_EQ(settings.pngQuality(), 20); // not a key of the export
    EXPECT_EQ(settings.mouseID(), QStringLiteral("QP-42"));
}

TEST_F(ConfigXmlTest, AnImportIntoAStoreThatCannotBeWrittenFails)
{
    blockUserStore();
    ConfigUi settings;
    EXPECT_FALSE(imported(settings, QStringLiteral(R"(<Ui><mouseID user="QP-42" type="QString"/></Ui>)")));
    EXPECT_TRUE(settings.lastError().startsWith(QStringLiteral("Cannot write")))
        << qPrintable(settings.lastError());
    EXPECT_EQ(settings.mouseID(), QStringLiteral("none"));
}

TEST_F(ConfigXmlTest, ADocumentOfSeveralClassesIsWrittenOnlyWhenAllAreSound)
{
    ConfigUi user;
    ConfigGlobal machine;
    const QString document
        = QStringLiteral(R"(<Settings><Ui><mouseID user="QP-42" type="QString"/></Ui>)"
                         R"(<Ui><loadDefaultSkin user="maybe" type="QString"/></Ui></Settings>)");
    QXmlStreamReader reader(document);
    reader.readNextStartElement();
    pb_utilities::StagedSettings userValues;
    pb_utilities::StagedSettings machineValues;
    ASSERT_TRUE(reader.readNextStartElement());
    EXPECT_TRUE(user.stageFromXml(reader, userValues));
    ASSERT_TRUE(reader.readNextStartElement());
    EXPECT_FALSE(machine.stageFromXml(reader, machineValues));
    // The caller commits nothing then; staging alone wrote nothing.
    EXPECT_EQ(user.mouseID(), QStringLiteral("none"));
    user.commitStaged(userValues);
    EXPECT_EQ(user.mouseID(), QStringLiteral("QP-42"));
}

// The fuzzer's finding: a number the document calls a text was staged, and
// stored, as a text; it goes in with the setting's own type.
TEST_F(ConfigXmlTest, AValueIsStagedWithTheSettingsOwnTypeWhateverTheDocumentClaims)
{
    ConfigUi settings;
    QXmlStreamReader reader(QStringLiteral(R"(<Ui><refreshRate user="00" type="QString"/></Ui>)"));
    reader.readNextStartElement();
    pb_utilities::StagedSettings staged;
    ASSERT_TRUE(settings.stageFromXml(reader, staged));
    ASSERT_EQ(staged.values.size(), 1U);
    EXPECT_EQ(staged.values.begin()->second.userType(), int(QMetaType::Int));
    EXPECT_EQ(staged.values.begin()->second.toInt(), 0);
}
