/*
 * Tests the settings manager on throwaway stores: defaults, typed reading and writing, and XML
 * export and import. ConfigManager is one shared object, so the fixture gives it new sets for
 * every test and takes its warning handler away at the end. Sets read through to the store, which
 * is why values written by one object or by an import show up in another. Import reports small
 * problems as warnings and returns false only when the input cannot be read.
 */
#include "services/settings/ConfigManager.h"

#include "testsupport/Application.h"

#include "keychain/InMemoryKeychain.h"
#include "keychain/Keychain.h"
#include "settings/TemporarySettingsFolders.h"
#include "settings/TypedSettings.h"
#include "veneer/Enums.h"
#include "veneer/Exceptions.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

using pb_utilities::ConfigManager;

namespace {

// Empty user stores, an in-memory keyring and fresh sets on them; warnings
// are kept instead of shown.
class ConfigManagerTest : public ::testing::Test {
protected:
    ConfigManagerTest()
    {
        testsupport::coreApplication();
        EXPECT_TRUE(m_folders.isValid());
        // The temporary folders and the keyring are members and so already in place here. Sets
        // left from an earlier test are replaced by ones made on the empty stores.
        manager()->createSets(ConfigManager::ESet_All);
        manager()->setWarningHandler(
            [this](const QString& title, const QString& text) { m_warnings.emplace_back(title, text); });
    }
    // The handler captures this fixture while the manager lives on, so it must be removed before
    // the fixture goes.
    ~ConfigManagerTest() override { manager()->setWarningHandler(nullptr); }

    static ConfigManager* manager() { return ConfigManager::instance(); }

    // Writes straight to the store, past the type check in set(). This is how a test gets text
    // under a key that should hold a number.
    static void store(const QString& key, const QVariant& value)
    {
        platform::settings::openStore(
            QSettings::UserScope, QStringLiteral("Velmor"), QStringLiteral("Quillpad.Settings"))
            ->setValue(key, value);
    }

    bool import(const QString& xml, QStringList& profiles)
    {
        // QBuffer works on this array without owning it, so the array must outlive the buffer.
        QByteArray bytes = xml.toUtf8();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        return manager()->readFromXml(&buffer, profiles);
    }

    platform::settings::TemporarySettingsFolders m_folders;
    platform::keychain::InMemoryKeychain m_keychain;
    // Refers to m_keychain and must stay declared after it, so that it is built later and
    // destroyed earlier.
    platform::keychain::ScopedKeychain m_useKeychain{m_keychain};
    std::vector<std::pair<QString, QString>> m_warnings;
};

// Builds a profile with a single setting. Only the user value and its type are given; import needs
// no default attribute.
QString visProfile(const QString& name, int cap)
{
    return QStringLiteral(
        R"(<Profile name="%1"><Vis><maxScanSizeInMB user="%2" type="int"/></Vis></Profile>)")
        .arg(name)
        .arg(cap);
}

} // namespace

TEST_F(ConfigManagerTest, FreshUserReadsTheDefaults)
{
    EXPECT_EQ(manager()->getConfigCore()->painterType(), pb_utilities::Enums::EPainter_Auto);
    EXPECT_EQ(manager()->getConfigDriver()->sourceMode(), pb_utilities::Enums::ESourceMode_White);
    EXPECT_EQ(manager()->getConfigVis()->maxScanSizeInMB(), 80);
    EXPECT_TRUE(manager()->getConfigUi());

    const pb_utilities::EnumMap enums = manager()->getConfigCore()->enumMap();
    ASSERT_EQ(enums.count("painterType"), 1u);
    EXPECT_STREQ(
        enums.at("painterType").valueToKey(pb_utilities::Enums::EPainter_QtOpenGL), "EPainter_QtOpenGL");
    // The number 2 is looked up directly, which ties the stored integer to its key name.
    // Renumbering the enumeration would change the meaning of settings already saved.
    EXPECT_STREQ(
        manager()->getConfigDriver()->enumMap().at("sourceMode").valueToKey(2), "ESourceMode_WhiteIRUV");
}

