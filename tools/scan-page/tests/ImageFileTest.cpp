/*
 * Writes small made-up pages with writeImage() into temporary folders and reads them back through
 * Qt, or checks that a refused or failed write leaves nothing behind. The two tests that run out
 * of room do so in a child process, whose exit code carries the verdict: 0 for the expected
 * message, 1 for anything else, 2 when the shortage could not be set up.
 */
#include <scanpage/ScanPage.h>

#include <core/kit/Image.h>
#include <testsupport/FullDisk.h>
#include <testsupport/TempDir.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A 4 x 2 page in the engine's byte order (B, G, R, A): the left half opaque
// pure red, the right half fully transparent.
velmor::Image halfRedPage()
{
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool left = x < 2;
            pixels.insert(pixels.end(), {0, 0, std::uint8_t(left ? 255 : 0), std::uint8_t(left ? 255 : 0)});
        }
    return velmor::Image(pixels.data(), 4, 2, 300, velmor::Rect{}, 0.0F);
}

QImage load(const fs::path& path)
{
    return QImage(QString::fromStdString(path.string()));
}

TEST(ImageFileTest, PngKeepsTheEnginesColoursAndTransparency)
{
    testsupport::TempDir dir;
    // Neither folder exists yet, so the write has to create both.
    const fs::path path = dir / "nested/folder/page.png";
    scanpage::writeImage(halfRedPage(), path);

    const QImage image = load(path);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(4, 2));
    // Exact values are possible because PNG is lossless. With red and blue swapped this pixel
    // would read as pure blue.
    EXPECT_EQ(image.pixel(0, 1), qRgba(255, 0, 0, 255));
    EXPECT_EQ(qAlpha(image.pixel(3, 0)), 0);
}

TEST(ImageFileTest, JpegPutsTransparentPartsOnWhite)
{
    testsupport::TempDir dir;
    // The upper-case ending also checks that the kind is recognised whatever its case.
    const fs::path path = dir / "page.JPEG";
    scanpage::writeImage(halfRedPage(), path);

    const QImage image = load(path);
    ASSERT_FALSE(image.isNull());
    const QRgb right = image.pixel(3, 1);
    // JPEG is lossy, hence bounds instead of exact values. The transparent pixels are stored as 0,
    // 0, 0, 0, so merely dropping the alpha would give black and fail here.
    EXPECT_GT(qRed(right), 200);
    EXPECT_GT(qGreen(right), 200);
    EXPECT_GT(qBlue(right), 200);
    EXPECT_GT(qRed(image.pixel(0, 0)), 200);
    // Red is high in white too; only the low green shows that the left half stayed red.
    EXPECT_LT(qGreen(image.pixel(0, 0)), 80);
}

TEST(ImageFileTest, ReplacesAnExistingFile)
{
    testsupport::TempDir dir;
    const fs::path path = dir / "page.png";
    // The temporary stream closes at the end of this statement, so the old text is on disk before
    // the write. It is no image, so load() succeeds only if it was replaced.
    std::ofstream(path) << "an older file";
    scanpage::writeImage(halfRedPage(), path);
    EXPECT_FALSE(load(path).isNull());
}

TEST(ImageFileTest, RefusesFoldersUnknownKindsAndEmptyImagesWithoutTouchingAnything)
{
    testsupport::TempDir dir;
    fs::create_directory(dir / "taken.png");
    // In order: a folder with an accepted ending, an unknown ending, no ending, and an empty path.
    const fs::path names[] = {dir / "taken.png", dir / "page.bmp", dir / "page", fs::path()};
    for (const fs::path& name : names) {
        EXPECT_THROW(scanpage::checkImagePath(name), scanpage::ScanError) << name;
        EXPECT_THROW(scanpage::writeImage(halfRedPage(), name), scanpage::ScanError) << name;
    }
    EXPECT_TRUE(fs::is_directory(dir / "taken.png"));
    EXPECT_TRUE(fs::is_empty(dir / "taken.png"));

    // The name is acceptable here, so the refusal comes from the empty image.
    EXPECT_THROW(scanpage::writeImage(velmor::Image(), dir / "empty.png"), scanpage::ScanError);
    EXPECT_FALSE(fs::exists(dir / "empty.png"));
}

// A 300 x 300 page of noise: far more than the room the tests leave.
velmor::Image noisePage()
{
    std::vector<std::uint8_t> pixels(300 * 300 * 4);
    std::uint32_t state = 7;
    // The fixed seed gives the same bytes on each run. The top byte is taken because the low bits
    // of such a generator repeat quickly, and noise hardly compresses: the 360,000 bytes stay far
    // above the 16,384 allowed below.
    for (std::uint8_t& byte : pixels)
        byte = std::uint8_t((state = state * 1664525U + 1013904223U) >> 24);
    return velmor::Image(pixels.data(), 300, 300, 300, velmor::Rect{}, 0.0F);
}

// What writing the page into the folder said, "" when it was written; the
// folder must hold nothing afterwards.
std::string failureWriting(const fs::path& folder)
{
    try {
        scanpage::writeImage(noisePage(), folder / "page.png");
    } catch (const scanpage::ScanError& error) {
        // A leftover file changes the text, so the callers' search for the system's reason fails
        // as well.
        return fs::is_empty(folder) ? error.what() : "something was left";
    }
    return "";
}

// The file stops growing part-way: the system's reason is given, not
// "Unknown error", and nothing is left.
TEST(ImageFileTest, AWriteThatRunsOutOfRoomGivesTheReasonAndLeavesNothing)
{
    testsupport::TempDir dir;
    // The limit applies to the child alone and ends with it. _Exit skips destructors, so the child
    // does not remove the folder the parent still owns.
    EXPECT_EXIT(
        {
            if (!testsupport::limitFileSize(16 * 1024))
                std::_Exit(2);
            const std::string failure = failureWriting(dir.path());
            std::_Exit(failure.find("File too large") != std::string::npos ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ImageFileTest, AFullDiskIsNamed)
{
    if (!testsupport::canMountPrivately())
        GTEST_SKIP() << "no right to mount a file system of the test's own here";
    testsupport::TempDir dir;
    EXPECT_EXIT(
        {
            if (!testsupport::fillUpFolder(dir.path()))
                std::_Exit(2);
            const std::string failure = failureWriting(dir.path());
            std::_Exit(
                failure.find("the disk is full (No space left on device)") != std::string::npos ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
