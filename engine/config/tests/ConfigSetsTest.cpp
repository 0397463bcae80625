/*
 * Checks the configuration sets against their key records, the exported XML and the settings
 * store. The first half builds two lists for a set, its key records and the results of its
 * getters, and compares them name by name, so a key, default or getter that drifts apart from the
 * others is reported. The later tests write values through a set, an XML document or a raw store
 * and read them back through the getters. They share the fixture's temporary home, and a raw store
 * writes to the same storage the sets read, so values must be in place before the getter under
 * test is called.
 */
#include "ConfigTestHome.h"
#include "config/ConfigCalibrationBase.h"
#include "config/ConfigCore.h"
#include "config/ConfigDriver.h"
#include "config/ConfigHWSetup.h"
#include "config/ConfigOptModVal.h"
#include "config/ConfigSynthesizer.h"
#include "config/ConfigVis.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <map>
#include <set>

using namespace Utilities;

namespace {

QVariant toVariant(int value)
{
    return value;
}
QVariant toVariant(bool value)
{
    return value;
}
QVariant toVariant(float value)
{
    return value;
}
QVariant toVariant(double value)
{
    return value;
}
QVariant toVariant(const QString& value)
{
    return value;
}
// Turns a vector into a QVariantList, whose type isDefault later uses to tell list getters from
// scalar ones.
template <typename T> QVariant toVariant(const std::vector<T>& values)
{
    QVariantList list;
    for (const T& value : values)
        list.append(QVariant::fromValue(value));
    return list;
}

using Results = std::map<QString, QVariant>;

// Getter results of every key of a set, by key text.
#define QP_COLLECT_GETTER(name, ...) results[QStringLiteral(#name)] = toVariant(set.name());

// Left without a body, so a set type that has no specialisation below fails to build instead of
// yielding an empty result.
template <class Set> Results gettersOf(const Set& set);
template <> Results gettersOf(const ConfigCore& set)
{
    Results results;
    // The key list applies the macro to its entries, and each one stores a getter's result under
    // the key's own text. A key added to the list is therefore collected here without an edit; the
    // macro ignores whatever an entry carries after the name.
    QP_CONFIG_CORE_KEYS(QP_COLLECT_GETTER)
    return results;
}
template <> Results gettersOf(const ConfigDriver& set)
{
    Results results;
    QP_CONFIG_DRIVER_KEYS(QP_COLLECT_GETTER)
    return results;
}
template <> Results gettersOf(const ConfigSynthesizer& set)
{
    Results results;
    QP_CONFIG_SYNTHESIZER_KEYS(QP_COLLECT_GETTER)
    return results;
}
template <> Results gettersOf(const ConfigHWSetup& set)
{
    Results results;
    QP_CONFIG_HWSETUP_KEYS(QP_COLLECT_GETTER)
    return results;
}
template <> Results gettersOf(const ConfigVis& set)
{
    Results results;
    QP_CONFIG_VIS_KEYS(QP_COLLECT_GETTER)
    return results;
}
template <> Results gettersOf(const ConfigOptModVal& set)
{
    Results results;
    QP_CONFIG_OPTMODVAL_KEYS(QP_COLLECT_GETTER)
    return results;
}
// Serves both ConfigCalibration and ConfigValidation. A specialisation is chosen by the exact
// template argument, so callers have to name the base class, as viewOf does through its second
// parameter.
template <> Results gettersOf(const ConfigCalibrationBase& set)
{
    Results results;
    QP_CONFIG_CALIBRATION_KEYS(QP_COLLECT_GETTER)
    return results;
}

// A set with its key records (which some sets own) and getter results.
struct SetView {
    // Keeps the set alive as long as the view, because the key pointers below may point into
    // records the set owns.
    std::shared_ptr<ConfigBase> set;
    std::vector<const ConfigKey*> keys;
    Results getters;
};

// Set is the type that gets constructed and Base the one gettersOf is specialised for. They differ
// just for the two calibration sets.
template <class Set, class Base = Set> SetView viewOf(const QString& profile)
{
    auto set = std::make_shared<Set>(profile);
    return {set, set->keys().all(), gettersOf<Base>(*set)};
}

} // namespace

