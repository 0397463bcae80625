/*
 * Pins down what the JSON-backed key and value store accepts, returns, writes and logs. Values
 * enter through set(), parse() or a file and leave through typed get() calls or toJson(), whose
 * exact text also shows key order and number form. A get() that fails returns false and leaves its
 * target as it was: a missing key is silent, a value of the wrong form gives a warning. Further
 * tests cover broken text, deep nesting, independent copies and use from several threads.
 */
#include "foundation/json/BoundedParse.h"
#include "foundation/json/Configuration.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <testsupport/RecordingLog.h>
#include <testsupport/TempDir.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <thread>

using core::Configuration;

namespace {

enum EKind {
    EKind_String,
    EKind_Int,
    EKind_Double,
    EKind_Float,
    EKind_Bool,
    EKind_Matrix,
    EKind_Vector,
    EKind_Nested
};

// Reads "k" as the given kind; true when the read succeeded.
bool readAs(const Configuration& config, EKind kind)
{
    std::string s;
    int i = 0;
    double d = 0;
    float f = 0;
    bool b = false;
    Eigen::Matrix3d m;
    Eigen::Vector3d v;
    Configuration nested;
    switch (kind) {
    case EKind_String:
        return config.get("k", s);
    case EKind_Int:
        return config.get("k", i);
    case EKind_Double:
        return config.get("k", d);
    case EKind_Float:
        return config.get("k", f);
    case EKind_Bool:
        return config.get("k", b);
    case EKind_Matrix:
        return config.get("k", m);
    case EKind_Vector:
        return config.get("k", v);
    case EKind_Nested:
        return config.get("k", nested);
    }
    return false;
}

// The warning expected when the key exists but its value has the wrong form. Matrix and vector
// reads word a value that is no array differently from an array of the wrong shape, and isArray
// chooses between the two.
std::string wrongFormWarning(EKind kind, bool isArray)
{
    switch (kind) {
    case EKind_Matrix:
        return isArray ? "k(Matrix3d): value is not three rows of three numbers"
                       : "k(Matrix3d): value is not an array";
    case EKind_Vector:
        return isArray ? "k(Vector3d): value is not three numbers" : "k(Vector3d): value is not an array";
    case EKind_Nested:
        return "k(Configuration): value is not a Configuration";
    default:
        return "k(type): wrong type";
    }
}

} // namespace

// Which JSON forms each typed read accepts; every refusal warns once with the
// text of its kind.
TEST(JsonConfiguration, TypedReadsAcceptTheirFormsOnly)
{
    struct Case {
        const char* json;
        std::vector<EKind> accepted;
    };
    // Kinds not listed for a value must be refused. 2147483648 is one more than the largest 32-bit
    // int, so only the floating-point reads take it. 1e2 is a whole number in value, but its
    // spelling makes it a floating-point one, so the int read refuses it.
    const Case cases[] = {
        {R"("text")", {EKind_String}},
        {"5", {EKind_Int, EKind_Double, EKind_Float}},
        {"-2147483648", {EKind_Int, EKind_Double, EKind_Float}},
        {"2147483648", {EKind_Double, EKind_Float}},
        {"1.5", {EKind_Double, EKind_Float}},
        {"1e2", {EKind_Double, EKind_Float}},
        {"true", {EKind_Bool}},
        {"null", {}},
        {"[[1,2,3],[4,5,6],[7,8,9]]", {EKind_Matrix}},
        {"[1,2,3]", {EKind_Vector}},
        {R"({"a":[1,{"b":2}]})", {EKind_Nested}},
        {"[[1,2],[3,4],[5,6]]", {}},
        {"[[1,2,3],[4,5,6]]", {}},
        {"[[1,2,3],[4,5,6],[7,8,9],[1,1,1]]", {}},
        {R"([[1,2,3],[4,5,6],[7,8,"9"]])", {}},
        {"[[1,2,3],[4,5,6],7]", {}},
        {"[1,2]", {}},
        {"[1,2,3,4]", {}},
        {R"([1,"2",3])", {}},
        {"[]", {}},
    };
    testsupport::RecordingLog log;
    for (const Case& c : cases) {
        Configuration config;
        ASSERT_TRUE(config.parse(std::string(R"({"k":)") + c.json + "}")) << c.json;
        // The case texts have no leading blanks, so the first character is enough to tell an
        // array.
        const bool isArray = c.json[0] == '[';
        // Counts through the enumerators, which must therefore stay without gaps, with
        // EKind_String first and EKind_Nested last. A kind added after EKind_Nested would not be
        // tested.
        for (int k = EKind_String; k <= EKind_Nested; ++k) {
            const auto kind = static_cast<EKind>(k);
            const bool accepted = std::find(c.accepted.begin(), c.accepted.end(), kind) != c.accepted.end();
            // Emptied before each read, so that the comparison with a list of one shows that a
            // refusal warns exactly once.
            log.clear();
            EXPECT_EQ(readAs(config, kind), accepted) << c.json << " as kind " << k;
            if (accepted) {
                EXPECT_TRUE(log.messages().empty()) << c.json << " as kind " << k;
            } else {
                EXPECT_EQ(log.warnings(), std::vector<std::string>{wrongFormWarning(kind, isArray)})
                    << c.json << " as kind " << k;
            }
        }
    }
}

