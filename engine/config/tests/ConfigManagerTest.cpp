/*
 * Tests ConfigManager and SettingsDump from the outside: creating, loading, selecting and
 * replacing profiles, and writing and reading them as XML. A profiles document holds named Profile
 * elements, whereas a dump holds the sets directly below its root; in both, a bit mask chooses the
 * sets. Many tests change a value, pass it through a document or a second profile, and then read
 * it through the current profile's sets or straight from the store files. The later tests give the
 * manager bad names and broken documents and compare the files on disk with what was there before.
 */
#include "config/ConfigManager.h"
#include "ConfigTestHome.h"
#include "config/ConfigCalibrationBase.h"
#include "config/ConfigCore.h"
#include "config/ConfigDriver.h"
#include "config/ConfigHWSetup.h"
#include "config/ConfigVis.h"
#include "config/Enums.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <map>

using namespace Utilities;

namespace {

// Element names below the root, and below each of those, of a document.
struct Outline {
    // Holds just the root's name.
    QStringList top;
    // One list for each element below the root, at the same index as its entry in names.
    std::vector<QStringList> children;
    QStringList names;
};

Outline outlineOf(const QByteArray& xml)
{
    Outline outline;
    QXmlStreamReader reader(xml);
    reader.readNextStartElement();
    outline.top << reader.name().toString();
    // readNextStartElement() returns false at the end of the enclosing element, so the inner loop
    // stops at the end of one profile and the outer one at the end of the root.
    while (reader.readNextStartElement()) {
        // Read before the inner loop, which moves the reader on to other elements and so to other
        // attributes.
        outline.names << reader.attributes().value(QLatin1String("name")).toString();
        QStringList children;
        while (reader.readNextStartElement()) {
            children << reader.name().toString();
            // Skips the keys inside a set, which would otherwise be listed as if they were sets.
            reader.skipCurrentElement();
        }
        outline.children.push_back(children);
    }
    return outline;
}

// Returns the document as bytes. An empty profile name stands for all profiles, and the mask
// chooses the sets written for a profile.
QByteArray profilesDocument(ConfigManager& manager, const QString& profile, int mask)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(manager.saveToXml(&buffer, profile, mask));
    return buffer.data();
}

// The names of the profiles that were read come back through names, also when the result is false.
bool readDocument(ConfigManager& manager, const QByteArray& xml, QStringList& names)
{
    QBuffer buffer;
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    return manager.readFromXml(&buffer, names);
}

// In alphabetical order, which is the order of getSets() and of the sets inside a profile. A
// settings dump uses another order.
const QStringList kSetNames = {"Calibration", "Core", "Driver", "HWSetup", "OpticalModuleValidator",
    "Synthesizer", "Validation", "Visualizer"};

} // namespace

using ConfigManagerTest = ConfigTestHome;

TEST_F(ConfigManagerTest, NewManagerKnowsOnlyTheDefaultProfile)
{
    ConfigManager manager;
    EXPECT_EQ(manager.profileNames(), QStringList{"default"});
    EXPECT_EQ(manager.getCurrentProfile(), QStringLiteral("default"));
    EXPECT_EQ(manager.getSets().keys(), kSetNames);
    // 65535 is the undefined value that the string conversions of Enums return for an unknown key.
    EXPECT_EQ(manager.getProduct(), 65535);
    EXPECT_EQ(manager.getVendor(), 65535);
    EXPECT_EQ(manager.getOdm(), 65535);
    EXPECT_EQ(manager.getScannerType(), 65535);
    EXPECT_FALSE(manager.setProfile(QStringLiteral("Default")));
    EXPECT_TRUE(manager.getConfigCore() && manager.getConfigDriver() && manager.getConfigSynthesizer()
        && manager.getConfigVis() && manager.getConfigOptModVal() && manager.getConfigHWSetup());
    EXPECT_EQ(manager.getConfigCalibration()->group(), QStringLiteral("Calibration"));
    EXPECT_EQ(manager.getConfigValidation()->group(), QStringLiteral("Validation"));
    // An unknown set name gives a null pointer, not an exception.
    EXPECT_EQ(manager.getSet(QStringLiteral("Nothing")), nullptr);
    // 896 is 512 + 256 + 128, so the mask has three bits set.
    EXPECT_EQ(ConfigManager::hardwareSetsMask(), 896);
    EXPECT_EQ(GenericSingleton<ConfigManager>::instance(), ConfigManager::instance());
}

