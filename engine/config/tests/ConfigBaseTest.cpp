/*
 * Tests ConfigBase through a small set of four keys: how values are looked up in the base store,
 * the profile store and the defaults, which writes are refused, how values convert, and how a set
 * is written to and read from XML. The tests reach the store files directly through the fixture's
 * rawStore() and settingsFolder() to check what really was stored. Two helpers turn exceptions
 * into message texts and feed XML fragments to a set.
 */
#include "config/ConfigBase.h"
#include "ConfigTestHome.h"
#include "config/ConfigAttributeException.h"

#include <QBuffer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <atomic>
#include <thread>

using Utilities::ConfigBase;
using Utilities::ConfigKey;
using Utilities::ConfigProperty;
using Utilities::rangeType;
using Utilities::Exceptions::ConfigAttributeException;

namespace {

// A set with the kinds of keys the real sets have, and ranges, which they
// have not.
class TestSet : public ConfigBase {
public:
    explicit TestSet(const QString& profile)
        : ConfigBase(profile)
    {
        // Becomes the prefix of the stored keys, as in "Test/count", and the name of the XML
        // element.
        setGroup(QStringLiteral("Test"));
    }

    static const ConfigKey& count()
    {
        // An int default with int bounds, so both the type check and the range check apply to this
        // key.
        static const ConfigKey key(QStringLiteral("count"), ConfigProperty(5, rangeType(0, 10)));
        return key;
    }
    static const ConfigKey& ratio()
    {
        // The f suffix makes this a float key. Its bounds are written to XML but not enforced,
        // which a later test shows by storing 42.
        static const ConfigKey key(QStringLiteral("ratio"), ConfigProperty(0.5f, rangeType(0.0, 1.0)));
        return key;
    }
    static const ConfigKey& flag()
    {
        static const ConfigKey key(QStringLiteral("flag"), ConfigProperty(false));
        return key;
    }
    static const ConfigKey& name()
    {
        static const ConfigKey key(QStringLiteral("name"), ConfigProperty(QStringLiteral("text")));
        return key;
    }

    QMap<QString, ConfigProperty> propertyMap() const override
    {
        QMap<QString, ConfigProperty> map;
        // The map sorts by key text, so the order of this list has no effect on the XML output.
        for (const ConfigKey* key : {&count(), &ratio(), &flag(), &name()})
            map.insert(key->key, key->property);
        return map;
    }
};

// Gives an empty string when no message is attached to the exception, so a comparison fails
// instead of crashing.
std::string messageOf(const ConfigAttributeException& e)
{
    const std::string* message = boost::get_error_info<Utilities::Exceptions::tag_error_message>(e);
    return message ? *message : std::string();
}

// Runs the callable and returns the message of the exception it must throw, checking the error
// code on the way. Without an exception it records a failure and returns an empty string, and the
// test goes on.
template <class F> std::string thrownMessage(F&& f)
{
    try {
        f();
    } catch (const ConfigAttributeException& e) {
        EXPECT_EQ(e.errorCode(), 6001);
        return messageOf(e);
    }
    ADD_FAILURE() << "no ConfigAttributeException";
    return {};
}

QByteArray setElement(const QByteArray& children, const QByteArray& group = "Test")
{
    return "<" + group + ">" + children + "</" + group + ">";
}

bool readElement(ConfigBase& set, const QByteArray& xml, bool toProfile = true)
{
    QXmlStreamReader reader(xml);
    // readFromXml() expects the reader to stand on the set's start element, so it is moved there
    // first.
    reader.readNextStartElement();
    return set.readFromXml(reader, toProfile);
}

} // namespace

using ConfigBaseTest = ConfigTestHome;

TEST_F(ConfigBaseTest, BaseStoreWinsOverProfileStoreWhichWinsOverDefault)
{
    TestSet lab(QStringLiteral("Lab"));
    EXPECT_EQ(lab.get(TestSet::count(), true), QVariant(5));
    // With false as second argument the default is left out, and an invalid QVariant shows that
    // neither store holds the key.
    EXPECT_FALSE(lab.get(TestSet::count(), false).isValid());

    lab.set(TestSet::count(), 7, true);
    EXPECT_EQ(lab.get(TestSet::count(), true), QVariant(7));
    // Goes into the base store and hides the 7 in the profile store without replacing it.
    lab.set(TestSet::count(), 9, false);
    EXPECT_EQ(lab.get(TestSet::count(), true), QVariant(9));

    // Another object on the same stores sees both at once.
    TestSet other(QStringLiteral("Lab"));
    EXPECT_EQ(other.get(TestSet::count(), true), QVariant(9));

    // Removes only the base value 9, so the profile's 7 shows again.
    lab.resetProperty(TestSet::count());
    EXPECT_EQ(lab.get(TestSet::count(), true), QVariant(7));
    // With the profile's value gone as well, the lookup falls through to the default 5.
    rawStore(QStringLiteral("Quillpad.Profiles.Lab"))->remove(QStringLiteral("Test/count"));
    EXPECT_EQ(lab.get(TestSet::count(), true), QVariant(5));
    EXPECT_FALSE(lab.get(TestSet::count(), false).isValid());
}

