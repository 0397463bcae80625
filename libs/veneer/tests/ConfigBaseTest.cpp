#include "veneer/ConfigBase.h"
#include "SettingsFixture.h"
#include "veneer/ConfigKeys.h"

#include <QPoint>
#include <QXmlStreamWriter>

using pb_utilities::ConfigBase;
using pb_utilities::ConfigKey;
using pb_utilities::ConfigProperty;
using pb_utilities::PropertyMap;

namespace {

ConfigKey key(const char* name, const QVariant& defaultValue, const QVariant& minimum = QVariant(),
    const QVariant& maximum = QVariant())
{
    return {QString::fromLatin1(name), ConfigProperty(defaultValue, {minimum, maximum}, 0)};
}

const ConfigKey kLevel = key("level", 5, 0, 10);
const ConfigKey kRatio = key("ratio", 0.5, 0.0, 1.0);
const ConfigKey kHalfOpen = key("halfOpen", 5, QVariant(), 10);
const ConfigKey kName = key("name", QStringLiteral("plain"));
const ConfigKey kFlag = key("flag", false);
const ConfigKey kWhere = key("where", QPoint(-1, -1));

// A settings class of keys with ranges, which the program's key table does
// not have.
class RangedSettings : public ConfigBase {
public:
    explicit RangedSettings(const QString& group = QStringLiteral("Test"))
        : ConfigBase(false)
    {
        setGroup(group);
    }
    PropertyMap propertyMap() const override
    {
        PropertyMap keys;
        for (const ConfigKey* k : {&kLevel, &kRatio, &kHalfOpen, &kName, &kFlag, &kWhere})
            keys.emplace(k->first, k->second);
        return keys;
    }
};

class ConfigBaseTest : public SettingsFixture { };

} // namespace

TEST(ConfigProperty, ChecksTypesByTypeAndRangesOnlyForNumbersWithBothBounds)
{
    const struct {
        const ConfigKey& key;
        QVariant value;
        bool type;
        bool range;
    } cases[] = {
        {kLevel, 7, true, true},
        {kLevel, 0, true, true},
        {kLevel, 10, true, true},
        {kLevel, 10.5, true, false},
        {kLevel, -1, true, false},
        {kLevel, QStringLiteral("4"), true, true},
        {kName, QPoint(1, 2), false, true},
        {kRatio, 1.0, true, true},
        {kRatio, 1.25, true, false},
        {kHalfOpen, 1000, true, true}, // one bound missing: no range at all
        {kName, 12, true, true},
        {kFlag, QStringLiteral("yes"), true, true},
        {kWhere, 3, false, true},
        {configUi::jpegQuality, QPoint(1, 2), false, true},
        {configUi::jpegQuality, QStringLiteral("abc"), true, true}, // the type converts, not the value
        {configUi::jpegQuality, 1 << 30, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.first.toStdString() + " <- " + c.value.toString().toStdString());
        EXPECT_EQ(c.key.second.typeCheck(c.value), c.type);
        EXPECT_EQ(c.key.second.rangeCheck(c.value), c.range);
        EXPECT_EQ(c.key.second.propertyCheck(c.value), c.type && c.range);
        EXPECT_TRUE(c.key.second.versionCheck(c.value));
    }
    EXPECT_EQ(attributeError([] { kLevel.second.rangeCheck(QStringLiteral("abc")); }),
        "Cannot convert the setting to a double.");
    EXPECT_EQ(kLevel.second.type(), int(QMetaType::Int));
    EXPECT_EQ(configUi::renderingDelayFactorToDisableAlpha.second.type(), int(QMetaType::Float));
}

TEST_F(ConfigBaseTest, ReadsDefaultsUntilSetAndAgainAfterAReset)
{
    RangedSettings settings;
    RangedSettings other(QStringLiteral("Other"));
    EXPECT_EQ(settings.fullKey(kLevel.first), QStringLiteral("Test/level"));
    EXPECT_EQ(settings.get(kLevel, true), QVariant(5));
    EXPECT_FALSE(settings.get(kLevel, false).isValid());

    settings.set(kLevel, 7);
    settings.set(kName, QStringLiteral("changed"));
    other.set(kLevel, 9);
    EXPECT_EQ(settings.get(kLevel, false), QVariant(7));

    // Stored as passed: a text for an int key stays a text.
    settings.set(kLevel, QStringLiteral("8"));
    EXPECT_EQ(settings.get(kLevel, true).userType(), int(QMetaType::QString));
    EXPECT_EQ(
        rawStore(QSettings::UserScope)->value(QStringLiteral("Test/level")), QVariant(QStringLiteral("8")));

    settings.resetProperty(kLevel);
    EXPECT_EQ(settings.get(kLevel, true), QVariant(5));
    EXPECT_EQ(settings.get(kName, true), QVariant(QStringLiteral("changed")));

    settings.resetToFactoryDefaults();
    EXPECT_EQ(settings.get(kName, true), QVariant(QStringLiteral("plain")));
    EXPECT_EQ(other.get(kLevel, true), QVariant(9));
}

