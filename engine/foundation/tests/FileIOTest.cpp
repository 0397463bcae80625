/*
 * Runs the file helpers against real files in a temporary directory: path forming, big-endian
 * integers, matrix and gyroscope text, numbered listings and directory creation. The reading tests
 * write exact bytes, call the reader and compare its result, and where it matters also what it
 * reports on stderr. The natural comparison behind the listing order is checked apart from files,
 * first by single cases and then for the rules that std::sort relies on.
 */
#include "foundation/io/FileIO.h"
#include "foundation/io/BigEndian.h"
#include "foundation/io/Directories.h"
#include "foundation/io/NaturalCompare.h"
#include "foundation/io/RecordedData.h"
#include "foundation/io/TextFiles.h"

#include <testsupport/RecordingLog.h>
#include <testsupport/TempDir.h>

#include <boost/filesystem/exception.hpp>
#include <boost/lexical_cast.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>

using namespace oal;

namespace {

// Binary mode keeps line ends and null bytes as given. The temporary stream closes at the end of
// the statement, so the file is complete before a reader opens it.
void writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

TEST(FileIO, FormsPathsBelowBaseAndSubdirectory)
{
    FileIO io;
    // getPath() puts a slash after the base and another after the subdirectory, even when that is
    // empty, so "/data" and "f" give "/data//f". getRelativePath() leaves an empty subdirectory
    // out.
    EXPECT_EQ(io.getPath("a.txt"), ".///a.txt");
    EXPECT_EQ(io.getRelativePath("a.txt"), "a.txt");
    io.appendToSubDirectory("rec");
    EXPECT_EQ(io.getPath("a.txt"), ".//rec/a.txt");
    EXPECT_EQ(io.getFilePath("a.txt"), ".//rec/a.txt");
    EXPECT_EQ(io.getRelativePath("a.txt"), "rec/a.txt");
    // The text is appended as it stands, so the caller brings the slash: "rec" and "/x" become
    // "rec/x".
    io.appendToSubDirectory("/x");
    EXPECT_EQ(FileIO("/data").getPath("f"), "/data//f");
    EXPECT_EQ(io.getRelativePath("f"), "rec/x/f");
}

TEST(FileIO, BigEndianIntegersRoundTrip)
{
    testsupport::TempDir dir;
    const std::string path = (dir / "ints").string();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    // 16909060 is 0x01020304, so the bytes 1, 2, 3, 4 in the file prove the order on a machine of
    // either endianness.
    EXPECT_TRUE(writeInt32BigEndian(out, 16909060));
    EXPECT_TRUE(writeInt64BigEndian(out, 0x0102030405060708ULL));
    EXPECT_TRUE(writeInt32BigEndian(out, -2));
    std::fclose(out);

    std::ifstream raw(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, std::string("\x01\x02\x03\x04\x01\x02\x03\x04\x05\x06\x07\x08\xff\xff\xff\xfe", 16));

    std::FILE* in = std::fopen(path.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    std::int32_t a = 0;
    std::uint64_t b = 0;
    std::int32_t c = 0;
    EXPECT_TRUE(readInt32BigEndian(in, a));
    EXPECT_TRUE(readInt64BigEndian(in, b));
    EXPECT_TRUE(readInt32BigEndian(in, c));
    EXPECT_EQ(a, 16909060);
    EXPECT_EQ(b, 0x0102030405060708ULL);
    EXPECT_EQ(c, -2);
    // The 4 + 8 + 4 bytes are used up by now, and a read at the end of the file reports failure.
    EXPECT_FALSE(readInt32BigEndian(in, a));
    std::fclose(in);
}

TEST(FileIO, HomographyReadsBackAsWritten)
{
    testsupport::TempDir dir;
    Matrix44f m;
    for (int i = 0; i < 16; ++i)
        m.data()[i] = 0.5f * i - 3.25f + (i == 5 ? 1e-7f : 0.0f);
    m(0, 1) = 1234567.0f;
    ASSERT_TRUE(writeAbsHomography(m, 7, dir.path().string()));
    ASSERT_TRUE(writeAbsHomography(m, 12345, dir.path().string()));
    // The number is padded to four digits, while a longer one such as 12345 is kept whole.
    EXPECT_TRUE(std::filesystem::exists(dir / "0007.absHomography"));
    EXPECT_TRUE(std::filesystem::exists(dir / "12345.absHomography"));

    const Matrix44f back = readAbsHomography(dir.path().string(), "0007.absHomography");
    // The text form rounds, so the tolerance grows with the value: about 12.3 for 1234567, but
    // close to 1e-6 for values near zero.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(back(r, c), m(r, c), std::abs(m(r, c)) * 1e-5 + 1e-6) << r << "," << c;

    // The file holds the matrix column by column.
    writeFile(dir / "cols.absHomography", "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 \n");
    const Matrix44f cols = readAbsHomography(dir.path().string(), "cols.absHomography");
    EXPECT_EQ(cols(1, 0), 2.0f);
    EXPECT_EQ(cols(0, 1), 5.0f);
    EXPECT_EQ(cols(3, 3), 16.0f);
}

TEST(FileIO, HomographyOfMissingShortOrBadFiles)
{
    testsupport::TempDir dir;
    EXPECT_EQ(readAbsHomography(dir.path().string(), "none.absHomography"), Matrix44f::Zero());

    // Only the first line counts: 1, 2 and 3 fill the first column from the top, and the other
    // elements stay zero.
    writeFile(dir / "short.absHomography", "1 2 3\n4 5 6");
    Matrix44f expected = Matrix44f::Zero();
    expected(0, 0) = 1;
    expected(1, 0) = 2;
    expected(2, 0) = 3;
    EXPECT_EQ(readAbsHomography(dir.path().string(), "short.absHomography"), expected);

    // The second blank leaves an empty field between the numbers, and an empty text does not
    // convert to a number.
    writeFile(dir / "gap.absHomography", "1  2\n");
    EXPECT_THROW(readAbsHomography(dir.path().string(), "gap.absHomography"), boost::bad_lexical_cast);
    writeFile(dir / "word.absHomography", "1 two 3\n");
    EXPECT_THROW(readAbsHomography(dir.path().string(), "word.absHomography"), boost::bad_lexical_cast);
}

TEST(FileIO, GyroscopeTableKeepsFirstSampleAndSkipsDubiousLines)
{
    testsupport::TempDir dir;
    // Commas and blanks both separate fields, and a sign is accepted, so 100, -5 and 7 are stored.
    // The second line for 100 loses to the first. The line for 200 lacks a value and the one for
    // 300 has two separators in a row, so neither gets in.
    writeFile(
        dir / "gyroscope.csv", "100,1.5,2,3\n100,9,9,9\n\n200 1 2\n-5 0.25 0.5 1\n+7,1,1,1\n300, 1, 2, 3");
    GyroTable table;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(readGyroscopeData(dir.path().string(), table));
    const std::string errors = testing::internal::GetCapturedStderr();

    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table.at(100).x, 1.5f);
    EXPECT_EQ(table.at(100).y, 2.0f);
    EXPECT_EQ(table.at(100).z, 3.0f);
    EXPECT_EQ(table.at(-5).y, 0.5f);
    EXPECT_EQ(table.at(7).z, 1.0f);
    const std::string warning = "Warning: skipping a dubious line in the gyro data\n";
    EXPECT_EQ(errors, warning + warning);
}

TEST(FileIO, GyroscopeLinesOfAnyLengthEnd)
{
    testsupport::TempDir dir;
    // 6 characters of prefix, 1016 zeros and the 4 make 1023. The last field is still a valid
    // number, so this line is read without a warning.
    const std::string padded = "1,2,3," + std::string(1016, '0') + "4"; // exactly 1023 characters
    ASSERT_EQ(padded.size(), 1023u);
    // The 5000 sevens and the 3000 commas are the two overlong lines, with one warning apiece.
    // Reading must pick up again at the line after the first, and must end at the second although
    // no line end follows it.
    writeFile(dir / "gyroscope.csv",
        "1,1,1,1\n" + std::string(5000, '7') + "\n" + padded + "\n2,2,2,2\n" + std::string(3000, ','));
    GyroTable table;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(readGyroscopeData(dir.path().string(), table));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table.at(1).x, 1.0f); // the padded line repeats time stamp 1 and loses
    EXPECT_EQ(table.at(2).z, 2.0f);
    EXPECT_EQ(errors,
        "Warning: skipping an overlong line in the gyro data\n"
        "Warning: skipping an overlong line in the gyro data\n");
}