TEST_F(ConfigManagerTest, EveryProductProfileLoadsAndSelects)
{
    // Driver getters that product profiles override, with their defaults.
    const std::map<QString, QVariant> defaults = {
        {"liftoffSensitivityLaser", 100},
        {"sigmaMouseX", 0.000543f},
        {"sigmaMouseY", 0.000415f},
        {"sigmaMousePhi", 0.0119f},
        {"maximalDisplacement", 0.01},
        {"laserDelay", 0},
        {"mirrorConfiguration", 1},
    };
    // Names only the values in which a profile differs from the defaults above; an empty map means
    // that all seven must equal them.
    const std::map<QString, std::map<QString, QVariant>> overrides = {
        {"EProduct_KY_HTX100", {}},
        {"EProduct_KY_HTX150", {}},
        {"EProduct_KY_HTX200", {}},
        {"EProduct_KY_HTX300", {{"sigmaMousePhi", 0.00505f}, {"laserDelay", 1}}},
        {"EProduct_Passport", {}},
        {"EProduct_QRT_MOSAIXBASIC", {}},
        {"EProduct_QRT_MOSAIXBASIC2", {}},
        {"EProduct_QRT_MOSAIXLITE",
            {{"liftoffSensitivityLaser", 21}, {"sigmaMouseX", 0.0013f}, {"sigmaMouseY", 0.0009f},
                {"sigmaMousePhi", 0.0124f}}},
        {"EProduct_QRT_MOSAIXGYRO", {{"sigmaMousePhi", 0.00505f}}},
        {"EProduct_KORA_WIRED", {}},
        {"EProduct_KORA_WIRELESS", {{"liftoffSensitivityLaser", 101}}},
        {"EProduct_KORA_WIRED_GYRO", {{"sigmaMousePhi", 0.00505f}, {"maximalDisplacement", 0.008}}},
        {"EProduct_KORA_VANTORPROTO", {}},
        {"EProduct_VNB_WIRED", {}},
        {"EProduct_VNB_WIRELESS", {}},
        {"EProduct_ZEMO_WIRED", {{"mirrorConfiguration", 2}}},
    };
    ConfigManager manager;
    for (const auto& [product, changed] : overrides) {
        SCOPED_TRACE(product.toStdString());
        ASSERT_TRUE(manager.loadFromXmlFile(QStringLiteral(":/driver_profiles/%1.xml").arg(product)));
        ASSERT_TRUE(manager.setProfile(product));
        // Fetched anew in each round and only after setProfile(), because it returns the set of
        // the current profile.
        const auto driver = manager.getConfigDriver();
        // The values keep the getters' own types, which is why the expected tables write floats
        // with an f suffix.
        const std::map<QString, QVariant> actual = {
            {"liftoffSensitivityLaser", driver->liftoffSensitivityLaser()},
            {"sigmaMouseX", driver->sigmaMouseX()},
            {"sigmaMouseY", driver->sigmaMouseY()},
            {"sigmaMousePhi", driver->sigmaMousePhi()},
            {"maximalDisplacement", driver->maximalDisplacement()},
            {"laserDelay", driver->laserDelay()},
            {"mirrorConfiguration", driver->mirrorConfiguration()},
        };
        for (const auto& [key, value] : actual) {
            const auto override = changed.find(key);
            // For EProduct_KORA_WIRELESS this expects 101 for liftoffSensitivityLaser and the
            // defaults for the other six keys.
            EXPECT_EQ(value, override == changed.end() ? defaults.at(key) : override->second)
                << key.toStdString();
        }
        EXPECT_EQ(driver->nChannels(), 4);
    }
    // The 16 products loaded above and the default profile.
    EXPECT_EQ(manager.profileNames().size(), 17);
    // Products without a profile document: loading reports false instead of throwing.
    for (const char* missing : {"EProduct_ZORVATH_Q4", "EProduct_QRT_WIRELESS", "EProduct_Undefined"})
        EXPECT_FALSE(manager.loadFromXmlFile(QStringLiteral(":/driver_profiles/%1.xml").arg(missing)));
}