TEST_F(ConfigManagerTest, StoredValuesAreReadAndNonIntegersHandledPerKey)
{
    manager()->getConfigVis()->set(configVis::maxScanSizeInMB, 120);
    manager()->getConfigCore()->set(configCore::painterType, pb_utilities::Enums::EPainter_Qt);
    // A set built on the spot finds the value, so set() wrote it to the store and not just into
    // the manager's own object.
    EXPECT_EQ(pb_utilities::ConfigVis().maxScanSizeInMB(), 120);
    EXPECT_EQ(manager()->getConfigCore()->painterType(), pb_utilities::Enums::EPainter_Qt);

    // A value of another type is refused outright.
    EXPECT_THROW(manager()->getConfigVis()->set(configVis::maxScanSizeInMB, QPoint(1, 2)),
        pb_utilities::Exceptions::ConfigAttributeException);
    // The refused value must leave the earlier one in place.
    EXPECT_EQ(manager()->getConfigVis()->maxScanSizeInMB(), 120);

    // Text that is no number: the enumeration keys fall back to 0, the size cap refuses.
    store("Core/painterType", "fast");
    store("Driver/sourceMode", "bright");
    store("Vis/maxScanSizeInMB", "lots");
    EXPECT_EQ(manager()->getConfigCore()->painterType(), 0);
    EXPECT_EQ(manager()->getConfigDriver()->sourceMode(), 0);
    // Caught by hand because the code and the message of the exception are checked too, which
    // EXPECT_THROW cannot do.
    try {
        manager()->getConfigVis()->maxScanSizeInMB();
        ADD_FAILURE() << "no exception";
    } catch (const pb_utilities::Exceptions::ConfigAttributeException& e) {
        EXPECT_EQ(e.errorCode(), 6001);
        EXPECT_EQ(e.message(), "Cannot convert the setting to an int.");
    }
}

TEST_F(ConfigManagerTest, ExportWritesEverySetInNameOrder)
{
    // Making one set anew must not drop the other three, as the export below still has to list all
    // four.
    manager()->createSets(ConfigManager::ESet_Vis);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(manager()->writeToXml(&buffer));

    QXmlStreamReader reader(buffer.data());
    ASSERT_TRUE(reader.readNextStartElement());
    EXPECT_EQ(reader.name(), QLatin1String("VelmorQuillpadConfiguration"));
    QStringList sets;
    while (reader.readNextStartElement()) {
        sets << reader.name().toString();
        // Skips the settings inside the set, so the loop visits only direct children of the root
        // and ends at its closing tag.
        reader.skipCurrentElement();
    }
    EXPECT_FALSE(reader.hasError());
    EXPECT_EQ(sets, (QStringList{"Core", "Driver", "Ui", "Vis"}));
    // The export writes the default beside the user value, even when the user has changed nothing.
    EXPECT_TRUE(buffer.data().contains(R"(<maxScanSizeInMB default="80" user="80" type="int")"));

    // The folder does not exist, so the file cannot be opened. The failure shows both as false and
    // as one warning that names the path.
    EXPECT_FALSE(manager()->saveToXmlFile(m_folders.root() + "/missing/settings.xml"));
    ASSERT_EQ(m_warnings.size(), 1u);
    EXPECT_EQ(m_warnings[0].first, "ConfigXmlWriter");
    EXPECT_TRUE(m_warnings[0].second.startsWith(
        "Cannot write file " + m_folders.root() + "/missing/settings.xml:\n"));

    // An export holds no profiles: importing it reads nothing and warns per set.
    const QString file = m_folders.root() + "/settings.xml";
    ASSERT_TRUE(manager()->saveToXmlFile(file));
    // The old entry shows that loading clears the list it is given instead of adding to it.
    QStringList profiles{"stale"};
    EXPECT_TRUE(manager()->loadFromXmlFile(file, profiles));
    EXPECT_TRUE(profiles.isEmpty());
    // One warning from the failed save plus one for each of the four sets, which stand directly
    // under the root and not inside a profile. Loading still counts as successful.
    EXPECT_EQ(m_warnings.size(), 5u);
}