TEST(FileIO, GyroscopeFileErrors)
{
    testsupport::TempDir dir;
    // Filled beforehand, to show that a failed open empties the table too.
    GyroTable table{{1, GyroSample{}}};
    testing::internal::CaptureStderr();
    EXPECT_FALSE(readGyroscopeData(dir.path().string(), table));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
        "Unable to open the gyro data at '" + dir.path().string() + "/gyroscope.csv'\n");
    EXPECT_TRUE(table.empty());

    writeFile(dir / "gyroscope.csv", "1,1,1,1\nx,1,1,1\n3,3,3,3\n");
    EXPECT_THROW(readGyroscopeData(dir.path().string(), table), boost::bad_lexical_cast);
    // The lines before the bad one are kept: 1 is stored, x throws, and 3 is never reached.
    EXPECT_EQ(table.size(), 1u);
}

TEST(FileIO, ReadTextFileKeepsBytes)
{
    testsupport::TempDir dir;
    std::string text;
    std::mt19937 random(7);
    // The bytes may take any value from 0 to 255, nulls and line ends among them; the fixed seed
    // gives the same text in each run.
    for (int i = 0; i < 1500; ++i)
        text += static_cast<char>(random() % 256);
    text += "\r\nend";
    writeFile(dir / "t.bin", text);
    EXPECT_EQ(readTextFile((dir / "t.bin").string()), text);
    writeFile(dir / "empty", "");
    EXPECT_EQ(readTextFile((dir / "empty").string()), "");

    testing::internal::CaptureStderr();
    // The result is the same as for an empty file, so only the line on stderr tells the two apart.
    EXPECT_EQ(readTextFile((dir / "none").string()), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
        "Unable to open the file '" + (dir / "none").string() + "'\n");
}

