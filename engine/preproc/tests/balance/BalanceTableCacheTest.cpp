/*
 * Checks that fitted colour balance tables are written to a slope and an intercept file and that a
 * later build reads them instead of fitting again. The tests share one small calibration, and
 * build() gives each balancer a fitter of its own, so a fit count belongs to a single build.
 * Damaged files, file permissions, cache names and the factory's use of a folder are covered as
 * well. Tests that write do so in temporary folders, so no tables carry over from one to another.
 */
#include "BalanceFixtures.h"

#include "preproc/balance/BalanceTableCache.h"
#include "preproc/balance/ColorBalancerFactory.h"

#include <spline/PlaneFitter.h>
#include <testsupport/TempDir.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sys/stat.h>

using namespace balancetest;
using imgproc::ColorBalanceCalibration;
using imgproc::ColorBalancerNurbsOpenCV;
namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 24;
constexpr int kHeight = 16;
// Four channels of four-byte floats per pixel: 4 * 4 * 24 * 16 = 6144 bytes in each file.
constexpr std::uintmax_t kTableBytes = 4u * 4u * kWidth * kHeight;

// Both level fields are planes that stay well inside 0 to 255 and far apart, so no sample is
// clipped. The dark one ends at 18.1 at most and the bright one never falls below 169.5. A spacing
// of 4 gives 7 columns and 5 rows, 35 samples each.
ColorBalanceCalibration calibration()
{
    ColorBalanceCalibration result;
    result.firstSamplingPoints = samplesOf(
        [](int c, double x, double y) { return 10.0 + c + 0.2 * x + 0.1 * y; }, kWidth, kHeight, 4);
    result.secondSamplingPoints = samplesOf(
        [](int c, double x, double y) { return 200.0 - 2 * c - 0.5 * x - y; }, kWidth, kHeight, 4);
    return result;
}

// Keeps the fitter next to the balancer so that a test can read the number of fits after the
// build.
struct Built {
    std::shared_ptr<spline::PlaneFitter> fitter = std::make_shared<spline::PlaneFitter>();
    std::unique_ptr<ColorBalancerNurbsOpenCV> balancer;
};

Built build(const std::string& prefix)
{
    Built built;
    built.balancer = std::make_unique<ColorBalancerNurbsOpenCV>(
        kWidth, kHeight, true, calibration(), prefix, built.fitter);
    return built;
}

// Largest absolute difference over all pixels and channels. The tests expect exactly 0.0, since
// raw floats read back from a file lose nothing.
double difference(const cv::Mat& a, const cv::Mat& b)
{
    return cv::norm(a, b, cv::NORM_INF);
}

} // namespace

TEST(BalanceTableCache, TablesRoundTripThroughTheFilesWithoutFitting)
{
    testsupport::TempDir dir;
    const std::string prefix = (dir / "scanner").string();
    const Built first = build(prefix);
    EXPECT_TRUE(first.balancer->fitted());
    EXPECT_EQ(first.fitter->fitCount(), 6); // dark and bright, three channels each
    EXPECT_EQ(fs::file_size(prefix + "_slope.bin"), kTableBytes);
    EXPECT_EQ(fs::file_size(prefix + "_intercept.bin"), kTableBytes);
    // A finished write must leave no partial file beside the table.
    EXPECT_FALSE(fs::exists(prefix + "_slope.bin.part"));

    // Same prefix but a new fitter, so a count of zero shows that the tables came from the files.
    const Built second = build(prefix);
    EXPECT_FALSE(second.balancer->fitted());
    EXPECT_EQ(second.fitter->fitCount(), 0);
    EXPECT_EQ(difference(first.balancer->slope(), second.balancer->slope()), 0.0);
    EXPECT_EQ(difference(first.balancer->intercept(), second.balancer->intercept()), 0.0);

    // The slope file is the raw table: row 0, pixel 1, channel 2 is float 6.
    std::ifstream in(prefix + "_slope.bin", std::ios::binary);
    // Eight floats are pixels 0 and 1 of the first row. Pixel 1 starts at index 4, so its channel
    // 2 is index 6 and its fourth channel, expected to be 255, is index 7.
    float values[8];
    in.read(reinterpret_cast<char*>(values), sizeof(values));
    EXPECT_EQ(values[6], first.balancer->slope().at<cv::Vec4f>(0, 1)[2]);
    EXPECT_EQ(values[7], 255.0f);
}

TEST(BalanceTableCache, TablesAreForTheUserAloneWhateverTheUmask)
{
    testsupport::TempDir dir;
    const std::string prefix = (dir / "scanner").string();
    // Under this mask a file created with mode 0666 would end up as 0644, readable by others. The
    // expected 0600 must therefore come from the cache code itself.
    const mode_t previous = umask(022);
    const Built built = build(prefix);
    // The mask belongs to the whole process. It is put back before the first assertion, because a
    // failed ASSERT leaves the test at once.
    umask(previous);
    ASSERT_TRUE(built.balancer->fitted());
    for (const char* table : {"_slope.bin", "_intercept.bin"})
        EXPECT_EQ(fs::status(prefix + table).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write)
            << table;
}