TEST_F(ConfigManagerTest, LoadingAProfileAgainReplacesItsSets)
{
    ConfigManager manager;
    // A base-store Driver value is cleared by loading a Driver element.
    manager.getConfigDriver()->set(ConfigDriver::keys().nChannels, 3, false);
    const QString resource = QStringLiteral(":/driver_profiles/EProduct_KORA_WIRELESS.xml");
    ASSERT_TRUE(manager.loadFromXmlFile(resource));
    ASSERT_TRUE(manager.setProfile(QStringLiteral("EProduct_KORA_WIRELESS")));
    // Holds shared ownership, so the old set outlives its replacement in the manager.
    const auto before = manager.getConfigDriver();
    EXPECT_EQ(before->nChannels(), 4);
    ASSERT_TRUE(manager.loadFromXmlFile(resource));
    const auto after = manager.getConfigDriver();
    EXPECT_NE(before, after);
    // The replaced set can still be read and gives the same value, so a caller that kept it is not
    // left with a dead object.
    EXPECT_EQ(before->liftoffSensitivityLaser(), 101);
    EXPECT_EQ(after->liftoffSensitivityLaser(), 101);
}

TEST_F(ConfigManagerTest, ProfilesDocumentFollowsItsMask)
{
    ConfigManager manager;
    ASSERT_TRUE(manager.loadFromXmlFile(QStringLiteral(":/driver_profiles/EProduct_KORA_WIRELESS.xml")));

    // The empty name selects all profiles, here two.
    const Outline all = outlineOf(profilesDocument(manager, QString(), ConfigManager::kAllSets));
    EXPECT_EQ(all.top, QStringList{"VelmorConfiguration"});
    // Upper-case letters sort before lower-case ones, so "default" comes last.
    EXPECT_EQ(all.names, (QStringList{"EProduct_KORA_WIRELESS", "default"}));
    for (const QStringList& sets : all.children)
        EXPECT_EQ(sets, kSetNames);

    // Bit 0x1 stands for the Driver set.
    const Outline driverOnly = outlineOf(profilesDocument(manager, QStringLiteral("default"), 0x1));
    EXPECT_EQ(driverOnly.names, QStringList{"default"});
    EXPECT_EQ(driverOnly.children.at(0), QStringList{"Driver"});

    // An unknown profile is no error: the document is written with a root that has no profiles in
    // it.
    EXPECT_TRUE(outlineOf(profilesDocument(manager, QStringLiteral("nobody"), 1023)).names.isEmpty());
    const QByteArray text = profilesDocument(manager, QStringLiteral("EProduct_KORA_WIRELESS"), 0x1);
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VelmorConfiguration>\n"));
    // Default and stored value are written side by side, and min and max stay empty because the
    // key has no range.
    EXPECT_TRUE(text.contains(
        "<liftoffSensitivityLaser default=\"100\" user=\"101\" type=\"int\" min=\"\" max=\"\"/>"));
}

TEST_F(ConfigManagerTest, ProfilesDocumentRoundTripsThroughAFile)
{
    ConfigManager manager;
    ASSERT_TRUE(manager.addProfile(QStringLiteral("Lab")));
    ASSERT_TRUE(manager.setProfile(QStringLiteral("Lab")));
    manager.getConfigCore()->set(ConfigCore::keys().nImagesInRam, 6, true);
    const QString file = home() + QStringLiteral("/profiles.xml");
    ASSERT_TRUE(manager.saveToXmlFile(file, QStringLiteral("Lab"), ConfigManager::kAllSets));

    // Changed after saving, so the 6 expected below can only come from the file.
    manager.getConfigCore()->set(ConfigCore::keys().nImagesInRam, 2, true);
    QStringList names;
    ASSERT_TRUE(manager.readFromFile(file, names));
    EXPECT_EQ(names, QStringList{"Lab"});
    EXPECT_EQ(manager.getConfigCore()->nImagesInRam(), 6);
    EXPECT_FALSE(manager.readFromFile(home() + QStringLiteral("/missing.xml"), names));
    // The folder does not exist and is not created, so saving fails.
    EXPECT_FALSE(manager.saveToXmlFile(home() + QStringLiteral("/no/such/folder/p.xml"), QString(), 1023));
}