TEST(FileIO, ListsNumberedFilesInNaturalOrPlainOrder)
{
    testsupport::TempDir dir;
    // A match is the prefix, digits, a dot and the extension, with nothing else around or between.
    // So f.png fails for want of digits, f4xpng for want of a dot, f1a.png for the letter after
    // the digits, xf5.png for its start and f6.png.bak for its end.
    for (const char* name : {"f1.png", "f2.png", "f10.png", "g1.png", "f3.jpg", "f.png", "f4xpng", "xf5.png",
             "f6.png.bak", "f1a.png"})
        writeFile(dir / name, "");
    // A directory is left out even though its name matches.
    std::filesystem::create_directory(dir / "f7.png");
    const std::string d = dir.path().string();
    const auto full = [&](std::initializer_list<const char*> names) {
        std::vector<std::string> paths;
        for (const char* name : names)
            paths.push_back(d + "/" + name);
        return paths;
    };
    EXPECT_EQ(listNumberedFiles(d, "png", "f", false), full({"f1.png", "f2.png", "f10.png"}));
    // The last argument asks for plain order, where f10 comes before f2 because the character 1
    // sorts before 2.
    EXPECT_EQ(listNumberedFiles(d, "png", "f", true), full({"f1.png", "f10.png", "f2.png"}));
    EXPECT_THROW(listNumberedFiles(d + "/missing", "png", "f", false), boost::filesystem::filesystem_error);
}

TEST(FileIO, ListingTakesPrefixAndExtensionAsPlainText)
{
    testsupport::TempDir dir;
    // These names carry signs with a meaning in regular expressions. Read as a pattern, "a+" would
    // also take aa1.p(g, "[x]" would take x3.c++ instead of [x]3.c++, and the open bracket in
    // "p(g" would be an error.
    for (const char* name : {"a+1.p(g", "aa1.p(g", "a+2.p(g", "[x]3.c++", "x3.c++"})
        writeFile(dir / name, "");
    const std::string d = dir.path().string();
    EXPECT_EQ(
        listNumberedFiles(d, "p(g", "a+", false), (std::vector<std::string>{d + "/a+1.p(g", d + "/a+2.p(g"}));
    EXPECT_EQ(listNumberedFiles(d, "c++", "[x]", false), std::vector<std::string>{d + "/[x]3.c++"});
}