TEST(BalanceTableCache, BadCacheFilesAreRefittedAndRewritten)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each case damages a good pair of files in one way, and the loop below then expects the same
    // tables from a new fit.
    struct Case {
        const char* name;
        std::function<void(const std::string& prefix)> spoil;
    };
    const Case cases[] = {
        {"slope missing", [](const std::string& p) { fs::remove(p + "_slope.bin"); }},
        {"intercept missing", [](const std::string& p) { fs::remove(p + "_intercept.bin"); }},
        {"slope short", [](const std::string& p) { fs::resize_file(p + "_slope.bin", kTableBytes - 4); }},
        {"intercept empty", [](const std::string& p) { fs::resize_file(p + "_intercept.bin", 0); }},
        {"slope too long", [](const std::string& p) { fs::resize_file(p + "_slope.bin", kTableBytes + 4); }},
        {"not a number inside",
            [nan](const std::string& p) {
                std::fstream file(p + "_intercept.bin", std::ios::binary | std::ios::in | std::ios::out);
                // Byte 400 is float 100, the first channel of pixel 25, which is row 1, column 1.
                // The file keeps its right size, so only a look at the values can reveal the
                // damage.
                file.seekp(400);
                file.write(reinterpret_cast<const char*>(&nan), sizeof(nan));
            }},
        // Never read: opening it would wait for a writer that never comes.
        {"a FIFO in place of a file",
            [](const std::string& p) {
                fs::remove(p + "_intercept.bin");
                ASSERT_EQ(mkfifo((p + "_intercept.bin").c_str(), 0600), 0);
            }},
        {"a folder in place of a file",
            [](const std::string& p) {
                fs::remove(p + "_slope.bin");
                fs::create_directory(p + "_slope.bin");
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps the damage of one from reaching the next.
        testsupport::TempDir dir;
        const std::string prefix = (dir / "scanner").string();
        const Built original = build(prefix);
        c.spoil(prefix);

        const Built again = build(prefix);
        EXPECT_TRUE(again.balancer->fitted());
        EXPECT_EQ(difference(original.balancer->slope(), again.balancer->slope()), 0.0);
        EXPECT_EQ(difference(original.balancer->intercept(), again.balancer->intercept()), 0.0);
        // Where a folder still stands in place of the slope file there is nothing to measure, and
        // correct tables are all that is asked. In the FIFO case the slope is a regular file, so
        // the intercept must have become one again.
        if (fs::is_regular_file(prefix + "_slope.bin")) {
            // Rewritten whole, so the next start reads them.
            EXPECT_EQ(fs::file_size(prefix + "_slope.bin"), kTableBytes);
            EXPECT_EQ(fs::file_size(prefix + "_intercept.bin"), kTableBytes);
            EXPECT_FALSE(build(prefix).balancer->fitted());
        }
    }
}

TEST(BalanceTableCache, CacheNamesFollowTheCalibration)
{
    const ColorBalanceCalibration base = calibration();
    ColorBalanceCalibration other = base;
    // One step in one channel of one sample is enough to require another name. The value goes from
    // 192 to 193, so it does not wrap.
    other.secondSamplingPoints[3].values[1] += 1;
    ColorBalanceCalibration smoother = base;
    smoother.smoothingFactors[2] = 0.5f;

    const std::string name = imgproc::colorBalanceCachePrefix("/cache", kWidth, kHeight, true, base);
    // rfind with position 0 matches at the start only, which makes this a prefix test.
    EXPECT_EQ(name.rfind("/cache/colour-balance-", 0), 0u);
    EXPECT_EQ(name, imgproc::colorBalanceCachePrefix("/cache", kWidth, kHeight, true, base));
    EXPECT_NE(name, imgproc::colorBalanceCachePrefix("/cache", kWidth, kHeight, true, other));
    EXPECT_NE(name, imgproc::colorBalanceCachePrefix("/cache", kWidth, kHeight, true, smoother));
    EXPECT_NE(name, imgproc::colorBalanceCachePrefix("/cache", kWidth, kHeight, false, base));
    EXPECT_NE(name, imgproc::colorBalanceCachePrefix("/cache", kWidth + 1, kHeight, true, base));
    // An empty folder gives an empty prefix rather than a path relative to the working directory.
    EXPECT_EQ(imgproc::colorBalanceCachePrefix("", kWidth, kHeight, true, base), "");
}

TEST(BalanceTableCache, FactoryCachesInTheGivenFolder)
{
    testsupport::TempDir dir;
    const ColorBalanceCalibration c = calibration();
    // Both calls pass the same arguments, so the second balancer must find the tables that the
    // first one stored.
    auto make = [&] {
        return imgproc::createColorBalancerNurbsOpenCV(c.firstSamplingPoints, c.secondSamplingPoints, kWidth,
            kHeight, {0, 0, kWidth, kHeight}, {0.0f, 0.0f, 0.0f}, 4, 10, nullptr, true, {0, 0, 0},
            {250, 250, 250}, dir.path().string());
    };
    EXPECT_TRUE(make()->fitted());
    EXPECT_FALSE(make()->fitted());
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        files += entry.path().filename().string().rfind("colour-balance-", 0) == 0;
    // One slope and one intercept file. A partial file left under the same prefix would raise the
    // count.
    EXPECT_EQ(files, 2);
}

TEST(BalanceTableCache, DefaultFolderLiesInThePrivateCache)
{
    // Must exist before the default folder is asked for, so that the folder is looked up under the
    // temporary home.
    testsupport::TempHome home;
    const std::string folder = imgproc::defaultColorBalanceCacheFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.rfind(home.home().string(), 0), 0u) << folder;
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
}
