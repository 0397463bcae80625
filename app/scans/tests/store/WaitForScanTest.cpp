/*
 * Checks that ScanManager::waitForScan holds the caller back until an image's pixel data has a
 * single owner or a time limit is used up. The table test passes its own pause function, so no
 * real time goes by and the second owner can vanish at a chosen pause. The other test lets a
 * SaveThreadManager hold the copy and leaves the pause function out, so the wait is a real one.
 */
#include "scans/output/SaveThreadManager.h"
#include "scans/store/ScanManager.h"

#include "testsupport/TempDir.h"

#include <QImage>

#include <gtest/gtest.h>

#include <optional>

namespace {

QImage scanImage()
{
    QImage image(320, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(90, 60, 30));
    return image;
}

TEST(WaitForScanTest, WaitsUntilTheOtherCopyIsGoneOrTheTimeIsUp)
{
    struct Case {
        const char* what;
        bool nullImage;
        int timeoutMs;
        std::optional<int> releasedAfterPauses; // none: the other copy stays
        // True does not prove sole ownership: a zero or negative limit gives true at once although
        // the copy is still there. A null image needs its own answer too, because
        // QImage::isDetached() is false for it.
        bool expected;
        int expectedPauses;
    };
    const Case cases[] = {
        {"not shared", false, 1000, 0, true, 0},
        {"a null image", true, 1000, std::nullopt, true, 0},
        {"no time to wait", false, 0, std::nullopt, true, 0},
        {"a negative time", false, -5, std::nullopt, true, 0},
        {"released during the wait", false, 1000, 3, true, 3},
        {"released during the last pause", false, 1000, 10, true, 10},
        {"never released", false, 1000, std::nullopt, false, 10},
        {"a time that is not a multiple of the check", false, 250, std::nullopt, false, 3},
    };
    for (const Case& c : cases) {
        QImage image = c.nullImage ? QImage() : scanImage();
        std::optional<QImage> other;
        // Copying a QImage only raises a reference count on shared pixels, and that count is what
        // the wait depends on. A release count of 0 makes no copy, so the image is its own sole
        // owner.
        if (!c.releasedAfterPauses || *c.releasedAfterPauses > 0)
            other = image;
        int pauses = 0;
        // Pauses are 100 ms whatever the limit, so 1000 ms allows ten and 250 ms takes three, the
        // last one running past the limit.
        const bool result = ScanManager::waitForScan(image, c.timeoutMs, [&](int milliseconds) {
            EXPECT_EQ(milliseconds, 100);
            ++pauses;
            // A release in the tenth pause must still give true, so ownership has to be checked
            // once more after the last pause.
            if (c.releasedAfterPauses && pauses == *c.releasedAfterPauses)
                other.reset();
        });
        EXPECT_EQ(result, c.expected) << c.what;
        EXPECT_EQ(pauses, c.expectedPauses) << c.what;
    }
}

TEST(WaitForScanTest, SeesASavingThreadGiveItsCopyBack)
{
    testsupport::TempDir folder;
    SaveThreadManager savers;
    const QImage image = scanImage();
    savers.saveImage(QString::fromStdString((folder / "scan.png").string()), image, 7, -1);
    EXPECT_FALSE(image.isDetached()) << "the saver holds a copy";
    // A generous limit: the saver is done long before, and its copy goes
    // when its end reaches this thread's event loop.
    EXPECT_TRUE(ScanManager::waitForScan(image, 60000));
    EXPECT_TRUE(image.isDetached());
}

} // namespace