TEST(JsonConfiguration, ValuesReadBackAsSet)
{
    Configuration config;
    Eigen::Matrix3d m;
    m << 1, 2, 3, 4, 5, 6, 7, 8, 9.5;
    const Eigen::Vector3d v(0.25, -1, 3e10);
    config.set("s", std::string("hello"));
    // A character pointer converts to bool more readily than to std::string, so the literal must
    // be shown to arrive as text.
    config.set("c", "world");
    config.set("i", -7);
    config.set("f", 0.1f);
    config.set("d", 2.5);
    config.set("b", true);
    config.set("m", m);
    config.set("v", v);

    std::string s;
    int i = 0;
    float f = 0;
    double d = 0;
    bool b = false;
    Eigen::Matrix3d mBack;
    Eigen::Vector3d vBack;
    EXPECT_TRUE(config.get("s", s));
    EXPECT_EQ(s, "hello");
    EXPECT_EQ(config.get("c", "fallback"), "world");
    EXPECT_EQ(config.get("none", "fallback"), "fallback");
    EXPECT_TRUE(config.get("i", i));
    EXPECT_EQ(i, -7);
    EXPECT_TRUE(config.get("f", f));
    EXPECT_EQ(f, 0.1f);
    EXPECT_TRUE(config.get("f", d));
    EXPECT_EQ(d, static_cast<double>(0.1f)); // a float is stored as the double of its value
    EXPECT_TRUE(config.get("d", d));
    EXPECT_EQ(d, 2.5);
    EXPECT_TRUE(config.get("b", b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(config.get("m", mBack));
    EXPECT_EQ(mBack, m);
    EXPECT_TRUE(config.get("v", vBack));
    EXPECT_EQ(vBack, v);
}

TEST(JsonConfiguration, WrittenTextAlwaysReadsBack)
{
    // Long and extreme numbers come back as the nearest doubles, or within a
    // unit in the last place of them.
    for (const char* number :
        {"55555555555555555555555555555555555555555555555555555555555555551", "5.555555555555556e64", "0.1",
            "2.2250738585072014e-308", "1.7976931348623157e308", "123456789012345678901234567890", "0e64"}) {
        SCOPED_TRACE(number);
        Configuration first;
        ASSERT_TRUE(first.parse(std::string(R"({"x":)") + number + "}"));
        double value = 0;
        ASSERT_TRUE(first.get("x", value));
        // The tolerance is relative, a few units in the last place of a double. For 0e64 it
        // shrinks to zero, so that value must come back as exactly 0.
        EXPECT_NEAR(value, std::strtod(number, nullptr), std::abs(std::strtod(number, nullptr)) * 1e-15);
        // Takes the value through text once more: what toJson() writes must be valid for parse()
        // and must not let the number drift.
        Configuration second;
        ASSERT_TRUE(second.parse(first.toJson())) << first.toJson();
        double again = 0;
        ASSERT_TRUE(second.get("x", again));
        EXPECT_NEAR(again, value, std::abs(value) * 1e-15);
    }

    // Values set from code that have no plain JSON form keep the text whole.
    Configuration config;
    // JSON has no number for infinity or NaN, yet both have to survive being written and parsed.
    config.set("inf", std::numeric_limits<double>::infinity());
    config.set("nan", std::numeric_limits<double>::quiet_NaN());
    // Set last, so that a spelling that upsets the parser would also damage what comes behind it.
    config.set("after", 1);
    Configuration back;
    ASSERT_TRUE(back.parse(config.toJson())) << config.toJson();
    double value = 0;
    EXPECT_TRUE(back.get("inf", value));
    EXPECT_EQ(value, std::numeric_limits<double>::infinity());
    EXPECT_TRUE(back.get("nan", value));
    // NaN is not equal even to itself, so EXPECT_EQ could not succeed here.
    EXPECT_TRUE(std::isnan(value));
    int after = 0;
    EXPECT_TRUE(back.get("after", after));
    EXPECT_EQ(after, 1);
}

TEST(JsonConfiguration, MatrixRowsAreJsonRows)
{
    Configuration config;
    Eigen::Matrix3d m = Eigen::Matrix3d::Zero();
    // A single value off the diagonal gives a mix-up of rows and columns away. Eigen stores
    // matrices by column unless told otherwise, but (0, 1) has to appear as the second number of
    // the first row.
    m(0, 1) = 2;
    config.set("m", m);
    EXPECT_EQ(config.toJson(), R"({"m":[[0.0,2.0,0.0],[0.0,0.0,0.0],[0.0,0.0,0.0]]})");
    config.set("v", Eigen::Vector3d(1, 2, 3));
    EXPECT_EQ(config.toJson(), R"({"m":[[0.0,2.0,0.0],[0.0,0.0,0.0],[0.0,0.0,0.0]],"v":[1.0,2.0,3.0]})");
}

TEST(JsonConfiguration, SetReplacesAnyFormInPlace)
{
    testsupport::RecordingLog log;
    Configuration config;
    config.set("a", 1);
    config.set("k", "text");
    config.set("z", false);
    // The number takes over the place of the text, so k stays between a and z instead of moving to
    // the end.
    config.set("k", 3);
    EXPECT_EQ(config.toJson(), R"({"a":1,"k":3,"z":false})");

    std::string s = "untouched";
    log.clear();
    EXPECT_FALSE(config.get("k", s));
    EXPECT_EQ(s, "untouched");
    EXPECT_EQ(log.warnings(), std::vector<std::string>{"k(type): wrong type"});

    // An int can be read as a double, but the 1.5 set next cannot be read as an int: it is refused
    // rather than cut to 1, and the target keeps its 42.
    config.set("k", 5);
    double d = 0;
    EXPECT_TRUE(config.get("k", d));
    EXPECT_EQ(d, 5.0);
    config.set("k", 1.5);
    int i = 42;
    EXPECT_FALSE(config.get("k", i));
    EXPECT_EQ(i, 42);
}

TEST(JsonConfiguration, MissingKeyIsSilent)
{
    testsupport::RecordingLog log;
    const Configuration config;
    // The targets start with values that are easy to recognise, so a failed read that wrote a
    // default into them would show.
    int i = 9;
    Eigen::Matrix3d m = Eigen::Matrix3d::Identity();
    Configuration nested;
    nested.set("x", 1);
    EXPECT_FALSE(config.get("none", i));
    EXPECT_FALSE(config.get("none", m));
    EXPECT_FALSE(config.get("none", nested));
    EXPECT_EQ(i, 9);
    EXPECT_EQ(m, Eigen::Matrix3d::Identity());
    EXPECT_EQ(nested.toJson(), R"({"x":1})");
    EXPECT_TRUE(log.messages().empty());
}

TEST(JsonConfiguration, KeysEndAtTheirFirstNul)
{
    Configuration config;
    // The length 5 is needed: without it the string would already end at the null when it is
    // built, and the store would never see the longer key. What is stored is the key "ab".
    config.set(std::string("ab\0cd", 5), 1);
    int i = 0;
    EXPECT_TRUE(config.get("ab", i));
    EXPECT_EQ(config.toJson(), R"({"ab":1})");
}

TEST(JsonConfiguration, CopiesAreIndependent)
{
    Configuration source;
    ASSERT_TRUE(source.parse(R"({"n":{"list":[1,[2,3],{"x":"y"}]},"s":"v"})"));
    Configuration copy(source);
    EXPECT_EQ(copy.toJson(), source.toJson());
    copy.set("s", "changed");
    copy.set("new", 1);
    EXPECT_EQ(source.toJson(), R"({"n":{"list":[1,[2,3],{"x":"y"}]},"s":"v"})");

    Configuration assigned;
    // An entry that must be gone after the assignment, which replaces the content and does not
    // merge it.
    assigned.set("old", 1);
    assigned = source;
    EXPECT_EQ(assigned.toJson(), source.toJson());
    // An assignment that emptied its target before copying would lose everything here.
    assigned = assigned;
    EXPECT_EQ(assigned.toJson(), source.toJson());
    // Clearing the source shows that the assigned store holds its own copy, down to the nested
    // lists and objects.
    source.clear();
    EXPECT_EQ(source.toJson(), "{}");
    EXPECT_EQ(assigned.toJson(), R"({"n":{"list":[1,[2,3],{"x":"y"}]},"s":"v"})");
}

TEST(JsonConfiguration, NestedObjectsComeOutAsStores)
{
    Configuration config;
    ASSERT_TRUE(config.parse(R"({"n":{"i":4,"deep":{"b":true}},"x":1})"));
    Configuration nested;
    // Reading a nested object into a store that is in use drops the old entry as well, as the
    // exact text below shows.
    nested.set("old", 1);
    ASSERT_TRUE(config.get("n", nested));
    EXPECT_EQ(nested.toJson(), R"({"i":4,"deep":{"b":true}})");
    // The store taken out is a copy: i becomes 5 in it, while a second read from config still
    // gives 4.
    nested.set("i", 5);
    int i = 0;
    Configuration again;
    ASSERT_TRUE(config.get("n", again));
    ASSERT_TRUE(again.get("i", i));
    EXPECT_EQ(i, 4);

    // Taking a nested object out into the store itself replaces its content.
    ASSERT_TRUE(config.get("n", config));
    EXPECT_EQ(config.toJson(), R"({"i":4,"deep":{"b":true}})");
}

TEST(JsonConfiguration, ParseKeepsContentOnBadText)
{
    Configuration config;
    config.set("k", 1);
    // Three sorts of refusal: text that is not complete JSON, valid JSON whose top level is not an
    // object, and a good object with more text behind it. The old content has to be intact after
    // each.
    for (const char* bad : {"", "{", "{\"a\":}", "[1,2]", "3", "\"text\"", "{\"a\":1} x"}) {
        EXPECT_FALSE(config.parse(bad)) << bad;
        EXPECT_EQ(config.toJson(), R"({"k":1})") << bad;
    }
    EXPECT_TRUE(config.parse(R"({"a":1})"));
    EXPECT_EQ(config.toJson(), R"({"a":1})");
}

// Nesting as deep as the limit reads and writes back; deeper is refused
// without exhausting the stack, whatever the depth, and the store keeps its
// content.
TEST(JsonConfiguration, NestingWithoutEndIsRefused)
{
    // Wraps a 1 in the given number of brackets inside an outer object. That object is a level
    // too, so the text is depth + 1 levels deep.
    const auto nested = [](int depth, const char* open, const char* close) {
        std::string text = "{\"k\":";
        for (int i = 0; i < depth; ++i)
            text += open;
        text += "1";
        for (int i = 0; i < depth; ++i)
            text += close;
        return text + "}";
    };
    Configuration config;
    // One bracket fewer than the limit, because the outer object takes up the remaining level.
    const std::string deepest = nested(core::kMaxJsonNesting - 1, "[", "]");
    ASSERT_TRUE(config.parse(deepest));
    EXPECT_EQ(config.toJson(), deepest);
    // The first depth exceeds the limit by a single level, the second by far. Arrays and objects
    // are both tried, since each must count as nesting.
    for (const int depth : {core::kMaxJsonNesting, 1000000}) {
        EXPECT_FALSE(config.parse(nested(depth, "[", "]"))) << depth;
        EXPECT_FALSE(config.parse(nested(depth, "{\"a\":", "}"))) << depth;
        EXPECT_EQ(config.toJson(), deepest);
    }
}

TEST(JsonConfiguration, LoadsFiles)
{
    testsupport::TempDir dir;
    const std::string good = (dir / "good.json").string();
    // The temporary stream closes at the end of the statement, so the whole text is in the file
    // before the store reads it.
    std::ofstream(good) << R"({"qp_path_dir_hal":"/tmp/hal","H":[[1,0,0],[0,1,0],[0,0,1]]})";
    testsupport::RecordingLog log;
    Configuration config(good);
    EXPECT_EQ(config.get("qp_path_dir_hal", ""), "/tmp/hal");
    Eigen::Matrix3d h;
    EXPECT_TRUE(config.get("H", h));
    EXPECT_EQ(h, Eigen::Matrix3d::Identity());
    EXPECT_EQ(log.infos(), std::vector<std::string>{"loading configuration from '" + good + "'"});
    EXPECT_TRUE(log.errors().empty());

    log.clear();
    // A path without any characters gives an empty store and no message, unlike a missing file,
    // which is logged as an error.
    EXPECT_EQ(Configuration(std::string()).toJson(), "{}");
    EXPECT_TRUE(log.messages().empty());
}

TEST(JsonConfiguration, BadFilesGiveEmptyStores)
{
    testsupport::TempDir dir;
    const std::string missing = (dir / "missing.json").string();
    std::ofstream(dir / "broken.json") << R"({"a":)";
    std::ofstream(dir / "array.json") << "[1,2,3]";
    // A missing file, one that breaks off and one with an array at the top level all end alike:
    // the attempt is logged, one error follows, and the store is empty but usable.
    for (const std::string& path : {missing, (dir / "broken.json").string(), (dir / "array.json").string()}) {
        testsupport::RecordingLog log;
        Configuration config(path);
        EXPECT_EQ(config.toJson(), "{}") << path;
        EXPECT_EQ(log.infos(), std::vector<std::string>{"loading configuration from '" + path + "'"});
        EXPECT_EQ(log.errors(), std::vector<std::string>{"could not read configuration from '" + path + "'"});
    }
}

TEST(JsonConfiguration, BadShapesInFilesWarnInsteadOfFailing)
{
    testsupport::TempDir dir;
    const std::string path = (dir / "shapes.json").string();
    // All of this is valid JSON, so the file loads. The shapes are wrong only for the reads below:
    // H has two rows of two, v holds a null, o is an array and n is a number in quotes.
    std::ofstream(path) << R"({"H":[[1,0],[0,1]],"v":[1,null,3],"o":[],"n":"5"})";
    testsupport::RecordingLog log;
    Configuration config(path);
    Eigen::Matrix3d h = Eigen::Matrix3d::Constant(7);
    Eigen::Vector3d v = Eigen::Vector3d::Constant(7);
    Configuration o;
    int n = 0;
    // Leaves just the warnings of the four reads to be counted at the end.
    log.clear();
    EXPECT_FALSE(config.get("H", h));
    EXPECT_FALSE(config.get("v", v));
    EXPECT_FALSE(config.get("o", o));
    EXPECT_FALSE(config.get("n", n));
    // A matrix or vector that is refused part way must not be left half filled: the second element
    // of v is the bad one, yet the first is still 7 and not 1.
    EXPECT_EQ(h, Eigen::Matrix3d::Constant(7));
    EXPECT_EQ(v, Eigen::Vector3d::Constant(7));
    EXPECT_EQ(log.warnings().size(), 4u);
}

TEST(JsonConfiguration, SharedBetweenThreads)
{
    Configuration config;
    Configuration other;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while the threads start up; the
        // stores are shared by reference on purpose.
        threads.emplace_back([&, t] {
            const std::string key = "key" + std::to_string(t);
            for (int i = 0; i < 500; ++i) {
                config.set(key, i);
                int back = -1;
                // No other thread touches this key, so the read must find it although the others
                // keep adding and replacing entries.
                EXPECT_TRUE(config.get(key, back));
                // Ten times per thread, at i = 0, 50 and so on up to 450, the shared store is
                // copied while others write to it, and several threads may assign to the same
                // target at once.
                if (i % 50 == 0)
                    other = config;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < 4; ++t) {
        int value = -1;
        EXPECT_TRUE(config.get("key" + std::to_string(t), value));
        // Each thread wrote 0 to 499 in order to its own key, so any smaller number would mean a
        // lost update.
        EXPECT_EQ(value, 499);
    }
}