using ConfigSetsTest = ConfigTestHome;

namespace {

// Whether `text` holds the same numbers as `list`, one word each.
bool sameNumbers(const QString& text, const QVariantList& list)
{
    // Empty parts are dropped, so extra spaces in a default do not count as numbers: " 8 28" gives
    // two words.
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Comparing the counts first also keeps list[i] within bounds in the loop.
    if (words.size() != list.size())
        return false;
    for (int i = 0; i < words.size(); ++i) {
        bool number = false;
        const double expected = words[i].toDouble(&number);
        // Items may be floats: compare at a float's precision.
        if (!number || !qFuzzyCompare(1.0f + list[i].toFloat(), 1.0f + static_cast<float>(expected)))
            return false;
    }
    return true;
}

// Whether a getter's result is the key's default read through the getter's
// own type: numbers in a float keep a float's precision, lists come from
// the words of a text default.
bool isDefault(const QVariant& result, const QVariant& defaultValue)
{
    if (result.userType() == QMetaType::QVariantList)
        return sameNumbers(defaultValue.toString(), result.toList());
    // Works on a copy because convert() changes the variant in place.
    QVariant converted = defaultValue;
    if (!converted.convert(result.userType()))
        return false;
    // One is added to both sides because qFuzzyCompare uses a relative tolerance, which is useless
    // when one side is zero. With 0 and 0 it compares 1 with 1.
    if (result.userType() == QMetaType::Float)
        return qFuzzyCompare(1.0f + result.toFloat(), 1.0f + converted.toFloat());
    if (result.userType() == QMetaType::Double)
        return qFuzzyCompare(1.0 + result.toDouble(), 1.0 + converted.toDouble());
    return result == converted;
}

} // namespace

// The key records are the one table of keys and defaults: on an empty store
// every getter returns its record's default, and every default has the type
// its record declares.
TEST_F(ConfigSetsTest, EveryKeyOfEverySetHasItsDefault)
{
    std::map<QString, SetView> views;
    views["Core"] = viewOf<ConfigCore>(QString());
    views["Driver"] = viewOf<ConfigDriver>(QString());
    views["Synthesizer"] = viewOf<ConfigSynthesizer>(QString());
    views["HWSetup"] = viewOf<ConfigHWSetup>(QString());
    views["Visualizer"] = viewOf<ConfigVis>(QString());
    views["OpticalModuleValidator"] = viewOf<ConfigOptModVal>(QString());
    // The calibration sets are opened with a profile name, so their defaults are also checked
    // through a profile whose store is still empty.
    views["Calibration"] = viewOf<ConfigCalibration, ConfigCalibrationBase>(QStringLiteral("Lab"));
    views["Validation"] = viewOf<ConfigValidation, ConfigCalibrationBase>(QStringLiteral("Lab"));

    for (const auto& [group, view] : views) {
        // Without keys the loop below would run zero times and the set would pass unchecked.
        ASSERT_FALSE(view.keys.empty()) << group.toStdString();
        std::set<QString> names;
        for (const ConfigKey* key : view.keys) {
            SCOPED_TRACE(group.toStdString() + "/" + key->key.toStdString());
            // insert() reports false in second when the name is already present, which exposes a
            // key listed twice.
            EXPECT_TRUE(names.insert(key->key).second) << "named twice";
            const QVariant& defaultValue = key->property.defaultValue();
            ASSERT_TRUE(defaultValue.isValid());
            EXPECT_EQ(key->property.type(), defaultValue.userType());
            EXPECT_FALSE(key->property.minimum().isValid() || key->property.maximum().isValid());
            const auto getter = view.getters.find(key->key);
            // Has to be an ASSERT, since the iterator is dereferenced in the next check.
            ASSERT_NE(getter, view.getters.end()) << "no getter";
            EXPECT_TRUE(isDefault(getter->second, defaultValue))
                << "getter " << getter->second.toString().toStdString() << ", default "
                << defaultValue.toString().toStdString();
        }
        // The loop has shown that each key has a getter. With unique names, equal sizes then leave
        // no room for a getter whose key is absent from the records.
        EXPECT_EQ(names.size(), view.getters.size()) << group.toStdString() << ": a getter without a key";
    }
    // Defaults that other parts of the system rely on.
    EXPECT_EQ(views["Core"].getters.at(QStringLiteral("configFile")), QVariant(QStringLiteral("config.xml")));
}

