// A page of the caller's in place of the drawn test page: read from a picture
// file, checked, and scanned by the simulator and its program.

#include "scannersim/PageFile.h"
#include "scannersim/PagePicture.h"
#include "scannersim/ScannerSimulator.h"

#include <testsupport/TempDir.h>

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

namespace scannersim {

namespace {

// A page with a black frame and a red block, in BGR.
cv::Mat samplePage(int width, int height)
{
    // Both sides must be well over 20 pixels, or the frame has no room. The red block lies off the
    // centre, so a mirrored picture or swapped channels would show in the exact comparisons.
    cv::Mat page(height, width, CV_8UC3, cv::Scalar(255, 255, 255));
    cv::rectangle(page, cv::Rect(10, 10, width - 20, height - 20), cv::Scalar(0, 0, 0), 3);
    cv::rectangle(
        page, cv::Rect(width / 4, height / 4, width / 4, height / 4), cv::Scalar(0, 0, 255), cv::FILLED);
    return page;
}

// The program's standard output and exit code.
std::pair<std::string, int> runProgram(const std::string& arguments)
{
    // Standard error is joined to the output so that refusals can be searched for in the text. The
    // shell splits the arguments, so paths must hold no spaces.
    const std::string command = std::string(QP_SCANNER_SIM_PROGRAM) + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    // No exit code, 0 to 255, can equal -1; a program ended by a signal gives the same value
    // below.
    if (!pipe)
        return {"", -1};
    std::string out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    // Comes after reading to the end: closing earlier could stop a program that is still writing.
    // It also waits for the program, which is what yields the status.
    const int status = ::pclose(pipe);
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

} // namespace

TEST(PageFile, APictureBecomesAThreeChannelPageAndWhatIsNoPageIsRefusedWithItsReason)
{
    const cv::Mat colour = samplePage(300, 200);
    cv::Mat grey;
    cv::cvtColor(colour, grey, cv::COLOR_BGR2GRAY);
    cv::Mat withAlpha;
    cv::cvtColor(colour, withAlpha, cv::COLOR_BGR2BGRA);
    cv::Mat deep;
    // Scales 255 to 65280. Size and channel count stay acceptable, which leaves the depth as the
    // one reason to refuse.
    colour.convertTo(deep, CV_16UC3, 256);
    const struct {
        const char* name;
        cv::Mat picture;
        const char* refusal; // empty: taken
    } cases[] = {
        {"colour", colour, ""},
        {"grey", grey, ""},
        {"with alpha", withAlpha, ""},
        {"empty", cv::Mat(), "empty"},
        {"16 bits", deep, "8 bits"},
        {"a strip", cv::Mat(20, 400, CV_8UC3, cv::Scalar::all(255)), "smaller than a page"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        // The reason starts out empty for each case, so a text found in it comes from this call.
        const cv::Mat page = asPagePicture(c.picture, &why);
        // The first character of an empty text is its terminator, 0, so this is true for the cases
        // to be refused.
        if (*c.refusal) {
            EXPECT_TRUE(page.empty());
            EXPECT_NE(why.find(c.refusal), std::string::npos) << why;
            continue;
        }
        ASSERT_EQ(page.type(), CV_8UC3) << why;
        ASSERT_EQ(page.size(), colour.size());
        cv::Mat expected;
        // The grey picture has lost its colours, so its page is the grey value repeated in three
        // channels. The one with alpha must equal the colour picture, its fourth channel dropped.
        if (c.picture.channels() == 1)
            cv::cvtColor(grey, expected, cv::COLOR_GRAY2BGR);
        else
            expected = colour;
        // The largest difference of any channel of any pixel: zero means the pages are identical.
        EXPECT_EQ(cv::norm(page, expected, cv::NORM_INF), 0.0);
    }
    // Larger than any page.
    std::string why;
    // 30000 rows of 100 pixels are just 3 million pixels, fewer than the 1654 x 2339 test page
    // has, so the long side is what makes it too large.
    EXPECT_TRUE(asPagePicture(cv::Mat(30000, 100, CV_8UC1, cv::Scalar(0)), &why).empty());
    EXPECT_NE(why.find("larger than a page"), std::string::npos) << why;

    EXPECT_FALSE(isPageResolution(0));
    EXPECT_FALSE(isPageResolution(-300));
    EXPECT_TRUE(isPageResolution(300));
}

TEST(PageFile, FilesAreReadAsPagesAndUnreadableOnesSayWhy)
{
    testsupport::TempDir folder("qp-page-file");
    const std::string good = (folder.path() / "page.png").string();
    // PNG loses nothing, which is why the page read back can be compared exactly.
    ASSERT_TRUE(cv::imwrite(good, samplePage(400, 300)));
    // Text under a picture's name, so the content and not the ending has to decide.
    const std::string text = (folder.path() / "notes.png").string();
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // file is read.
    std::ofstream(text) << "not a picture";
    std::string why;
    const cv::Mat page = readPagePicture(good, &why);
    ASSERT_FALSE(page.empty()) << why;
    EXPECT_EQ(cv::norm(page, samplePage(400, 300), cv::NORM_INF), 0.0);
    for (const std::string& bad : {text, (folder.path() / "missing.png").string()}) {
        // Otherwise the reason left by the file before could be mistaken for this one's.
        why.clear();
        EXPECT_TRUE(readPagePicture(bad, &why).empty()) << bad;
        EXPECT_NE(why.find(bad), std::string::npos) << why;
    }
}

// A PNG whose header names a picture of width x height, with a few bytes of
// pixel data: a small file that a reader decoding first would take
// gigabytes for.
std::string pngHeaderOnly(std::uint32_t width, std::uint32_t height)
{
    // The CRC-32 that ends each PNG chunk: it starts from all ones and is inverted at the end.
    const auto crc = [](const std::string& bytes) {
        std::uint32_t c = 0xFFFFFFFFU;
        // Unsigned, because a signed byte of 0x80 or more would be widened with ones and spoil the
        // upper bits.
        for (const unsigned char byte : bytes) {
            c ^= byte;
            // 0U - (c & 1U) is all ones when the low bit is set and zero otherwise, so the
            // polynomial is applied just to the bits that need it.
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xEDB88320U & (0U - (c & 1U)));
        }
        return c ^ 0xFFFFFFFFU;
    };
    // Highest byte first, as PNG stores numbers: 30000 is 0x7530 and becomes 00 00 75 30.
    const auto big = [](std::uint32_t value) {
        return std::string{char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    };
    const auto chunk = [&](const std::string& type, const std::string& data) {
        // The length counts the data alone, while the checksum covers the type as well.
        return big(std::uint32_t(data.size())) + type + data + big(crc(type + data));
    };
    // The counts are given because some of these literals hold zero bytes, at which a plain C
    // string would end. The IHDR data comes to 4 + 4 + 5 = 13 bytes.
    return std::string("\x89PNG\r\n\x1a\n", 8)
        + chunk("IHDR", big(width) + big(height) + std::string("\x08\x02\x00\x00\x00", 5))
        + chunk("IDAT", std::string("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9)) + chunk("IEND", "");
}

TEST(PageFile, ThePicturesSizeIsCheckedFromItsHeaderBeforeItIsDecoded)
{
    testsupport::TempDir folder("qp-page-file");
    const struct {
        std::uint32_t width, height;
        const char* reason;
    } cases[] = {
        {30000, 30000, "(30000 x 30000) is larger than a page can be"},
        {15000, 15000, "(15000 x 15000) is larger than a page can be"},
        {32, 5000, "(32 x 5000) is smaller than a page"},
    };
    for (const auto& c : cases) {
        const std::string path = (folder.path() / "page.png").string();
        // Each case overwrites the same file. Binary mode keeps the line-end bytes of the
        // signature unchanged on any platform.
        std::ofstream(path, std::ios::binary) << pngHeaderOnly(c.width, c.height);
        std::string why;
        EXPECT_TRUE(readPagePicture(path, &why).empty());
        // The reason quotes the size written in the header; a refusal for the few bytes of pixel
        // data would read differently.
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

TEST(PageFile, TheSimulatorScansTheGivenPageAndRefusesOneThatIsNone)
{
    SimulatorConfig config;
    config.page = samplePage(900, 600);
    config.pageDotsPerInch = 300;
    const ScannerSimulator simulator(config);
    EXPECT_EQ(simulator.pageSize(), cv::Size(900, 600));
    EXPECT_EQ(cv::norm(simulator.pagePicture(), config.page, cv::NORM_INF), 0.0);
    EXPECT_EQ(simulator.pageDotsPerInch(), 300);
    // Without a page of the caller's, the drawn test page as before.
    const ScannerSimulator drawn;
    EXPECT_EQ(drawn.pageSize(), pagePictureSize(kPageDotsPerInch));

    SimulatorConfig bad;
    // The pixels are left unset, since the size alone must lead to the refusal.
    bad.page = cv::Mat(10, 10, CV_8UC3);
    // With round brackets the statement would declare a new simulator called bad, made without any
    // configuration, and nothing would be thrown. The braces make it a temporary built from bad.
    EXPECT_THROW(ScannerSimulator{bad}, std::invalid_argument);
}

// The program sweeps the page it was given: a small page takes a shorter
// sweep than the test page; a file that is no page ends it with the reason.
TEST(ScannerSimProgram, ScansThePagePictureItIsGivenAndRefusesOneThatIsNone)
{
    testsupport::TempDir folder("qp-page-program");
    const std::string page = (folder.path() / "letter.png").string();
    // At 300 dots per inch this page is 4 inches wide and under 2 high, far smaller than the test
    // page.
    ASSERT_TRUE(cv::imwrite(page, samplePage(1200, 500)));
    const std::string text = (folder.path() / "letter.txt").string();
    std::ofstream(text) << "Sehr geehrte Damen und Herren";

    const auto [testPage, testPageCode] = runProgram("--sweep-seconds");
    const auto [given, givenCode] = runProgram("--page " + page + " --page-dpi 300 --sweep-seconds");
    // Both codes are asserted before the texts are turned into numbers, because std::stod throws
    // on an error message.
    ASSERT_EQ(testPageCode, 0) << testPage;
    ASSERT_EQ(givenCode, 0) << given;
    EXPECT_LT(std::stod(given), std::stod(testPage));

    // One bad file and one bad resolution. A message about --page-dpi also begins with --page, so
    // a single search text serves both.
    for (const std::string& arguments : {"--page " + text, "--page " + page + " --page-dpi 0"}) {
        const auto [out, code] = runProgram(arguments + " --duration 1");
        EXPECT_EQ(code, 2) << arguments << ": " << out;
        EXPECT_NE(out.find("scanner-sim: --page"), std::string::npos) << out;
    }
}

} // namespace scannersim