TEST_F(ConfigManagerTest, ImportReadsProfilesInOrderAndTheLastOneWins)
{
    // Holding the shared pointer keeps this set alive after the import has replaced it in the
    // manager.
    const std::shared_ptr<pb_utilities::ConfigVis> earlier = manager()->getConfigVis();
    QStringList profiles;
    ASSERT_TRUE(import("<Settings>" + visProfile("a", 100) + visProfile("b", 200) + "</Settings>", profiles));
    EXPECT_EQ(profiles, (QStringList{"a", "b"}));
    EXPECT_TRUE(m_warnings.empty());
    // Both profiles write the same key, 100 and then 200, so the order in the file decides the
    // result.
    EXPECT_EQ(manager()->getConfigVis()->maxScanSizeInMB(), 200);
    EXPECT_NE(manager()->getConfigVis(), earlier) << "each profile starts from fresh sets";
    EXPECT_EQ(earlier->maxScanSizeInMB(), 200) << "sets read the store, not a copy";
}

TEST_F(ConfigManagerTest, ImportSkipsWhatIsNoNamedProfileOrKnownSet)
{
    // Four things are passed over with a warning: a profile without a name, one with an empty
    // name, a set outside any profile and the unknown set Lens. The Core set after Lens is still
    // read, so an unknown set does not end its profile.
    const QString xml
        = QStringLiteral("<Settings>\n"
                         "<Profile><Vis><maxScanSizeInMB user=\"1\" type=\"int\"/></Vis></Profile>\n"
                         "<Profile name=\"\"/>\n"
                         "<Vis/>\n"
                         "<Profile name=\"p\"><Lens><zoom user=\"2\" type=\"int\"/></Lens>"
                         "<Core><painterType user=\"3\" type=\"int\"/></Core></Profile>\n"
                         "</Settings>");
    QStringList profiles;
    ASSERT_TRUE(import(xml, profiles));
    EXPECT_EQ(profiles, QStringList{"p"});
    ASSERT_EQ(m_warnings.size(), 4u);
    for (const auto& warning : m_warnings) {
        EXPECT_EQ(warning.first, "readFromXml");
        EXPECT_TRUE(QRegularExpression("^error in line \\d+, column \\d+$").match(warning.second).hasMatch())
            << warning.second.toStdString();
    }
    EXPECT_TRUE(m_warnings[0].second.startsWith("error in line 2,"));
    EXPECT_EQ(manager()->getConfigCore()->painterType(), pb_utilities::Enums::EPainter_QtOpenGL);
    // Still the default: the value 1 in the nameless profile must not reach the store.
    EXPECT_EQ(manager()->getConfigVis()->maxScanSizeInMB(), 80);
}

TEST_F(ConfigManagerTest, ImportFailsOnUnreadableInput)
{
    struct Case {
        const char* name;
        QString xml;
        QStringList profiles;
    };
    // A profile is listed as soon as it is begun, so the list shows how far the reading came. A
    // bad value stops the import inside "x" and "y" is never reached; the broken document still
    // lists "b" although it has no end.
    const std::vector<Case> cases{
        {"empty document", "", {}},
        {"value of the wrong type",
            R"(<S><Profile name="x"><Vis><maxScanSizeInMB user="many" type="int"/></Vis></Profile>)"
            R"(<Profile name="y"/></S>)",
            {"x"}},
        {"document that breaks off", "<S>" + visProfile("a", 90) + "<Profile name=\"b\"><Vis>", {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList profiles;
        EXPECT_FALSE(import(c.xml, profiles));
        EXPECT_EQ(profiles, c.profiles);
    }
    // This getter throws when the stored text is no number, so the line also requires that the
    // failed imports have left a readable value behind.
    EXPECT_NE(manager()->getConfigVis()->maxScanSizeInMB(), 0);

    QStringList profiles;
    EXPECT_FALSE(manager()->loadFromXmlFile(m_folders.root() + "/none.xml", profiles));
    // A null device is reported as a failure like any other unreadable input, and the list of
    // profiles may be left out.
    EXPECT_FALSE(manager()->readFromXml(nullptr));
}