namespace {

// The key elements of a set's exported element, in document order.
QStringList exportedKeys(ConfigBase& set)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter writer(&buffer);
    set.writeToXmlFile(writer);
    QXmlStreamReader reader(buffer.data());
    // Steps onto the set's own element; the loop then visits its direct children.
    reader.readNextStartElement();
    QStringList keys;
    while (reader.readNextStartElement()) {
        keys << reader.name().toString();
        // Moves past the end of the key element. Otherwise the next readNextStartElement() would
        // meet that end tag, return false and stop the list after the first key.
        reader.skipCurrentElement();
    }
    return keys;
}

} // namespace

// Compares three sources for each set: the key records, the exported document and the property
// map.
TEST_F(ConfigSetsTest, PropertyMapsAndExportOrder)
{
    ConfigCore core{QString()};
    ConfigDriver driver{QString()};
    ConfigSynthesizer synthesizer{QString()};
    ConfigHWSetup hardware{QString()};
    ConfigVis vis{QString()};
    ConfigOptModVal validator{QString()};
    ConfigCalibration calibration{QString()};
    ConfigValidation validation{QString()};
    // Every key record is exported, in the order of its name, but the one
    // record kept out of the documents on purpose.
    const std::pair<ConfigBase*, std::vector<const ConfigKey*>> sets[] = {{&core, core.keys().all()},
        {&driver, driver.keys().all()}, {&synthesizer, synthesizer.keys().all()},
        {&hardware, hardware.keys().all()}, {&vis, vis.keys().all()}, {&validator, validator.keys().all()},
        {&calibration, calibration.keys().all()}, {&validation, validation.keys().all()}};
    for (const auto& [set, records] : sets) {
        SCOPED_TRACE(set->group().toStdString());
        QStringList expected;
        for (const ConfigKey* record : records)
            if (record->key != QLatin1String("nImagesToScanMaxObsolete"))
                expected << record->key;
        // QString sorts by character code, so capitals come before lower-case letters. The export
        // has to follow the same order.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(exportedKeys(*set), expected);
        EXPECT_EQ(set->propertyMap().keys(), expected);
    }
    EXPECT_FALSE(core.propertyMap().contains(QStringLiteral("nImagesToScanMaxObsolete")));
    // These fixed names pin both ends of the order without relying on the records the expectation
    // above was built from.
    EXPECT_EQ(exportedKeys(synthesizer).front(), QStringLiteral("fileSettingsTXT"));
    EXPECT_EQ(exportedKeys(synthesizer).back(), QStringLiteral("smoothingSigma"));

    // The enumeration maps name enumerations of Utilities::Enums by key.
    EXPECT_EQ(
        core.enumMap().keys(), QStringList({"fastTrackStrategy", "painterType", "qualityTrackStrategy"}));
    EXPECT_STREQ(core.enumMap().value(QStringLiteral("painterType")).name(), "EPainterType");
    // value() returns a default-constructed entry for an absent key, so this holds whether the key
    // is missing or maps to an invalid enumeration.
    EXPECT_FALSE(driver.enumMap().value(QStringLiteral("mirrorConfiguration")).isValid());
    EXPECT_STREQ(validator.enumMap().value(QStringLiteral("autoSaveMode")).name(), "EAutoSaveMode");
    EXPECT_STREQ(
        calibration.enumMap().value(QStringLiteral("particleCheckerMode")).name(), "EParticleCheckerMode");
    EXPECT_TRUE(synthesizer.enumMap().isEmpty() && hardware.enumMap().isEmpty() && vis.enumMap().isEmpty());

    // The type attribute follows each set's own default.
    EXPECT_EQ(
        calibration.propertyMap().value(QStringLiteral("colorCheckerAreaMin")).defaultValue().typeName(),
        QByteArray("double"));
    EXPECT_EQ(validation.propertyMap().value(QStringLiteral("colorCheckerAreaMin")).defaultValue().typeName(),
        QByteArray("int"));
}