TEST_F(ConfigManagerTest, AddProfileMovesBaseStoreValuesIntoItsOwnStore)
{
    ConfigManager manager;
    // Written to the base store while the default profile is current, where addProfile() must pick
    // it up.
    manager.getConfigCore()->set(ConfigCore::keys().nImagesInRam, 6, false);
    ASSERT_TRUE(manager.addProfile(QStringLiteral("Lab")));
    // A name that is already taken and a name that is not allowed are both refused with false.
    EXPECT_FALSE(manager.addProfile(QStringLiteral("Lab")));
    EXPECT_FALSE(manager.addProfile(QStringLiteral("../Lab")));
    EXPECT_EQ(manager.profileNames(), (QStringList{"Lab", "default"}));

    EXPECT_EQ(rawStore(QStringLiteral("Quillpad.Profiles.Lab"))->value(QStringLiteral("Core/nImagesInRam")),
        QVariant(6));
    const auto base = rawStore(QStringLiteral("Quillpad.Settings"));
    // After the move no set may have a group left in the base store, since what stayed there would
    // override the new profile.
    for (const QString& group : kSetNames)
        EXPECT_FALSE(base->childGroups().contains(group)) << group.toStdString();
    ASSERT_TRUE(manager.setProfile(QStringLiteral("Lab")));
    EXPECT_EQ(manager.getConfigCore()->nImagesInRam(), 6);
    ASSERT_TRUE(manager.setProfile(QStringLiteral("default")));
    // The default profile reads only the base store, from which the 6 was moved, so the key's
    // default 4 is back.
    EXPECT_EQ(manager.getConfigCore()->nImagesInRam(), 4);
}

TEST_F(ConfigManagerTest, ProductsOfProfilesAreDistinct)
{
    ConfigManager manager;
    ASSERT_TRUE(manager.addProfile(QStringLiteral("One")));
    ASSERT_TRUE(manager.addProfile(QStringLiteral("Two")));
    for (const char* name : {"One", "Two"}) {
        // The profile must be selected first, since getConfigHWSetup() returns the current
        // profile's set.
        ASSERT_TRUE(manager.setProfile(QString::fromLatin1(name)));
        manager.getConfigHWSetup()->set(
            manager.getConfigHWSetup()->keys().productString, QStringLiteral("EProduct_KORA_WIRELESS"), true);
    }
    // Both profiles name the same product, which is listed once; the default profile has none and
    // adds no entry.
    EXPECT_EQ(manager.productsOfProfiles(), QList<int>{Enums::EProduct_KORA_WIRELESS});
    // The product is read when a profile is selected.
    ASSERT_TRUE(manager.setProfile(QStringLiteral("One")));
    EXPECT_EQ(manager.getProduct(), Enums::EProduct_KORA_WIRELESS);
    // Derived from the product through the table in Enums.
    EXPECT_EQ(manager.getScannerType(), Enums::EScannerType_bluetooth);

    // A base-store product is seen by every profile.
    manager.getConfigHWSetup()->set(
        manager.getConfigHWSetup()->keys().productString, QStringLiteral("EProduct_QRT_WIRELESS"), false);
    // The base value hides the product that One and Two hold in their own stores, so the list
    // shrinks to the new one.
    EXPECT_EQ(manager.productsOfProfiles(), QList<int>{Enums::EProduct_QRT_WIRELESS});
}

TEST_F(ConfigManagerTest, SettingsDumpWritesAndReadsTheSetsOfItsMask)
{
    ConfigManager manager;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // 1023 has the ten lowest bits set, which covers all eight sets.
    ASSERT_TRUE(SettingsDump(1023, &manager).write(&buffer));
    const QByteArray dump = buffer.data();
    QXmlStreamReader reader(dump);
    reader.readNextStartElement();
    EXPECT_EQ(reader.name(), QLatin1String("VelmorSettings"));
    QStringList order;
    while (reader.readNextStartElement()) {
        order << reader.name().toString();
        reader.skipCurrentElement();
    }
    // This is the order of the dump table, not the alphabetical order of a profiles document.
    EXPECT_EQ(order,
        (QStringList{"Driver", "Core", "Visualizer", "Synthesizer", "OpticalModuleValidator", "HWSetup",
            "Calibration", "Validation"}));

    QByteArray changed = dump;
    // One change in Core and one in Driver, so that the mask used for reading decides which of
    // them arrives.
    changed.replace("<nImagesInRam default=\"4\" user=\"\"", "<nImagesInRam default=\"4\" user=\"9\"");
    changed.replace("<depth default=\"8\" user=\"\"", "<depth default=\"8\" user=\"12\"");
    // Catches a dump whose text no longer matches the patterns, in which case nothing would have
    // been replaced.
    ASSERT_NE(changed, dump);
    QBuffer input;
    input.setData(changed);
    input.open(QIODevice::ReadOnly);
    // Mask 0x2 takes only Core: nImagesInRam becomes 9, while depth keeps its default 8 although
    // the document says 12.
    EXPECT_TRUE(SettingsDump(0x2, &manager).read(&input));
    EXPECT_EQ(manager.getConfigCore()->nImagesInRam(), 9);
    EXPECT_EQ(manager.getConfigDriver()->depth(), 8);
    // Reading a dump writes to the base store.
    EXPECT_EQ(rawStore(QStringLiteral("Quillpad.Settings"))->value(QStringLiteral("Core/nImagesInRam")),
        QVariant(9));

    const QString file = home() + QStringLiteral("/config.xml");
    ASSERT_TRUE(SettingsDump(0x1, &manager).writeToFile(file));
    EXPECT_TRUE(SettingsDump(0x1, &manager).readFromFile(file));
    EXPECT_FALSE(SettingsDump(0x1, &manager).readFromFile(home() + QStringLiteral("/missing.xml")));
}