TEST_F(ConfigBaseTest, DefaultProfileInEveryCaseUsesOnlyTheBaseStore)
{
    for (const QString& profile :
        {QString(), QStringLiteral("default"), QStringLiteral("Default"), QStringLiteral("DEFAULT")}) {
        SCOPED_TRACE(profile.toStdString());
        TestSet set(profile);
        // The texts differ from round to round ("!", "default!", "Default!", "DEFAULT!"), so a
        // value left by the previous round cannot satisfy the check.
        set.set(TestSet::name(), profile + QStringLiteral("!"), true);
        EXPECT_EQ(rawStore(QStringLiteral("Quillpad.Settings"))->value(QStringLiteral("Test/name")),
            QVariant(profile + QStringLiteral("!")));
        EXPECT_TRUE(set.getFileName().endsWith(QStringLiteral("/Velmor/Quillpad.Settings.tconf")));
    }
    EXPECT_FALSE(QFile::exists(settingsFolder() + QStringLiteral("/Quillpad.Profiles.Default.tconf")));

    TestSet lab(QStringLiteral("Lab"));
    // The counterpart: a named profile does get a file of its own.
    lab.set(TestSet::name(), QStringLiteral("lab"), true);
    EXPECT_TRUE(QFile::exists(settingsFolder() + QStringLiteral("/Quillpad.Profiles.Lab.tconf")));
}

TEST_F(ConfigBaseTest, RefusedWritesChangeNothing)
{
    TestSet set(QStringLiteral("Lab"));
    struct Case {
        const ConfigKey& key;
        QVariant value;
        const char* message;
    };
    // The messages are compared in full, so a change of wording must be made here too. The value
    // -0.5 tests that the range is checked before any rounding to int, which would give 0 and
    // pass.
    const Case cases[] = {
        {TestSet::flag(), QVariantList{1, 2},
            "You tried to write a 'QVariantList' in the setting 'flag' which reguires a 'bool'. Aborting"},
        {TestSet::count(), 11,
            "Error writing 11 into parameter count: the value is out of the range [0, 10] . Aborting"},
        {TestSet::count(), -0.5,
            "Error writing -0.5 into parameter count: the value is out of the range [0, 10] . Aborting"},
        // A text that is no number would only fail later, in a getter.
        {TestSet::count(), QStringLiteral("abc"),
            "You tried to write a 'QString' in the setting 'count' which reguires a 'int'. Aborting"},
        {TestSet::ratio(), QStringLiteral("1,5"),
            "You tried to write a 'QString' in the setting 'ratio' which reguires a 'float'. Aborting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        for (bool toProfile : {true, false}) {
            EXPECT_EQ(thrownMessage([&] { set.set(c.key, c.value, toProfile); }), c.message);
            // Asked without the default, so a valid result would mean that the refused value had
            // been stored after all.
            EXPECT_FALSE(set.get(c.key, false).isValid());
        }
    }
    // Float keys are never range-checked; numeric texts are accepted.
    set.set(TestSet::ratio(), 42.0, false);
    set.set(TestSet::count(), QStringLiteral("8"), false);
    // The text is checked as a number but stored as given, so it comes back as a QString and not
    // as the int 8.
    EXPECT_EQ(set.get(TestSet::count(), true), QVariant(QStringLiteral("8")));
}