TEST_F(ConfigSetsTest, UnexportedCoreKeyStillWorksAndIsSkippedOnImport)
{
    ConfigCore core{QString()};
    // The last argument false writes to the base store instead of a profile's own.
    core.set(ConfigCore::keys().nImagesToScanMaxObsolete, 1500, false);
    EXPECT_EQ(core.nImagesToScanMaxObsolete(), 1500);
    QXmlStreamReader reader(QByteArray("<Core><nImagesToScanMaxObsolete user=\"9\" type=\"int\"/>"
                                       "<nImagesInRam user=\"6\" type=\"int\"/></Core>"));
    // The reader must stand on the group's start element before it is handed to the set.
    reader.readNextStartElement();
    EXPECT_TRUE(core.readFromXmlFile(reader));
    EXPECT_EQ(core.nImagesInRam(), 6);
    // The import cleared the group; the skipped key was not written again.
    EXPECT_EQ(core.nImagesToScanMaxObsolete(), 2000);
}

// The same bad text gives different results by key: some getters fall back to 0, some throw, and
// lists put a zero in place of the bad item.
TEST_F(ConfigSetsTest, GettersConvertStoredValuesByTheirKind)
{
    // Values as another program or an older version may have left them.
    auto base = rawStore(QStringLiteral("Quillpad.Settings"));
    base->setValue(QStringLiteral("Core/fastTrackStrategy"), QStringLiteral("abc"));
    base->setValue(QStringLiteral("Core/painterType"), 7);
    base->setValue(QStringLiteral("Core/nFeaturesMin"), QStringLiteral("abc"));
    base->setValue(QStringLiteral("Driver/mirrorConfiguration"), QStringLiteral("x"));
    base->setValue(QStringLiteral("HWSetup/distortionModel"), QStringLiteral("x"));
    base->setValue(QStringLiteral("HWSetup/camToLeftMouseVec"), QStringLiteral("0.5 x"));
    // The leading space makes an empty first word, which counts as an item here: "", 5, x, 5, 0 is
    // read as 0, 5, 0, 5, 0.
    base->setValue(QStringLiteral("Calibration/nurbsIgnoreBorders"), QStringLiteral(" 5 x 5 0"));
    base->setValue(QStringLiteral("Calibration/colorCheckerErrorIsFatal"), QStringLiteral("0"));
    base->setValue(QStringLiteral("Calibration/roiValidatorErrorIsFatal"), QStringLiteral("maybe"));
    base->setValue(QStringLiteral("Calibration/colorEnableAnisotropicFiltering"), QStringLiteral("maybe"));
    base->setValue(QStringLiteral("Visualizer/blendingBorders"), QVariantList{0.5, QStringLiteral("y")});
    // Writes the values out before the sets are constructed and read them.
    base->sync();

    ConfigCore core{QString()};
    EXPECT_EQ(core.fastTrackStrategy(), 0);
    EXPECT_EQ(core.painterType(), 7);
    EXPECT_THROW(core.nFeaturesMin(), Exceptions::ConfigAttributeException);
    EXPECT_EQ(ConfigDriver{QString()}.mirrorConfiguration(), 0);
    ConfigHWSetup hardware{QString()};
    EXPECT_EQ(hardware.distortionModel(), 0);
    EXPECT_EQ(hardware.camToLeftMouseVec(), (std::vector<double>{0.5, 0.0}));
    ConfigCalibration calibration{QString()};
    EXPECT_EQ(calibration.nurbsIgnoreBorders(), (std::vector<int>{0, 5, 0, 5, 0}));
    EXPECT_FALSE(calibration.colorCheckerErrorIsFatal());
    // "maybe" reads as true here but makes the next getter throw, so the two flags are not
    // converted alike.
    EXPECT_TRUE(calibration.roiValidatorErrorIsFatal());
    EXPECT_THROW(calibration.colorEnableAnisotropicFiltering(), Exceptions::ConfigAttributeException);
    EXPECT_EQ(ConfigVis{QString()}.blendingBorders(), (std::vector<float>{0.5f, 0.0f}));
}