TEST_F(ConfigManagerTest, HostileProfileNamesWriteNothingOutsideTheSettingsFolder)
{
    // The process id keeps the name apart from files that other runs may have left behind.
    const QString escapeName = QStringLiteral("qp-escaped-%1").arg(QCoreApplication::applicationPid());
    const QStringList hostile
        = {QStringLiteral("../../../") + escapeName, QStringLiteral("/tmp/") + escapeName,
            QStringLiteral(".hidden"), QStringLiteral(".."), QStringLiteral("a/b"),
            QStringLiteral("with space"), QStringLiteral("semi;colon"), QString(65, QLatin1Char('x'))};
    QByteArray xml = "<?xml version=\"1.0\"?><VelmorConfiguration>";
    for (const QString& name : hostile) {
        // The values are valid, so only the name can be the reason for refusing such a profile.
        xml += "<Profile name=\"" + name.toUtf8()
            + "\"><Driver><depth user=\"12\" type=\"int\"/></Driver><Core><nImagesInRam user=\"3\" "
              "type=\"int\"/></Core></Profile>";
    }
    // Comes last, to show that the refused names before it do not stop the reading.
    xml += "<Profile name=\"Lab\"><Driver><depth user=\"10\" type=\"int\"/></Driver></Profile>";
    xml += "</VelmorConfiguration>";

    ConfigManager manager;
    QStringList names;
    // A refused name makes the result false, but the valid profile is still added. An invalid
    // value is treated differently: it rejects the whole document, as the next test shows.
    EXPECT_FALSE(readDocument(manager, xml, names));
    EXPECT_EQ(names, QStringList{"Lab"});
    EXPECT_EQ(manager.profileNames(), (QStringList{"Lab", "default"}));

    // The keys of the snapshot are file paths, and all of them must be store files directly named
    // by the settings folder's pattern.
    for (const QString& path : snapshot().keys()) {
        EXPECT_TRUE(
            path.startsWith(settingsFolder() + QStringLiteral("/Quillpad.")) && path.endsWith(".tconf"))
            << path.toStdString();
    }
    EXPECT_TRUE(snapshot().contains(settingsFolder() + QStringLiteral("/Quillpad.Profiles.Lab.tconf")));
    const QString outside = QFileInfo(home()).absolutePath();
    // Looks beside the test's home folder, and below in /tmp, for a file that a path in a name
    // could have created.
    EXPECT_TRUE(QDir(outside).entryList({escapeName + QStringLiteral("*")}).isEmpty());
    EXPECT_TRUE(QDir(QStringLiteral("/tmp")).entryList({escapeName + QStringLiteral("*")}).isEmpty());
}