TEST_F(ConfigBaseTest, ConversionsThrowInsteadOfGuessing)
{
    // Braces are needed here: with round brackets the line would declare a function.
    TestSet set{QString()};
    EXPECT_TRUE(set.variantToBool(QStringLiteral("TRUE")));
    EXPECT_TRUE(set.variantToBool(true));
    EXPECT_FALSE(set.variantToBool(QStringLiteral("False")));
    // Only a bool or the words true and false in the tested spellings convert; the number 1 does
    // not count as true.
    EXPECT_EQ(thrownMessage([&] { set.variantToBool(1); }), "Cannot convert the setting to a boolean.");
    EXPECT_EQ(set.variantToInt(QStringLiteral("12")), 12);
    EXPECT_EQ(thrownMessage([&] { set.variantToInt(QStringLiteral("x")); }),
        "Cannot convert the setting to an int.");
    EXPECT_FLOAT_EQ(set.variantToFloat(QStringLiteral("0.25")), 0.25f);
    EXPECT_EQ(thrownMessage([&] { set.variantToFloat(QStringLiteral("x")); }),
        "Cannot convert the setting to a float.");
    EXPECT_DOUBLE_EQ(set.variantToDouble(QStringLiteral("1.185333e-3")), 0.001185333);
    EXPECT_EQ(thrownMessage([&] { set.variantToDouble(QVariantList()); }),
        "Cannot convert the setting to a double.");

    struct ListCase {
        QString text;
        QStringList parts;
    };
    // A run of whitespace is one separator, so "1\t\n 2 " splits after the 1 only once. Whitespace
    // at either end yields an empty part there, and an empty text yields one empty part rather
    // than an empty list.
    const ListCase lists[] = {
        {QStringLiteral(" 1 2"), {QString(), QStringLiteral("1"), QStringLiteral("2")}},
        {QStringLiteral("1\t\n 2 "), {QStringLiteral("1"), QStringLiteral("2"), QString()}},
        {QString(), {QString()}},
    };
    for (const ListCase& c : lists) {
        QStringList parts;
        for (const QVariant& part : set.variantToVariantList(c.text))
            parts << part.toString();
        EXPECT_EQ(parts, c.parts) << c.text.toStdString();
    }
    // A value that already is a list passes through unchanged, while a QStringList is refused
    // rather than converted.
    EXPECT_EQ(set.variantToVariantList(QVariantList{1, 2}), (QVariantList{1, 2}));
    EXPECT_EQ(thrownMessage([&] { set.variantToVariantList(QStringList{QStringLiteral("a")}); }),
        "Cannot convert a QStringList to a QVariantList.");
}

TEST_F(ConfigBaseTest, SetElementIsWrittenInKeyOrderWithStoredValues)
{
    TestSet set(QStringLiteral("Lab"));
    // The only stored value, so flag is the only element below with a filled user attribute;
    // defaults are not copied into it.
    set.set(TestSet::flag(), true, true);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter writer(&buffer);
    set.writeToXmlFile(writer);
    // The keys appear as count, flag, name, ratio, the sorted order of the property map. A key
    // without a range has empty min and max attributes.
    EXPECT_EQ(buffer.data(),
        "<Test><count default=\"5\" user=\"\" type=\"int\" min=\"0\" max=\"10\"/>"
        "<flag default=\"false\" user=\"true\" type=\"bool\" min=\"\" max=\"\"/>"
        "<name default=\"text\" user=\"\" type=\"QString\" min=\"\" max=\"\"/>"
        "<ratio default=\"0.5\" user=\"\" type=\"float\" min=\"0\" max=\"1\"/></Test>");
}

TEST_F(ConfigBaseTest, SetElementIsReadWholeOrNotAtAll)
{
    TestSet set(QStringLiteral("Lab"));
    set.set(TestSet::name(), QStringLiteral("base"), false);

    // Another set's element, a broken-off element and a value that does not
    // convert change nothing.
    EXPECT_FALSE(readElement(set, setElement("", "Core")));
    // The count is valid in itself, but the Test element is never closed, so it must not be
    // stored.
    EXPECT_FALSE(readElement(set, "<Test><count user=\"3\" type=\"int\"/>"));
    // The flag is valid, but the "x" for count spoils the whole element; the check of flag below
    // shows that it was not kept.
    EXPECT_FALSE(
        readElement(set, setElement("<count user=\"x\" type=\"int\"/><flag user=\"true\" type=\"bool\"/>")));
    // The type attribute is required.
    EXPECT_FALSE(readElement(set, setElement("<count user=\"3\"/>")));
    EXPECT_FALSE(readElement(set, setElement("<count user=\"3\" type=\"NoSuchType\"/>")));
    // Converts to an int but lies outside [0, 10], so ranges hold for reading too.
    EXPECT_FALSE(readElement(set, setElement("<count user=\"12\" type=\"int\"/>")));
    // The base value set at the start survives, so a failed read does not clear the group either.
    EXPECT_EQ(set.get(TestSet::name(), true), QVariant(QStringLiteral("base")));
    EXPECT_EQ(set.get(TestSet::count(), true), QVariant(5));
    EXPECT_EQ(set.get(TestSet::flag(), true), QVariant(false));

    // A complete element clears the group in the base store, skips unknown
    // keys and empty values, and lets the second value attribute win.
    EXPECT_TRUE(readElement(set,
        setElement("<unknown user=\"1\" type=\"int\"><deep/></unknown>"
                   "<count user=\"3\" liftoffSensitivityLaser=\"7\" type=\"int\"/>"
                   "<ratio user=\"\" type=\"float\"/>"
                   "<flag user=\"true\" type=\"QString\"/>")));
    // The 7 of liftoffSensitivityLaser has replaced the 3 of user.
    EXPECT_EQ(set.get(TestSet::count(), true), QVariant(7));
    // The type attribute decides the stored type, so flag comes back as a text. That is accepted
    // because a QString can convert to bool.
    EXPECT_EQ(set.get(TestSet::flag(), true), QVariant(QStringLiteral("true")));
    // The element did not mention name, yet its base value is gone and the default shows: a read
    // replaces the group instead of merging into it.
    EXPECT_EQ(set.get(TestSet::name(), true), QVariant(QStringLiteral("text")));
    EXPECT_EQ(set.get(TestSet::ratio(), false), QVariant());

    // The base-store variant writes into the base store.
    QXmlStreamReader reader(setElement("<count user=\"2\" type=\"int\"/>"));
    // Positioned by hand, because readElement() calls the other read function.
    reader.readNextStartElement();
    EXPECT_TRUE(set.readFromXmlFile(reader));
    EXPECT_EQ(
        rawStore(QStringLiteral("Quillpad.Settings"))->value(QStringLiteral("Test/count")), QVariant(2));
}