// A list with too few or too many numbers is replaced as a whole, neither padded nor cut: one
// number for camToRightMouseVec gives its default pair, and four smoothing factors give the
// default three.
TEST_F(ConfigSetsTest, FixedSizeListsOfTheWrongLengthFallBackToTheirDefault)
{
    ConfigHWSetup hardware{QString()};
    ConfigCalibration calibration{QString()};
    hardware.set(hardware.keys().clipOffset, QStringLiteral(" 8 28 8 12"), false);
    hardware.set(hardware.keys().camToRightMouseVec, QStringLiteral("0.1"), false);
    calibration.set(calibration.keys().nurbsSmoothingFactors, QStringLiteral("40 40 40 40"), false);
    EXPECT_EQ(hardware.clipOffset(), (std::vector<int>{8, 28, 8, 12}));
    EXPECT_EQ(hardware.camToRightMouseVec(), (std::vector<double>{0.025, -0.014}));
    EXPECT_EQ(calibration.nurbsSmoothingFactors(), (std::vector<double>{50.0, 50.0, 50.0}));

    hardware.set(hardware.keys().clipOffset, QStringLiteral("1 2 3 4"), false);
    EXPECT_EQ(hardware.clipOffset(), (std::vector<int>{1, 2, 3, 4}));
    // The temporary store is destroyed at the end of the statement, which flushes it. The existing
    // set must then see the new list, so a getter may not cache its first result.
    rawStore(QStringLiteral("Quillpad.Settings"))
        ->setValue(QStringLiteral("HWSetup/clipOffset"), QVariantList{4, 3, 2, 1});
    EXPECT_EQ(hardware.clipOffset(), (std::vector<int>{4, 3, 2, 1}));
}

// With true as last argument a value stays in the profile: Lab reads 10 while the plain set keeps
// 150. With false it goes to the base store, where a profile without its own value finds it.
TEST_F(ConfigSetsTest, InstancesOfTwoProfilesShareTheBaseStore)
{
    ConfigHWSetup lab(QStringLiteral("Lab"));
    ConfigHWSetup plain{QString()};
    lab.set(lab.keys().gainR, 10, true);
    EXPECT_EQ(lab.gainR(), 10);
    EXPECT_EQ(plain.gainR(), 150);
    plain.set(plain.keys().productString, QStringLiteral("EProduct_KORA_WIRELESS"), false);
    EXPECT_EQ(lab.productString(), QStringLiteral("EProduct_KORA_WIRELESS"));
    ConfigVis empty{QString()};
    ConfigVis named(QStringLiteral("default"));
    empty.set(ConfigVis::keys().enableColors, false, false);
    EXPECT_FALSE(named.enableColors());
}

// An override in the Lab profile must leave the hash unchanged, while the calibration and
// validation sets must differ from each other.
TEST_F(ConfigSetsTest, ParametersHashFingerprintsTheDefaults)
{
    ConfigCalibration first{QString()};
    ConfigCalibration second(QStringLiteral("Lab"));
    second.set(second.keys().offCenterTolerance, 0.5f, true);
    ConfigValidation validation{QString()};
    EXPECT_EQ(first.parametersHash().size(), 16);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[0-9a-f]{16}$")).match(first.parametersHash()).hasMatch());
    EXPECT_EQ(first.parametersHash(), second.parametersHash());
    EXPECT_NE(first.parametersHash(), validation.parametersHash());
}

// Compares just the tail of the path, leaving its root open.
TEST_F(ConfigSetsTest, DataPathEndsInTheValidatorFolder)
{
    EXPECT_TRUE(
        ConfigOptModVal{QString()}.dataPath().endsWith(QStringLiteral("/Quillpad/OpticalModuleValidator")));
}