TEST_F(ConfigBaseTest, RefusedWritesThrowTheirMessageAndLeaveTheStoreAsItWas)
{
    RangedSettings settings;
    settings.set(kLevel, 3);
    settings.set(kRatio, 0.25);
    const QByteArray before = contents(userStoreFile());
    ASSERT_FALSE(before.isEmpty());

    const struct {
        const ConfigKey& key;
        QVariant value;
        const char* message;
    } cases[] = {
        {kLevel, QPoint(1, 2),
            "You tried to write a 'QPoint' in the setting 'level' which reguires a 'int'. Aborting"},
        {kLevel, QVariant(),
            "You tried to write a '' in the setting 'level' which reguires a 'int'. Aborting"},
        {kWhere, 3, "You tried to write a 'int' in the setting 'where' which reguires a 'QPoint'. Aborting"},
        {kLevel, 11,
            "Error writing 11 into parameter level: the value is out of the range [0, 10] . Aborting"},
        {kLevel, -0.5,
            "Error writing -0.5 into parameter level: the value is out of the range [0, 10] . Aborting"},
        {kRatio, 1.25,
            "Error writing 1.25 into parameter ratio: the value is out of the range [0, 1] . Aborting"},
        {kLevel, QStringLiteral("abc"), "Cannot convert the setting to a double."},
        {configUi::jpegQuality, QPoint(1, 2),
            "You tried to write a 'QPoint' in the setting 'jpegQuality' which reguires a 'int'. Aborting"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(attributeError([&] { settings.set(c.key, c.value); }), c.message);
    }
    EXPECT_EQ(contents(userStoreFile()), before);
    EXPECT_EQ(settings.get(kLevel, true), QVariant(3));
    EXPECT_EQ(settings.get(kRatio, true), QVariant(0.25));
    EXPECT_FALSE(settings.get(configUi::jpegQuality, false).isValid());
}

TEST_F(ConfigBaseTest, AStoredValueOutOfRangeFailsOnRead)
{
    rawStore(QSettings::UserScope)->setValue(QStringLiteral("Test/level"), 42);
    RangedSettings settings;
    EXPECT_EQ(attributeError([&] { settings.get(kLevel, true); }),
        "Error writing 42 into parameter level: the value is out of the range [0, 10] . Aborting");
}

TEST_F(ConfigBaseTest, ConversionsAcceptOnlyWhatTheySay)
{
    RangedSettings settings;
    EXPECT_TRUE(settings.variantToBool(QStringLiteral("TRUE")));
    EXPECT_FALSE(settings.variantToBool(QStringLiteral("False")));
    EXPECT_TRUE(settings.variantToBool(true));
    EXPECT_EQ(settings.variantToInt(QStringLiteral("-12")), -12);
    EXPECT_FLOAT_EQ(settings.variantToFloat(QStringLiteral("2.5")), 2.5f);
    EXPECT_DOUBLE_EQ(settings.variantToDouble(0.125), 0.125);

    const QVariantList words = settings.variantToVariantList(QStringLiteral(" a  b"));
    EXPECT_EQ(words, (QVariantList{QString(), QStringLiteral("a"), QStringLiteral("b")}));
    const QVariantList list{1, QStringLiteral("x")};
    EXPECT_EQ(settings.variantToVariantList(list), list);

    const struct {
        std::function<void()> convert;
        const char* message;
    } failures[] = {
        {[&] { settings.variantToBool(QStringLiteral("1")); }, "Cannot convert the setting to a boolean."},
        {[&] { settings.variantToBool(QStringLiteral("yes")); }, "Cannot convert the setting to a boolean."},
        {[&] { settings.variantToBool(QString()); }, "Cannot convert the setting to a boolean."},
        {[&] { settings.variantToBool(1); }, "Cannot convert the setting to a boolean."},
        {[&] { settings.variantToInt(QStringLiteral("abc")); }, "Cannot convert the setting to an int."},
        {[&] { settings.variantToFloat(QStringLiteral("abc")); }, "Cannot convert the setting to a float."},
        {[&] { settings.variantToDouble(QPoint(1, 1)); }, "Cannot convert the setting to a double."},
        {[&] { settings.variantToVariantList(7); }, "Cannot convert a int to a QVariantList."},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.message);
        EXPECT_EQ(attributeError(failure.convert), failure.message);
    }
}

TEST_F(ConfigBaseTest, AStoreThatCannotBeWrittenIsReportedNotSkipped)
{
    blockUserStore();
    RangedSettings settings;
    const std::string message = attributeError([&] { settings.set(kLevel, 4); });
    EXPECT_NE(message.find("Cannot write Test/level into the settings store"), std::string::npos) << message;
    EXPECT_EQ(settings.get(kLevel, true), QVariant(5));
}

TEST_F(ConfigBaseTest, ADamagedStoreIsNeitherWrittenNorReset)
{
    {
        RangedSettings settings;
        settings.set(kLevel, 2);
    }
    QFile file(userStoreFile());
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("Test/broken = int ???\n");
    file.close();
    const QByteArray damaged = contents(userStoreFile());

    RangedSettings settings;
    EXPECT_FALSE(attributeError([&] { settings.set(kLevel, 4); }).empty());
    EXPECT_EQ(contents(userStoreFile()), damaged);
}

TEST_F(ConfigBaseTest, AClassWithoutKeysExportsAnEmptyElement)
{
    class NoKeys : public ConfigBase {
    public:
        NoKeys()
            : ConfigBase(false)
        {
            setGroup(QStringLiteral("Empty"));
        }
        PropertyMap propertyMap() const override { return {}; }
    } settings;
    QString xml;
    QXmlStreamWriter writer(&xml);
    settings.writeToXmlFile(writer);
    EXPECT_EQ(xml, QStringLiteral("<Empty/>"));
}