TEST_F(ConfigManagerTest, BrokenOffOrInvalidDocumentChangesNothing)
{
    ConfigManager manager;
    ASSERT_TRUE(manager.addProfile(QStringLiteral("Lab")));
    // Set after addProfile(), which would otherwise have moved the 5 out of the base store.
    manager.getConfigCore()->set(ConfigCore::keys().nImagesInRam, 5, false);
    ASSERT_TRUE(manager.setProfile(QStringLiteral("Lab")));
    manager.getConfigDriver()->set(ConfigDriver::keys().depth, 10, true);

    // A document that would change both profiles and add a third.
    QByteArray document = profilesDocument(manager, QString(), ConfigManager::kAllSets);
    // Gives Lab a new depth of 11, which must show only after the complete document has been read
    // at the end.
    document.replace("user=\"10\"", "user=\"11\"");
    document.replace("</VelmorConfiguration>",
        "<Profile name=\"New\"><Core><nImagesInRam user=\"7\" type=\"int\"/></Core></Profile>\n"
        "</VelmorConfiguration>");
    // Taken after the setup and before the first read, as the state to which each failed read is
    // compared.
    const auto files = snapshot();
    const QStringList profiles = manager.profileNames();

    std::vector<QByteArray> broken;
    // The cuts range from just behind the start to three bytes before the end, where only the
    // closing tag of the root is damaged and the profiles are already complete.
    for (int cut : {40, document.size() / 3, document.size() / 2, document.size() - 30, document.size() - 3})
        broken.push_back(document.left(cut));
    QByteArray invalid = document;
    // The error sits in the last profile, so the changes to the earlier ones must not have been
    // stored by the time it is found.
    invalid.replace("<nImagesInRam user=\"7\" type=\"int\"/>", "<nImagesInRam user=\"seven\" type=\"int\"/>");
    broken.push_back(invalid);
    QByteArray wrongType = document;
    // The number is fine but the type is not: a QStringList cannot be stored for an int key.
    wrongType.replace(
        "<nImagesInRam user=\"7\" type=\"int\"/>", "<nImagesInRam user=\"7\" type=\"QStringList\"/>");
    broken.push_back(wrongType);

    for (const QByteArray& xml : broken) {
        // Shows the last 60 characters of the document, enough to tell the cases apart in a
        // failure.
        SCOPED_TRACE(xml.right(60).toStdString());
        QStringList names;
        EXPECT_FALSE(readDocument(manager, xml, names));
        // No name may be reported, not even that of a profile which was complete before the error.
        EXPECT_TRUE(names.isEmpty());
        EXPECT_EQ(manager.profileNames(), profiles);
        EXPECT_EQ(snapshot(), files);
    }
    EXPECT_EQ(manager.getConfigDriver()->depth(), 10);

    // Settings dumps are read whole or not at all too.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(SettingsDump(1023, &manager).write(&buffer));
    QByteArray dump = buffer.data();
    dump.replace("<nImagesInRam default=\"4\" user=\"5\"", "<nImagesInRam default=\"4\" user=\"8\"");
    QBuffer truncated;
    // Half a dump is well-formed up to the cut, so only the missing end tells the reader to drop
    // it.
    truncated.setData(dump.left(dump.size() / 2));
    truncated.open(QIODevice::ReadOnly);
    EXPECT_FALSE(SettingsDump(1023, &manager).read(&truncated));
    EXPECT_EQ(snapshot(), files);

    // The whole document still reads.
    QStringList names;
    EXPECT_TRUE(readDocument(manager, document, names));
    // The names come in document order, with New last because it was inserted before the root's
    // end tag.
    EXPECT_EQ(names, (QStringList{"Lab", "default", "New"}));
    // Lab is still the current profile, and its new depth shows without selecting it again.
    EXPECT_EQ(manager.getConfigDriver()->depth(), 11);
}

TEST_F(ConfigManagerTest, DocumentWithAnotherRootOrUnknownElementsIsRead)
{
    ConfigManager manager;
    QStringList names;
    // An empty document has no root element and is refused.
    EXPECT_FALSE(readDocument(manager, "", names));
    // The root's name is not checked. Unknown elements are skipped, as are profiles with a missing
    // or empty name, and none of this makes the result false.
    EXPECT_TRUE(readDocument(manager,
        "<Other><Something/><Profile><Driver/></Profile><Profile name=\"\"/>"
        "<Profile name=\"Lab\"><Unknown><x/></Unknown>"
        "<Driver><laserDelay user=\"3\" type=\"int\"/></Driver></Profile></Other>",
        names));
    // Only the named profile is reported.
    EXPECT_EQ(names, QStringList{"Lab"});
    ASSERT_TRUE(manager.setProfile(QStringLiteral("Lab")));
    EXPECT_EQ(manager.getConfigDriver()->laserDelay(), 3);
}