TEST_F(ConfigBaseTest, StoreThatCannotBeWrittenIsReported)
{
    // A damaged base store is read as empty and never written back.
    QDir().mkpath(settingsFolder());
    QFile damaged(settingsFolder() + QStringLiteral("/Quillpad.Settings.tconf"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // This line cannot be parsed as a stored int, which makes the whole file count as damaged.
    damaged.write("Test/count = int garbage\n");
    damaged.close();

    TestSet set(QStringLiteral("Lab"));
    EXPECT_NE(thrownMessage([&] { set.set(TestSet::count(), 3, false); }).find("Cannot write Test/count"),
        std::string::npos);
    // Reading still works and gives the default, since the damaged store counts as empty.
    EXPECT_EQ(set.get(TestSet::count(), true), QVariant(5));
    EXPECT_THROW(set.resetToFactoryDefaults(), ConfigAttributeException);
    // Although the values would go to the profile store, the read also has to clear the group in
    // the base store, and that fails.
    EXPECT_THROW(readElement(set, setElement("<count user=\"3\" type=\"int\"/>")), ConfigAttributeException);
    ASSERT_TRUE(damaged.open(QIODevice::ReadOnly));
    // The damaged file must keep its bytes, so that its content is not lost by a later write.
    EXPECT_EQ(damaged.readAll(), QByteArray("Test/count = int garbage\n"));

    // The profile's own store is still writable.
    set.set(TestSet::count(), 3, true);
    EXPECT_EQ(set.get(TestSet::count(), true), QVariant(3));
}

TEST_F(ConfigBaseTest, HostileProfileNameOpensNoStore)
{
    for (const QString& name : {QStringLiteral("../evil"), QStringLiteral("a/b"), QStringLiteral(".hidden"),
             QString(65, QLatin1Char('a'))}) {
        // The constructor itself throws, so no set object exists for such a name.
        EXPECT_THROW(TestSet{name}, ConfigAttributeException) << name.toStdString();
    }
    // The limit lies at 64 characters: 64 pass here, while the 65 above are refused. Dots are
    // allowed inside a name but not at its start.
    EXPECT_TRUE(Utilities::isValidProfileName(QString(64, QLatin1Char('a'))));
    EXPECT_TRUE(Utilities::isValidProfileName(QStringLiteral("EProduct_KORA_WIRELESS-2.b")));
}

TEST_F(ConfigBaseTest, OneSetIsReadAndWrittenFromSeveralThreads)
{
    TestSet set(QStringLiteral("Lab"));
    // Atomic because all four threads may write it.
    std::atomic<bool> failed{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value, since the loop changes t while the threads run.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                // Only the first thread writes, putting even rounds into the profile store and odd
                // ones into the base store, while all four read. The written values run from 0 to
                // 10 and the default is 5, so a reader must see a number in that range whichever
                // store answers.
                if (t == 0)
                    set.set(TestSet::count(), i % 11, i % 2 == 0);
                const int value = set.get(TestSet::count(), true).toInt();
                if (value < 0 || value > 10)
                    failed = true;
            }
        });
    }
    // Joined before the result is checked and before the set goes out of scope.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_FALSE(failed);
}