TEST(NaturalCompare, OrdersNumbersByValue)
{
    struct Case {
        const char* l;
        const char* r;
        int sign;
    };
    // Runs of digits compare by value, so a1b equals a01b. The long ones must not wrap:
    // 18446744073709551616 is 2^64, which would become 0 in 64 bits and sort before f2, and
    // 4294967296 would do the same in 32 bits.
    for (const Case& c : {Case{"x9", "x10", -1}, Case{"x10", "x9", 1}, Case{"abc", "abd", -1},
             Case{"a1b", "a01b", 0}, Case{"img2", "img10", -1}, Case{"a", "a0", -1}, Case{"007", "7", 0},
             Case{"", "", 0}, Case{"1a", "aa", -1}, Case{"a", "1", 1}, Case{"f18446744073709551616", "f2", 1},
             Case{"f99999999999999999999", "f100000000000000000000", -1}, Case{"n4294967296", "n1", 1}}) {
        const int result = naturalCompare(c.l, c.r);
        // Reduces the result to -1, 0 or 1, since here only its sign matters.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.l << " vs " << c.r;
    }
    EXPECT_EQ(naturalCompare("abc", "abd"), -1);
    EXPECT_LT(naturalCompare(std::string("x9"), "x10"), 0);
    EXPECT_GT(naturalCompare("x10", std::string("x9")), 0);
    EXPECT_EQ(naturalCompare(std::string("a1b"), std::string("a01b")), 0);
}

TEST(NaturalCompare, IsAStrictWeakOrdering)
{
    // Pairs whose numbers differ by more than 2^32 used to compare inconsistently.
    std::vector<std::string> names{"f1", "f10", "f2", "f01", "f4294967297", "f3", "f4294967296", "g", "f",
        "f1x", "f1.5", "f8589934593", "a0", "a", "007", "7", "f4294967295", "f18446744073709551617"};
    const auto less = [](const std::string& a, const std::string& b) { return naturalCompare(a, b) < 0; };
    for (const auto& a : names) {
        EXPECT_FALSE(less(a, a)) << a;
        for (const auto& b : names) {
            // Swapping the arguments must swap the sign; otherwise a sort would depend on which
            // name it happens to pass first.
            EXPECT_EQ(naturalCompare(a, b) < 0, naturalCompare(b, a) > 0) << a << " " << b;
            for (const auto& c : names) {
                if (less(a, b) && less(b, c)) {
                    EXPECT_TRUE(less(a, c)) << a << " < " << b << " < " << c;
                }
                // Neither is less than the other, as with f1 and f01. Such equivalence has to
                // carry over from a, b and b, c to a, c; an order that breaks this gives std::sort
                // undefined behaviour.
                const bool ab = !less(a, b) && !less(b, a);
                const bool bc = !less(b, c) && !less(c, b);
                if (ab && bc) {
                    EXPECT_TRUE(!less(a, c) && !less(c, a)) << a << " ~ " << b << " ~ " << c;
                }
            }
        }
    }
    std::sort(names.begin(), names.end(), less);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), less));
}

TEST(FileIO, CreatesDirectoryTrees)
{
    testsupport::TempDir dir;
    testsupport::RecordingLog log;
    // A directory that already exists counts as success and logs nothing.
    EXPECT_TRUE(createDirectory(dir.path().string()));
    EXPECT_TRUE(log.messages().empty());

    const std::string deep = (dir / "x" / "y" / "z").string();
    EXPECT_TRUE(createDirectory(deep));
    EXPECT_TRUE(std::filesystem::is_directory(deep));

    writeFile(dir / "file", "x");
    // A regular file stands in the middle of this path, so the directory cannot be made below it.
    const std::string underFile = (dir / "file" / "sub").string();
    log.clear();
    EXPECT_FALSE(createDirectory(underFile));
    const std::vector<std::string> warnings = log.warnings();
    ASSERT_EQ(warnings.size(), 1u);
    // rfind() with position 0 can only match at the very start, so this tests the beginning of the
    // message; the system's reason follows in the brackets.
    EXPECT_EQ(warnings[0].rfind("Cannot create the following directory: " + underFile + " (", 0), 0u)
        << warnings[0];
    EXPECT_NE(warnings[0].find("Not a directory"), std::string::npos) << warnings[0];
}

TEST(FileIO, WorkingDirectoryIsTheInitialOnesParent)
{
    const std::filesystem::path initial = std::filesystem::current_path();
    testsupport::RecordingLog log;
    const std::string first = currentWorkingDirectory();
    EXPECT_EQ(first, initial.parent_path().string());
    EXPECT_EQ(log.infos(), std::vector<std::string>{"Current working directory: " + first});

    testsupport::TempDir dir;
    std::filesystem::current_path(dir.path());
    // The answer stays that of the first call, although the process has moved to another directory
    // since.
    EXPECT_EQ(currentWorkingDirectory(), first);
    // The working directory belongs to the whole process, so tests that run later would otherwise
    // start in the temporary one.
    std::filesystem::current_path(initial);
}
